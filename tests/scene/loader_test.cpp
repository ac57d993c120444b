// What a scene file sets up: the tree, object settings, field values and references.
#include "SceneTest.h"

#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Scene;

// Adds two helpers to the shared fixture: one turns scene text into a loaded scene, the other
// finds objects in a scene that is not live, where GameObject::Find does not see them.
class LoaderTest : public SceneTest {
protected:
    // Goes through a real file, so the tests cover reading as well as parsing, and messages begin
    // with assets/scenes/Test.json. Returns null when the load fails, so callers assert on it
    // before use. The scene comes back not live; a test that wants scripts to wake must activate
    // it itself.
    Scene* LoadText(const std::string& text) {
        WriteScene("Test", text);
        return engine::SceneFiles::Load(dir.File("scenes/Test.json"), "assets/scenes/Test.json", "Test");
    }
    // The object at a path from the roots of a scene (live or not).
    static GameObject* At(Scene* scene, std::string_view path) {
        // Without a slash, find gives npos and substr takes the whole path, so "Root" is compared
        // as it is. "Root/First/Deep" is split into "Root", matched against the roots, and
        // "First/Deep", left to Transform::Find.
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (GameObject* root : scene->roots) {
            if (root->name != first) continue;
            if (slash == std::string_view::npos) return root;
            // When this root lacks the rest of the path the loop goes on, so a later root of the
            // same name still gets its chance.
            if (engine::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject;
        }
        return nullptr;
    }
};

// Checks the scene twice, before and after activation. Loading must build the whole tree and its
// settings without running a script or making an object findable; only ActivateScene wakes what is
// active.
TEST_F(LoaderTest, BuildsTheTreeInFileOrderWithoutWakingIt) {
    Scene* scene = LoadText(R"(// comments and trailing commas are fine
{"objects": [
  {"name": "Root", "tag": "Player", "layer": "Water", "active": false,
   "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 90, 0], "localScale": [2, 2, 2]},
   "children": [
     {"name": "First", "layer": 9, "transform": {"localPosition": [0, 0, 1]},
      "children": [{"name": "Deep", "components": [{"type": "TestRecorder", "who": "deep"}]}]},
     {"name": "Second"},
   ]},
  {"name": "Other", "components": [{"type": "TestRecorder", "who": "other", "enabled": false}]},
]})");
    ASSERT_NE(scene, nullptr) << ErrorText();
    EXPECT_FALSE(scene->live);
    ASSERT_EQ(scene->roots.size(), 2u);
    GameObject* root = scene->roots[0];
    EXPECT_EQ(root->name, "Root");
    EXPECT_EQ(root->tag, "Player");
    // A layer may be written by name or by number: "Water" stands for 4 here, while First gives 9
    // directly.
    EXPECT_EQ(root->layer, 4);
    EXPECT_FALSE(root->activeSelf());
    ASSERT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject->name, "First");
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject->name, "Second");
    GameObject* first = At(scene, "Root/First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layer, 9);
    // World placement is worked out through the parent: rotated 90 degrees about y, scaled 2.
    const engine::Vector3 p = first->transform()->position();
    // First sits at local (0, 0, 1). The parent's scale makes that (0, 0, 2), the 90 degree turn
    // about y makes it (2, 0, 0), and the parent's position (1, 2, 3) added gives (3, 2, 3). The
    // tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);  // not live, not found
    EXPECT_TRUE(TestRecorder::calls.empty());

    engine::World::Get().ActivateScene(scene, true);
    // Root is inactive, so only Other wakes, and its disabled script only awakes.
    EXPECT_EQ(TestRecorder::calls, (std::vector<std::string>{"other:Awake"}));
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    EXPECT_FALSE(scene->roots[1]->GetComponent<TestRecorder>()->enabled());
}

