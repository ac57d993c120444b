// Copies of object trees: fields, handle remapping, placement, naming and waking up.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/reflect/Register.h"
#include "engine/scene/Instantiate.h"
#include "math_expect.h"

using namespace engine;
using namespace coretest;

namespace coretest {

// A plain record with a handle inside. Guard holds it both directly and in a vector, so a copy has
// to find handles below the top level of a component's fields.
struct LootSlot {
    LS_RECORD(LootSlot)
    int count = 0;
    Ref<GameObject> item;
};

// A component with one field of each kind a copy has to deal with, and a note of what its
// Awake could see.
class Guard : public MonoBehaviour {
    LS_OBJECT(Guard, MonoBehaviour)
public:
    // The template uses 50 and 10, so a copy that woke before its fields were set would report
    // this default instead.
    int hp = 100;
    std::string label;
    Vector3 post;
    Ref<GameObject> head;            // inside the tree
    // Points at the component that holds it; in a copy it must point at the copied component.
    Ref<Guard> self;
    Ref<GameObject> player;          // outside the tree
    // Filled with one target inside the tree and one outside, so each element has to be judged by
    // itself.
    std::vector<Ref<Transform>> route;
    LootSlot slot;
    std::vector<LootSlot> loot;

    // Not reflected: what Awake saw, and how often it ran.
    int awakes = 0;
    // No Guard here has a negative hp, so -1 means that Awake has not run.
    int hpInAwake = -1;
    std::string headInAwake;
    // Also stays at -1 when head is unset or has no Guard, as happens for the Guard on Head.
    int headHpInAwake = -1;
    void Awake() override {
        ++awakes;
        hpInAwake = hp;
        if (head) {
            headInAwake = head->name;
            if (Guard* g = head->GetComponent<Guard>()) headHpInAwake = g->hp;
        }
    }
};

LS_REGISTER(LootSlot)
void LootSlot::Reflect(TypeBuilder<LootSlot>& t) { t.LS_FIELD(count).LS_FIELD(item); }

LS_REGISTER(Guard)
void Guard::Reflect(TypeBuilder<Guard>& t) {
    // Lists the fields that a copy carries over. The notes taken by Awake are left out, so they
    // tell only of the copy's own waking.
    t.LS_FIELD(hp)
        .LS_FIELD(label)
        .LS_FIELD(post)
        .LS_FIELD(head)
        .LS_FIELD(self)
        .LS_FIELD(player)
        .LS_FIELD(route)
        .LS_FIELD(slot)
        .LS_FIELD(loot);
}

}  // namespace coretest

namespace {

// Player lives in the active world while the Enemy tree lives in the template scene, so the
// template's handles point both inside and outside the tree that gets copied.
class InstantiateTest : public CoreTest {
protected:
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;  // the template: Enemy with Body/Head and Waypoint
    GameObject* head = nullptr;
    GameObject* waypoint = nullptr;

    void SetUp() override {
        CoreTest::SetUp();
        // Made before the target scene is switched, which keeps it out of the template scene.
        player = Make("Player");
        World& w = World::Get();
        // Objects made here do not wake, so the Guards can be filled in below without their Awake
        // running on half-set fields.
        w.SetTargetScene(w.templateScene());
        enemy = Make("Enemy");
        enemy->tag = "Enemy";
        enemy->layer = 9;
        enemy->transform()->SetLocalPosition({1, 2, 3});
        enemy->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        enemy->transform()->SetLocalScale({2, 2, 2});
        GameObject* body = Make("Body", enemy);
        head = Make("Head", body);
        waypoint = Make("Waypoint", enemy);
        waypoint->transform()->SetLocalPosition({0, 0, 5});

        Guard* g = enemy->AddComponent<Guard>();
        g->hp = 50;
        g->label = "grunt";
        g->post = {4, 5, 6};
        g->head = head;
        g->self = g;
        g->player = player;
        g->route = {waypoint->transform(), player->transform()};
        // The record and the list mix inner and outer targets too: head and waypoint must be
        // remapped, player must be kept.
        g->slot = {3, head};
        g->loot = {{1, waypoint}, {2, player}};
        // Its hp differs from the root's, so the value that the root's Awake reads shows which
        // Guard it reached. Its own head stays unset.
        Guard* h = head->AddComponent<Guard>();
        h->hp = 10;
        h->self = h;
        // Clears the target, or objects made later in the tests would land among the templates as
        // well.
        w.SetTargetScene(nullptr);
    }

