// Templates: loading and caching, instances with overrides in scene files, and copies made by
// Instantiate with references inside the copy moved to the copy.
#include "SceneTest.h"

#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Prefabs;

// A turret: its script points at its own barrel (inside the template) and at another
// template (outside it).
constexpr const char* kTurret = R"({
  "name": "Turret", "tag": "Enemy",
  "components": [
    {"type": "TestMover", "speed": 1, "label": "base",
     "target": "barrel", "anchor": "muzzle", "buddy": "self",
     "list": [{"prefab": "Shell"}, "barrel"],
     "onHit": [{"target": "self", "component": "TestMover", "method": "Hit"}]},
  ],
  "id": "self",
  "children": [
    {"id": "barrel", "name": "Barrel", "transform": {"localPosition": [0, 1, 0]},
     "components": [{"type": "TestMarker", "value": 7}],
     "children": [{"id": "muzzle", "name": "Muzzle", "components": [{"type": "TestRecorder", "who": "muzzle"}]}]},
    {"name": "Base", "active": false}
  ]
})";

// Writes the two prefab files but loads neither; the first Get or scene load in a test does that.
// Shell has to be there whenever Turret is used, because an entry in Turret's list refers to it.
class PrefabTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WritePrefab("Shell", R"({"name": "Shell", "components": [{"type": "TestMarker", "value": 3}]})");
        WritePrefab("Turret", kTurret);
    }
};