// One component with fields of many types, written in the forms a scene file uses, with each value
// converted to the field's own type.
TEST_F(LoaderTest, ReadsEveryKindOfField) {
    Scene* scene = LoadText(R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover",
     "speed": 2.5, "count": -3, "flag": true, "label": "caf\u00e9", "offset": [1, 2, 3],
     "turn": [0, 0, 0, 1], "tint": "#FF000080", "mode": "Hunt", "mask": ["Water", "UI"],
     "waypoints": [{"pos": [1, 0, 0], "wait": 0.5}, {"pos": [2, 0, 0]}]}]}
]})");
    ASSERT_NE(scene, nullptr) << ErrorText();
    auto* m = scene->roots[0]->GetComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, -3);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->label, "caf\xc3\xa9");
    EXPECT_EQ(m->offset, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(m->tint.r, 1.0f);
    // The digits are red, green, blue, alpha: the last pair, 80 in hex, is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(m->tint.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(m->mode, Mode::Hunt);
    // Layer names in a mask become bits: Water is layer 4 and UI layer 5, so the value is 16 | 32
    // = 48.
    EXPECT_EQ(m->mask.value, (1 << 4) | (1 << 5));
    ASSERT_EQ(m->waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(m->waypoints[0].wait, 0.5f);
    EXPECT_EQ(m->waypoints[1].pos, engine::Vector3(2, 0, 0));
}

// A reference may be a bare id, an object with an id, an id followed by a child path, null, or a
// prefab. The field's type decides what is taken from the object found: target keeps the object,
// buddy its TestMover and anchor its transform. The same rules hold inside lists, records and
// event entries.
TEST_F(LoaderTest, ResolvesReferencesOfEveryForm) {
    WritePrefab("Bullet", R"({"name": "Bullet", "components": [{"type": "TestMarker"}]})");
    Scene* scene = LoadText(R"({"objects": [
  {"id": "shooter", "name": "Shooter", "components": [
     {"type": "TestMarker", "value": 1},
     {"type": "TestMover",
      "target": "late",
      "buddy": {"id": "helper"},
      "anchor": "crate/Lid/Hinge",
      "list": ["late", null, {"prefab": "Bullet"}],
      "waypoints": [{"marker": "shooter"}],
      "onHit": [{"target": "helper", "component": "TestMover", "method": "Hit"}]}]},
  {"id": "helper", "name": "Helper", "components": [{"type": "TestMover"}, {"type": "TestMover", "label": "second"}]},
  {"id": "crate", "name": "Crate", "children": [{"name": "Lid", "children": [{"name": "Hinge"}]}]},
  {"id": "late", "name": "Late"}
]})");
    ASSERT_NE(scene, nullptr) << ErrorText();
    // A scene that is not null is not enough here, since a reference that cannot be resolved is
    // logged without failing the load.
    EXPECT_TRUE(Errors().empty()) << ErrorText();
    auto* m = At(scene, "Shooter")->GetComponent<TestMover>();
    GameObject* helper = At(scene, "Helper");
    EXPECT_EQ(m->target.get(), At(scene, "Late"));                 // forward reference
    EXPECT_EQ(m->buddy.get(), helper->GetComponent<TestMover>());  // first component of the type
    EXPECT_EQ(m->anchor.get(), At(scene, "Crate/Lid/Hinge")->transform());
    ASSERT_EQ(m->list.size(), 3u);
    EXPECT_EQ(m->list[0].get(), At(scene, "Late"));
    // The null entry keeps its place as an empty reference and is not dropped, so the entries
    // after it keep their index.
    EXPECT_FALSE(m->list[1].assigned());
    EXPECT_EQ(m->list[2].get(), engine::Prefabs::Get("Bullet"));
    EXPECT_EQ(m->waypoints[0].marker.get(), At(scene, "Shooter"));
    // Invoking the event proves that target, component and method were bound. Helper has two
    // TestMovers, and the first must take the hit.
    m->onHit.Invoke();
    EXPECT_EQ(helper->GetComponent<TestMover>()->hits, 1);
}