    // The path is relative to go, such as Body/Head. Gives null when the path leads nowhere or the
    // object has no Guard; go itself must not be null.
    static Guard* GuardOf(GameObject* go, const char* path = nullptr) {
        Transform* t = path ? go->transform()->Find(path) : go->transform();
        return t ? t->gameObject->GetComponent<Guard>() : nullptr;
    }
};

TEST_F(InstantiateTest, TheTemplateNeverWakes) {
    // A whole frame passes, to show that the template is not merely waiting to wake.
    Step();
    EXPECT_EQ(GuardOf(enemy)->awakes, 0);
    EXPECT_FALSE(enemy->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
}

TEST_F(InstantiateTest, ACopyHasEveryFieldAndItsHandlesPointIntoTheCopy) {
    GameObject* copy = Object::Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, enemy);
    Guard* g = GuardOf(copy);
    Guard* h = GuardOf(copy, "Body/Head");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(h, nullptr);
    GameObject* copyHead = h->gameObject;
    GameObject* copyWaypoint = copy->transform()->Find("Waypoint")->gameObject;

    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(g->hp, 50);
    EXPECT_EQ(g->label, "grunt");
    // A tolerance of zero, since the value is copied and not computed.
    EXPECT_VEC3_NEAR(g->post, Vector3(4, 5, 6), 0.0f);
    EXPECT_EQ(h->hp, 10);

    // Inside the tree: remapped. Outside: kept.
    EXPECT_EQ(g->head.get(), copyHead);
    EXPECT_EQ(g->self.get(), g);
    EXPECT_EQ(h->self.get(), h);
    EXPECT_EQ(g->player.get(), player);
    ASSERT_EQ(g->route.size(), 2u);
    EXPECT_EQ(g->route[0].get(), copyWaypoint->transform());
    EXPECT_EQ(g->route[1].get(), player->transform());
    EXPECT_EQ(g->slot.count, 3);
    EXPECT_EQ(g->slot.item.get(), copyHead);
    ASSERT_EQ(g->loot.size(), 2u);
    EXPECT_EQ(g->loot[0].item.get(), copyWaypoint);
    EXPECT_EQ(g->loot[1].item.get(), player);

    // The template is untouched and independent of the copy.
    Guard* t = GuardOf(enemy);
    EXPECT_EQ(t->head.get(), head);
    EXPECT_EQ(t->self.get(), t);
    EXPECT_EQ(t->loot[0].item.get(), waypoint);
    // If copy and template shared the vector's storage, clearing one would empty the other.
    g->loot.clear();
    g->hp = 1;
    EXPECT_EQ(t->loot.size(), 2u);
    EXPECT_EQ(t->hp, 50);
}

TEST_F(InstantiateTest, AwakeOfTheCopyRunsOnceWithEverythingInPlace) {
    GameObject* copy = Object::Instantiate(enemy);
    Guard* g = GuardOf(copy);
    Guard* h = GuardOf(copy, "Body/Head");
    EXPECT_EQ(g->awakes, 1);
    EXPECT_EQ(h->awakes, 1);
    // 50 and not the default 100: the fields were copied before Awake ran.
    EXPECT_EQ(g->hpInAwake, 50);
    EXPECT_EQ(g->headInAwake, "Head");
    EXPECT_EQ(g->headHpInAwake, 10);  // the child's fields were in place before the root woke
    EXPECT_EQ(GuardOf(enemy)->awakes, 0);
    Step(2);
    EXPECT_EQ(g->awakes, 1);
}

TEST_F(InstantiateTest, OnlyTheCopiedRootIsNamedAsAClone) {
    GameObject* copy = Object::Instantiate(enemy);
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject->name, "Body");
    EXPECT_NE(copy->transform()->Find("Body/Head"), nullptr);
    // The suffix is added to whatever name the source has, so copying a copy stacks it. The longer
    // name also keeps this second copy from matching the lookup below.
    EXPECT_EQ(Object::Instantiate(copy)->name, "Enemy(Clone)(Clone)");
    EXPECT_EQ(GameObject::Find("Enemy(Clone)"), copy);
}

