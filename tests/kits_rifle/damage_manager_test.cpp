// The target damage receiver: hit points, the one-time kill with its hooks, and dead bodies.
#include <string>

#include "RifleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rifletest {

using namespace engine;

// The hooks the fixture installs write each call as a line of text, so a test can compare order,
// part code, count and dead flags at once. Part codes index deadbodyModel.
class Target : public RifleTest {
protected:
    // A deer (Spine > Neck > Head, and Legs) standing turned; its dead body template has the
    // same parts in another pose, plus a Blood decal the deer does not have. Part code 2 (the
    // heart) leaves that body, 0 and 1 leave none.
    void SetUp() override {
        // Must come first: it clears the static hook lists, which would drop hooks added before
        // it.
        RifleTest::SetUp();
        deer = Make("Deer", nullptr, {5, 0, 2});
        deer->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        // Each deer part gets its own offset and rotation while the template's parts sit at zero,
        // so a part left unposed shows up in the comparison.
        GameObject* spine = Posed("Spine", deer, {0, 1, 0}, {10, 0, 0});
        GameObject* neck = Posed("Neck", spine, {0, 0.5f, 0.4f}, {-25, 5, 0});
        Posed("Head", neck, {0, 0.3f, 0.2f}, {0, 40, 12});
        Posed("Legs", deer, {0, 0.5f, 0}, {0, 0, 3});
        manager = deer->AddComponent<DamageManager>();

        World& w = World::Get();
        // Objects made from here on go to the template scene, so Bodies(), which walks the active
        // scene, does not count the template.
        w.SetTargetScene(w.templateScene());
        body = Make("DeerBody");
        GameObject* bspine = Make("Spine", body);
        bspine->AddComponent<BoxCollider>();
        auto* rb = bspine->AddComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        GameObject* bneck = Make("Neck", bspine);
        Make("Head", bneck);
        Make("Legs", body);
        Posed("Blood", body, {0, 0.01f, 0}, {90, 0, 0});
        w.SetTargetScene(nullptr);
        manager->deadbodyModel = {nullptr, nullptr, body};

        // The lambdas capture this fixture; TearDown clears both lists before it goes away.
        DamageManager::onKilled.push_back([this](DamageManager& t, int code) {
            hooks.push_back("killed " + t.name() + " " + std::to_string(code) + " count " +
                            std::to_string(DamageManager::KilledAnimal) + (DamageManager::isDead ? " dead" : " alive"));
        });
        DamageManager::onMarkedDead.push_back([this](DamageManager& t, int code) {
            // Reads "dead" only when both the target's own flag and the static one are set, which
            // pins down that this hook runs after marking.
            hooks.push_back("marked " + t.name() + " " + std::to_string(code) + (t.dead() && DamageManager::isDead ? " dead" : " alive"));
        });
        // Lets the manager start before the first hit, since starting clears isDead.
        Frames(1);
    }
    static GameObject* Posed(const char* name, GameObject* parent, Vector3 at, Vector3 euler) {
        GameObject* go = Make(name, parent, at);
        go->transform()->SetLocalEulerAngles(euler);
        return go;
    }
    void Hit(int damage, int code, Vector3 velocity = {0, 0, 10}) { manager->ApplyDamage(damage, velocity, 120.0f, code); }
    // The dead bodies lying in the scene.
    std::vector<GameObject*> Bodies() const {
        // Returns a separate list, so a caller may destroy the bodies while looping over it.
        std::vector<GameObject*> out;
        for (GameObject* go : World::Get().activeScene()->roots)
            if (go->name == "DeerBody(Clone)" && !go->destroyPending()) out.push_back(go);
        return out;
    }
    static void ExpectSamePose(const Transform* a, const Transform* b) {
        EXPECT_LT((a->localPosition() - b->localPosition()).magnitude(), 1e-5f) << b->gameObject->path();
        EXPECT_LT(Quaternion::Angle(a->localRotation(), b->localRotation()), 0.01f) << b->gameObject->path();
    }

    GameObject* deer = nullptr;
    GameObject* body = nullptr;
    DamageManager* manager = nullptr;
    std::vector<std::string> hooks;
};

TEST_F(Target, DiesOnceItsHitPointsRunOut) {
    // 40 + 59 = 99 of the starting 100 hit points, leaving 1.
    Hit(40, 2);
    Hit(59, 2);
    EXPECT_EQ(manager->HP, 1);
    EXPECT_FALSE(manager->dead());
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_TRUE(deer->activeSelf());

    Hit(1, 2);  // exactly 0 kills
    EXPECT_TRUE(manager->dead());
    EXPECT_TRUE(DamageManager::isDead);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"killed Deer 2 count 1 alive", "marked Deer 2 dead"}));
    // The body lies where the deer stood; the deer is hidden now and gone a second later.
    ASSERT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(manager->deadBody(), Bodies()[0]);
    EXPECT_FALSE(deer->activeSelf());
    // Turns false once the object is destroyed, where the plain pointer would dangle.
    Ref<GameObject> gone = deer;
    // Frames last 0.02 s: 45 make 0.9 s, and the 10 below bring it to 1.1 s, either side of the
    // one-second delay.
    Frames(45);
    EXPECT_TRUE(gone);
    Frames(10);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(hooks.size(), 2u);
}