// Three ways to miss: the id does not exist, the object has no component of the field's type, or
// the path below the id leads nowhere. Each leaves its field empty and logs its own line.
TEST_F(LoaderTest, ADanglingReferenceIsLoggedAndStaysEmpty) {
    Scene* scene = LoadText(R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "TestMover",
    "target": "ghost",
    "buddy": "plain",
    "anchor": "a/NoChild",
    "speed": 4}]},
  {"id": "plain", "name": "Plain"}
]})");
    ASSERT_NE(scene, nullptr) << "a dangling reference does not fail the load\n" << ErrorText();
    auto* m = scene->roots[0]->GetComponent<TestMover>();
    EXPECT_FALSE(m->target.assigned());
    EXPECT_FALSE(m->buddy.assigned());
    EXPECT_FALSE(m->anchor.assigned());
    EXPECT_FLOAT_EQ(m->speed, 4.0f);  // the rest of the component still loads
    const std::string all = ErrorText();
    EXPECT_NE(all.find("assets/scenes/Test.json:3: field \"target\" of TestMover: no object with id \"ghost\""),
              std::string::npos)
        << all;
    // This message names the object that was found, "Plain", while the one for the anchor quotes
    // the id from the file, "a".
    EXPECT_NE(all.find("assets/scenes/Test.json:4: field \"buddy\" of TestMover: \"Plain\" has no TestMover"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("assets/scenes/Test.json:5: field \"anchor\" of TestMover: \"a\" has no child \"NoChild\""),
              std::string::npos)
        << all;
}

// Loads from a string with no file involved; the second argument takes the place of the path in
// messages, so the unfinished "{" is reported as memory:1.
TEST_F(LoaderTest, TextEntryPointLoadsTheSame) {
    Scene* scene = engine::SceneFiles::LoadText(R"({"objects": [{"name": "X"}]})", "memory", "Mem");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->roots.at(0)->name, "X");
    EXPECT_EQ(engine::SceneFiles::LoadText("{", "memory", "Mem"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("memory:1: ")) << ErrorText();
}

// Builds a scene in small slices, as a load spread over frames would, and creates an object
// between them. The builder has to send its own objects to the target scene during a slice, yet
// leave the world's choice of scene as it was when Step returns.
TEST_F(LoaderTest, SlicedBuildGivesTheSameSceneAndRestoresTheTargetScene) {
    WriteScene("Sliced", R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "TestMover", "target": "c"}],
   "children": [{"name": "A1"}, {"name": "A2"}]},
  {"name": "B"},
  {"id": "c", "name": "C"}
]})");
    auto& world = engine::World::Get();
    Scene* scene = world.CreateScene("Sliced");
    engine::SceneBuilder builder(engine::SceneBuilder::Kind::Scene, "Sliced.json", scene);
    // The text must be parsed before the first Step, which only has something to build from then
    // on.
    ASSERT_TRUE(builder.ParseFile(dir.File("scenes/Sliced.json")));
    float last = builder.progress();
    int steps = 0;
    // Step returns true once the build is complete. That last call does not enter the body, so six
    // items built one at a time count as at least five steps.
    while (!builder.Step(1)) {
        ++steps;
        // Progress may stand still between two slices but must not go back.
        EXPECT_GE(builder.progress(), last);
        last = builder.progress();
        // Between slices, new objects go to the active scene as usual.
        auto* between = new GameObject("Between");
        EXPECT_EQ(between->scene(), world.activeScene());
        // Removed at once, so the extra objects do not gather in the active scene while the build
        // goes on.
        engine::Object::DestroyImmediate(between);
    }
    EXPECT_GE(steps, 5);  // five objects and one component, one per step
    EXPECT_FALSE(builder.failed());
    EXPECT_FLOAT_EQ(builder.progress(), 1.0f);
    ASSERT_EQ(scene->roots.size(), 3u);
    EXPECT_EQ(scene->roots[0]->transform()->childCount(), 2);
    // Object C comes last in the file, after the component that refers to it, so this holds only
    // if references are resolved once the objects exist, however the work was sliced.
    EXPECT_EQ(scene->roots[0]->GetComponent<TestMover>()->target.get(), scene->roots[2]);
}

}  // namespace
}  // namespace scenetest