TEST_F(InstantiateTest, PlacementFollowsTheArgumentsGiven) {
    GameObject* holder = Make("Holder");
    // The holder is moved, turned and scaled, so each way of treating the parent gives a different
    // result. Keeping local placement puts (1, 2, 3) at (9.5, 1, -1.5): halved to (0.5, 1, 1.5),
    // turned by 180 degrees about y, then moved by 10 along x.
    holder->transform()->SetLocalPosition({10, 0, 0});
    holder->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    holder->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Transform* ht = holder->transform();
    const Vector3 pos(5, 6, 7);
    const Quaternion rot = Quaternion::Euler(0, 45, 0);
    const Quaternion templateRot = Quaternion::Euler(0, 90, 0);

    struct Case {
        const char* call;
        GameObject* copy;
        Transform* parent;
        Vector3 position;     // world
        Quaternion rotation;  // world
        // Keeping the local scale under the holder gives 2 * 0.5 = 1. Only the row that keeps
        // world placement still has 2 there.
        Vector3 lossyScale;
    };
    // All five copies are made while the table is filled, before any check, so they exist side by
    // side.
    const Case cases[] = {
        {"Instantiate(t)", Object::Instantiate(enemy), nullptr, {1, 2, 3}, templateRot, {2, 2, 2}},
        {"Instantiate(t, pos, rot)", Object::Instantiate(enemy, pos, rot), nullptr, pos, rot, {2, 2, 2}},
        // The local placement of the template, now under the holder.
        {"Instantiate(t, parent)", Object::Instantiate(enemy, ht), ht, ht->TransformPoint({1, 2, 3}),
         ht->rotation() * templateRot, {1, 1, 1}},
        {"Instantiate(t, parent, true)", Object::Instantiate(enemy, ht, true), ht, {1, 2, 3}, templateRot, {2, 2, 2}},
        {"Instantiate(t, pos, rot, parent)", Object::Instantiate(enemy, pos, rot, ht), ht, pos, rot, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_NE(c.copy, nullptr);
        Transform* t = c.copy->transform();
        EXPECT_EQ(t->parent(), c.parent);
        EXPECT_VEC3_NEAR(t->position(), c.position, 1e-4f);
        EXPECT_SAME_ROTATION(t->rotation(), c.rotation);
        EXPECT_VEC3_NEAR(t->lossyScale(), c.lossyScale, 1e-5f);
        EXPECT_EQ(c.copy->scene(), World::Get().activeScene());
        EXPECT_TRUE(c.copy->activeInHierarchy());
        // Children keep their local placement.
        EXPECT_VEC3_NEAR(t->Find("Waypoint")->localPosition(), Vector3(0, 0, 5), 0.0f);
    }
    // Just the three rows that pass the holder as parent; the other two copies are roots.
    EXPECT_EQ(ht->childCount(), 3);
}

TEST_F(InstantiateTest, ACopyOfAnInactiveObjectStaysAsleep) {
    // Two ways of being off are set on the template: an inactive child object, and a disabled
    // script on an active one. The copy has to keep both, and they affect Awake differently.
    head->SetActive(false);
    GuardOf(enemy)->SetEnabled(false);
    GameObject* copy = Object::Instantiate(enemy);
    Guard* g = GuardOf(copy);
    GameObject* copyHead = copy->transform()->Find("Body/Head")->gameObject;
    EXPECT_FALSE(copyHead->activeSelf());
    EXPECT_EQ(copyHead->GetComponent<Guard>()->awakes, 0);
    // A disabled script is copied disabled: awake, but neither enabled nor started.
    EXPECT_EQ(g->awakes, 1);
    EXPECT_FALSE(g->enabled());
    EXPECT_FALSE(g->isActiveAndEnabled());
    // The postponed Awake runs on first activation.
    copyHead->SetActive(true);
    EXPECT_EQ(copyHead->GetComponent<Guard>()->awakes, 1);
}

TEST_F(InstantiateTest, CopyingALiveObjectWakesOnlyTheCopy) {
    NoFixedSteps();
    Probe* original = MakeProbe("Live");
    original->label = "orig";
    original->hits = 4;
    // The original has started by now, so its Start cannot appear in the log checked below.
    Step();
    CallLog::Take();
    GameObject* copy = Object::Instantiate(original->gameObject);
    Probe* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->hits, 4);
    EXPECT_EQ(p->label, "orig");
    p->label = "copy";
    Step();
    // The copy woke with the copied label, before the test renamed it.
    EXPECT_EQ(CallLog::Take(), (std::vector<std::string>{"orig.Awake", "orig.OnEnable", "copy.Start", "orig.Update",
                                                         "copy.Update", "orig.LateUpdate", "copy.LateUpdate"}));
}

TEST_F(InstantiateTest, ACopyForALoaderWaitsForItsScene) {
    World& w = World::Get();
    Scene* level = w.CreateScene("Level");
    // Unlike Instantiate, this keeps the plain name and leaves the copy asleep in a scene that is
    // not yet active.
    GameObject* copy = Instantiator::CloneInto(enemy, level, nullptr);
    EXPECT_EQ(copy->name, "Enemy");
    EXPECT_EQ(copy->scene(), level);
    EXPECT_EQ(GuardOf(copy)->awakes, 0);
    // Handles are already remapped while the copy sleeps; waking is the only step left for
    // ActivateScene.
    EXPECT_EQ(GuardOf(copy)->head.get(), copy->transform()->Find("Body/Head")->gameObject);
    w.ActivateScene(level, false);
    EXPECT_EQ(GuardOf(copy)->awakes, 1);
}

TEST_F(InstantiateTest, InstantiatingNothingIsAnError) {
    // Null gives null plus a logged error, so the caller has to check the result.
    EXPECT_EQ(Object::Instantiate(nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("The Object you want to instantiate is null."));
}

TEST_F(InstantiateTest, TheComponentFormReturnsTheCopysComponent) {
    // Passing a component copies its whole object, and the result is the matching component on the
    // copy.
    Guard* g = Instantiate(GuardOf(enemy), Vector3(0, 1, 0), Quaternion::identity);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, GuardOf(enemy));
    EXPECT_EQ(g->gameObject->name, "Enemy(Clone)");
    // The remapped self handle confirms that the returned Guard is the one belonging to the copy.
    EXPECT_EQ(g->self.get(), g);
}

}  // namespace