TEST_F(Target, TheBodyIsPosedLikeTheTarget) {
    // Set beforehand so that the check below proves the kill switched it off.
    AudioListener::pause = true;
    Hit(100, 2, {0, 0, 10});
    ASSERT_EQ(Bodies().size(), 1u);
    GameObject* copy = Bodies()[0];
    // No frame has run since the hit, so the hidden deer still exists to compare with.
    EXPECT_LT((copy->transform()->position() - deer->transform()->position()).magnitude(), 1e-5f);
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), deer->transform()->rotation()), 0.01f);
    const Transform* d = deer->transform();
    const Transform* c = copy->transform();
    for (const char* path : {"Spine", "Spine/Neck", "Spine/Neck/Head", "Legs"}) {
        SCOPED_TRACE(path);
        ASSERT_NE(c->Find(path), nullptr);
        ExpectSamePose(d->Find(path), c->Find(path));
        // So the parts stand in the world where the deer's did.
        EXPECT_LT((c->Find(path)->position() - d->Find(path)->position()).magnitude(), 1e-4f);
    }
    // A part the deer does not have keeps the template's pose; the template is untouched.
    ExpectSamePose(body->transform()->Find("Blood"), c->Find("Blood"));
    // The deer's neck is turned by (-25, 5, 0), so identity here means only the copy was posed.
    EXPECT_EQ(body->transform()->Find("Spine/Neck")->localRotation(), Quaternion::identity);
    EXPECT_FALSE(AudioListener::pause);
    // The hit shoves the body: an impulse of 10 on a mass of 2.
    const Rigidbody* rb = c->Find("Spine")->gameObject->GetComponent<Rigidbody>();
    EXPECT_NEAR(rb->velocity().z, 5.0f, 0.01f);
    AudioListener::pause = false;
}

TEST_F(Target, HitsAfterDeathDoNotCountAgainButStillLeaveBodies) {
    struct Case {
        const char* what;
        int firstCode, secondCode;
        int bodiesAfterFirst, bodiesAfterSecond;
    };
    // The body list has three entries, the first two null: code 2 adds a body with each hit, even
    // after death, while 0, 1, -1 and 7 add none.
    const Case cases[] = {
        {"killed without a body, then shot where the body is", 0, 2, 0, 1},
        {"killed without a body, shot again without", 1, 0, 0, 0},
        {"killed with a body, shot again where it is", 2, 2, 1, 2},
        {"killed with a body, shot again without", 2, 1, 1, 1},
        {"part codes outside the list", -1, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.clear();
        // The counter is static and would otherwise carry over from the previous case.
        DamageManager::KilledAnimal = 0;
        // A fresh deer for every case: a copy of this one, not yet hit.
        GameObject* fresh = Object::Instantiate(deer);
        DamageManager* m = fresh->GetComponent<DamageManager>();
        // Starting the copy clears the isDead left by the previous case, so its kill hook reads
        // "alive".
        Frames(1);
        m->ApplyDamage(150, {}, 50, c.firstCode);
        EXPECT_EQ(int(Bodies().size()), c.bodiesAfterFirst);
        // The target is hidden only once a body takes its place; without one it stays standing.
        EXPECT_EQ(fresh->activeSelf(), c.bodiesAfterFirst == 0);
        m->ApplyDamage(20, {}, 50, c.secondCode);
        EXPECT_EQ(int(Bodies().size()), c.bodiesAfterSecond);
        EXPECT_EQ(fresh->activeSelf(), c.bodiesAfterSecond == 0);
        // Damage is still subtracted after death: 100 - 150 - 20 = -70.
        EXPECT_EQ(m->HP, -70);
        EXPECT_EQ(DamageManager::KilledAnimal, 1);
        // One killed and one marked line in total, so the second hit fired neither hook.
        ASSERT_EQ(hooks.size(), 2u);
        EXPECT_EQ(hooks[0], "killed Deer(Clone) " + std::to_string(c.firstCode) + " count 1 alive");
        // Immediate removal, so the next case counts its bodies from zero.
        for (GameObject* b : Bodies()) Object::DestroyImmediate(b);
        Object::DestroyImmediate(fresh);
    }
}

TEST_F(Target, EveryTargetCountsOnceAndAStartingTargetClearsIsDead) {
    // Part code 0 leaves no body.
    Hit(100, 0);
    EXPECT_TRUE(DamageManager::isDead);
    GameObject* other = Make("Boar");
    other->AddComponent<DamageManager>()->HP = 30;
    Frames(1);
    // The flag is shared by all targets: the boar's start clears it although the deer is dead,
    // while the count stays.
    EXPECT_FALSE(DamageManager::isDead);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    other->GetComponent<DamageManager>()->ApplyDamage(30, {}, 10, 1);
    EXPECT_TRUE(DamageManager::isDead);
    EXPECT_EQ(DamageManager::KilledAnimal, 2);
    EXPECT_EQ(hooks, (std::vector<std::string>{"killed Deer 0 count 1 alive", "marked Deer 0 dead",
                                              "killed Boar 1 count 2 alive", "marked Boar 1 dead"}));
}

}  // namespace rifletest