// Follows one template through its life: the second Get returns the same object, it belongs to the
// template scene, and no script in it wakes, neither on loading nor when frames run.
TEST_F(PrefabTest, TemplatesAreLoadedOnceAndNeverLive) {
    GameObject* t = Prefabs::Get("Turret");
    ASSERT_NE(t, nullptr) << ErrorText();
    EXPECT_EQ(Prefabs::Get("Turret"), t);
    EXPECT_EQ(t->scene(), engine::World::Get().templateScene());
    // Nothing in the file makes Turret's root inactive; it counts as inactive because the scene it
    // is in is not live.
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_TRUE(TestRecorder::calls.empty());
    EXPECT_EQ(GameObject::Find("Turret"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    // Lookups inside a template see its whole tree, as the game expects of prefabs.
    EXPECT_NE(t->GetComponentInChildren<TestRecorder>(), nullptr);
    Frames(2);
    EXPECT_TRUE(TestRecorder::calls.empty());
}

// Covers a prefab without a file, one with a fault in its text, and a name that is a path. All
// give null, but the log differs: the first names the file that was looked for, the second gives
// the line of the fault.
TEST_F(PrefabTest, MissingAndBrokenPrefabsGiveNullAndAnError) {
    EXPECT_EQ(Prefabs::Get("Nothing"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("unknown prefab \"Nothing\" (no assets/prefabs/Nothing.json)")) << ErrorText();

    WritePrefab("Broken", "{\"name\": \"B\",\n \"components\": [{\"type\": \"Nope\"}]}");
    engine::Log::ClearRing();
    EXPECT_EQ(Prefabs::Get("Broken"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("assets/prefabs/Broken.json:2: unknown component type \"Nope\"")) << ErrorText();
    // The object begun before the error must be gone from the template scene, or each broken
    // prefab would leave a part behind.
    EXPECT_TRUE(engine::World::Get().templateScene()->roots.empty());
    // Asking again reports the reason, not the whole file again.
    engine::Log::ClearRing();
    EXPECT_EQ(Prefabs::Get("Broken"), nullptr);
    // Exactly one entry: the failure is remembered, so the detailed error from the first attempt
    // is not logged a second time.
    EXPECT_EQ(Errors().size(), 1u) << ErrorText();
    EXPECT_TRUE(engine::Log::Contains("prefab \"Broken\" could not be loaded"));
    EXPECT_EQ(Prefabs::Get("../scenes/build"), nullptr);
}

// Makes two copies of one template and follows every kind of reference in it. Whatever pointed
// inside the template must point to the matching object in the same copy; whatever pointed outside
// must stay as it was.
TEST_F(PrefabTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject* t = Prefabs::Get("Turret");
    ASSERT_NE(t, nullptr) << ErrorText();
    const engine::Vector3 at(10, 0, 0);
    GameObject* copy = engine::Object::Instantiate(t, at, engine::Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    GameObject* copy2 = engine::Object::Instantiate(t);
    EXPECT_EQ(copy->name, "Turret(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->scene(), engine::World::Get().activeScene());
    // Only Muzzle carries a recorder, so each copy adds one Awake and one OnEnable, in that order.
    // Both are logged by the time Instantiate returns, and nothing follows them because no frame
    // has run.
    EXPECT_EQ(TestRecorder::calls, (std::vector<std::string>{"muzzle:Awake", "muzzle:OnEnable", "muzzle:Awake",
                                                              "muzzle:OnEnable"}));

    auto* m = copy->GetComponent<TestMover>();
    GameObject* barrel = copy->transform()->Find("Barrel")->gameObject;
    EXPECT_EQ(m->target.get(), barrel);
    EXPECT_EQ(m->anchor.get(), copy->transform()->Find("Barrel/Muzzle"));
    // In the template this field points at the very component that holds it, so the copied
    // component must point at itself.
    EXPECT_EQ(m->buddy.get(), m);
    EXPECT_EQ(m->list[0].get(), Prefabs::Get("Shell"));  // outside the copy: kept
    EXPECT_EQ(m->list[1].get(), barrel);
    // Barrel's local position is (0, 1, 0) and the copy is placed at (10, 0, 0) without rotation,
    // so its world x is 10.
    EXPECT_NEAR(barrel->transform()->position().x, 10.0f, 1e-5f);
    // The inactive flag is copied per object: an active copy can still have a child that starts
    // switched off.
    EXPECT_FALSE(copy->transform()->Find("Base")->gameObject->activeSelf());
    // The second copy points into itself, and the template still into the template.
    EXPECT_EQ(copy2->GetComponent<TestMover>()->target.get(), copy2->transform()->Find("Barrel")->gameObject);
    EXPECT_EQ(t->GetComponent<TestMover>()->target.get(), t->transform()->Find("Barrel")->gameObject);
    // The event bound to the template's own script now calls the copy's.
    m->onHit.Invoke();
    EXPECT_EQ(m->hits, 1);
    EXPECT_EQ(t->GetComponent<TestMover>()->hits, 0);
}

// Two instances of one template in one scene, the first changed in nearly every way. A component
// entry changes the component of that type if the object has one and adds it if not. Override keys
// use the template's own names, so "Barrel/Muzzle" is right even though that entry renames the
// object, while references in the scene use the new name, "t1/Barrel/Nozzle".
TEST_F(PrefabTest, SceneInstancesTakeTheirOverrides) {
    WriteScene("Yard", R"({"objects": [
  {"id": "t1", "prefab": "Turret", "name": "NorthTurret", "layer": "Water",
   "transform": {"localPosition": [5, 0, 0]},
   "components": [
     {"type": "TestMover", "speed": 9, "target": "t2/Barrel"},
     {"type": "TestRecorder", "who": "added"}],
   "children": [{"id": "flag", "name": "Flag"}],
   "overrides": {
     "Base": {"active": true, "transform": {"localScale": [3, 3, 3]}},
     "Barrel/Muzzle": {"name": "Nozzle", "components": [{"type": "TestRecorder", "who": "nozzle"}]},
     "Barrel": {"components": [{"type": "TestMarker", "value": 70}], "children": [{"id": "sight", "name": "Sight"}]}
   }},
  {"id": "t2", "prefab": "Turret", "active": false},
  {"name": "Watcher", "components": [{"type": "TestMover", "target": "t1/Barrel/Nozzle", "buddy": "t1"}]}
]})");
    engine::Scene* scene =
        engine::SceneFiles::Load(dir.File("scenes/Yard.json"), "assets/scenes/Yard.json", "Yard");
    ASSERT_NE(scene, nullptr) << ErrorText();
    ASSERT_EQ(scene->roots.size(), 3u);
    GameObject* t1 = scene->roots[0];
    GameObject* t2 = scene->roots[1];
    EXPECT_EQ(t1->name, "NorthTurret");
    EXPECT_EQ(t1->tag, "Enemy");  // from the template
    EXPECT_EQ(t1->layer, 4);
    EXPECT_EQ(t1->transform()->localPosition(), engine::Vector3(5, 0, 0));
    auto* m = t1->GetComponent<TestMover>();
    EXPECT_FLOAT_EQ(m->speed, 9.0f);
    EXPECT_EQ(m->label, "base");  // fields not written keep the template's values
    // Points into the other instance, which comes later in the file, at a child that exists only
    // because the template brought it.
    EXPECT_EQ(m->target.get(), t2->transform()->Find("Barrel")->gameObject);
    // The anchor was set inside the template, before the rename. It follows the object and not the
    // name, so it still finds it as Nozzle.
    EXPECT_EQ(m->anchor.get(), t1->transform()->Find("Barrel/Nozzle"));  // internal, remapped
    // The entry for TestMover was merged into the template's component; a second one here would
    // mean it had been added beside it.
    EXPECT_EQ(t1->GetComponents<TestMover>().size(), 1u);
    ASSERT_NE(t1->GetComponent<TestRecorder>(), nullptr);
    EXPECT_EQ(t1->GetComponent<TestRecorder>()->who, "added");
    // Barrel and Base from the template, then Flag from the scene. Children added by the instance
    // come after the template's, hence index 2.
    EXPECT_EQ(t1->transform()->childCount(), 3);
    EXPECT_EQ(t1->transform()->GetChild(2)->gameObject->name, "Flag");
    GameObject* base = t1->transform()->Find("Base")->gameObject;
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(base->transform()->localScale(), engine::Vector3(3, 3, 3));
    EXPECT_EQ(t1->transform()->Find("Barrel/Nozzle")->gameObject->GetComponent<TestRecorder>()->who, "nozzle");
    EXPECT_EQ(t1->transform()->Find("Barrel")->gameObject->GetComponent<TestMarker>()->value, 70);
    // A child added by an override goes under that child, after the template's own.
    engine::Transform* barrel = t1->transform()->Find("Barrel");
    ASSERT_NE(barrel->Find("Sight"), nullptr);
    EXPECT_EQ(barrel->GetChild(barrel->childCount() - 1)->gameObject->name, "Sight");
    // The override of the first instance must not reach the second, although both were made from
    // the same template.
    EXPECT_EQ(t2->transform()->Find("Barrel/Sight"), nullptr);
    EXPECT_FALSE(t2->activeSelf());
    EXPECT_EQ(t2->GetComponent<TestMover>()->speed, 1.0f);  // the other instance is untouched
    auto* w = scene->roots[2]->GetComponent<TestMover>();
    EXPECT_EQ(w->target.get(), t1->transform()->Find("Barrel/Nozzle")->gameObject);
    EXPECT_EQ(w->buddy.get(), m);
    // The template itself did not change.
    GameObject* t = Prefabs::Get("Turret");
    // An instance that shared data with its template would show up here as speed 9, a renamed
    // Muzzle or a third child, and would spoil every later copy.
    EXPECT_FLOAT_EQ(t->GetComponent<TestMover>()->speed, 1.0f);
    EXPECT_EQ(t->transform()->Find("Barrel/Muzzle")->gameObject->name, "Muzzle");
    EXPECT_EQ(t->transform()->childCount(), 2);
    // The scene was loaded but not activated, so none of the recorders, added or inherited, may
    // have run.
    EXPECT_TRUE(TestRecorder::calls.empty());
}

// The reference "left/Barrel" is resolved among Battery's own ids and leads into a nested
// instance. It has to survive two rounds of copying: Turret into the Battery template, then
// Battery into the live copy.
TEST_F(PrefabTest, PrefabsMayContainOtherPrefabs) {
    WritePrefab("Battery", R"({"name": "Battery", "children": [
  {"id": "left", "prefab": "Turret", "name": "Left"},
  {"prefab": "Turret", "name": "Right", "components": [{"type": "TestMover", "target": "left/Barrel"}]}
]})");
    GameObject* b = Prefabs::Get("Battery");
    ASSERT_NE(b, nullptr) << ErrorText();
    GameObject* copy = engine::Object::Instantiate(b);
    GameObject* left = copy->transform()->Find("Left")->gameObject;
    GameObject* right = copy->transform()->Find("Right")->gameObject;
    EXPECT_EQ(right->GetComponent<TestMover>()->target.get(), left->transform()->Find("Barrel")->gameObject);
    EXPECT_TRUE(left->activeInHierarchy());
    // Nested copies inside the template are templates too: never live, never found.
    EXPECT_FALSE(b->transform()->Find("Left")->gameObject->activeInHierarchy());
    // Each nested Turret brings one recorder, on its Muzzle, so the template holds two. They are
    // found from inside the template even though nothing in it is active.
    EXPECT_EQ(b->GetComponentsInChildren<TestRecorder>().size(), 2u);
}

}  // namespace
}  // namespace scenetest
