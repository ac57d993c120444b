// The Forest animals as shipped (assets/prefabs/Animal*.json) in small scenes: rifle bullets
// against their zones, the calm ones turning aggressive as the player comes near, the
// aggressive ones' strikes against the player, and the infrared view over them.
#include "GamePlayFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/AnimalCharge.h"
#include "actors/AnimalGraze.h"
#include "actors/ChangeAi.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "core/PrefsKeys.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Prefabs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelsContoller.h"
#include "weapon/DamageCharacter.h"

namespace gameplaytest {
namespace {

using namespace engine;

// Spawns the shipped animals in small scenes and checks how they take bullets, graze, turn
// aggressive, strike and show up in infrared. The two name lists drive the loops: a kind is joined
// to "Animal" for the prefab, and to "Angry " for the name of its aggressive replacement. Tests
// open a scene with NewScene, spawn into it and advance frames, then read the components, the kill
// counter or the journal. Game flags, the infrared flag and the UI and level instances are static,
// so SetUp and TearDown clear them around each test.
const char* const kTargets[] = {"Stag", "Bear", "Elephant", "Boar", "Hippo", "Zebra"};
// The lion is in this list only. It grazes and turns like the others, but its aggressive form has
// no DamageManager, so it has no place among the targets of the zone test.
const char* const kKinds[] = {"Stag", "Bear", "Elephant", "Boar", "Hippo", "Zebra", "Lion"};

class ForestAnimals : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        GlobalScripts::GameStarted = false;
        GlobalScripts::timeOver = false;
        LevelsContoller::isInfrared = false;
        // Fog is a global render setting that the infrared test changes, so each test starts from
        // the defaults.
        RenderSettings::Reset();
    }
    void TearDown() override {
        GlobalScripts::GameStarted = false;
        LevelsContoller::isInfrared = false;
        // These static references would otherwise still name objects of this test's scene when the
        // next test starts.
        LevelsContoller::instance.reset();
        GamePlayUIManager::instance.reset();
        GamePlayTest::TearDown();
    }

    // A fresh live scene of that name, the active one, where new objects go.
    static void NewScene(const char* name) {
        World& world = World::Get();
        world.ActivateScene(world.CreateScene(name), true);
    }
    static GameObject* Spawn(const std::string& prefab, Vector3 at, float yaw = 0.0f) {
        GameObject* t = Prefabs::Get(prefab);
        EXPECT_NE(t, nullptr) << prefab << ": " << Complaints();
        // Returns null when the prefab is missing, after reporting it with the logged complaints.
        // Callers assert on the result before using it.
        return t ? Object::Instantiate(t, at, Quaternion::Euler(0, yaw, 0)) : nullptr;
    }
    static GameObject* Child(GameObject* root, const std::string& name) {
        // Searches direct children only and needs a root that is not null. Deeper parts, such as
        // the trunk of a carcass, are reached with a path through Transform::Find.
        for (Transform* c : root->transform()->children())
            if (c->gameObject->name == name) return c->gameObject;
        return nullptr;
    }
    // A rifle bullet (35 damage) from `from` at `to`, flown until it is gone.
    static void Fire(Vector3 from, Vector3 to) {
        auto* go = new GameObject("Bullet");
        go->transform()->SetPosition(from);
        go->transform()->SetRotation(Quaternion::LookRotation((to - from).normalized()));
        auto* b = go->AddComponent<AS_Bullet>();
        b->Damage = 35;
        // A fixed 20 frames, a third of a second at 60 frames a second, must cover the whole
        // flight. From 30 units away that takes at least 90 units a second, so a longer shot would
        // need more frames.
        Frames(20);
    }
    // The top of everything the object draws.
    static float Top(GameObject* root) {
        // The very low start lets the first real bound win. An object that draws nothing returns
        // this value, which would pass an "is lower than" check by itself.
        float top = -1e9f;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            Bounds b;
            if (r->GetWorldBounds(b)) top = std::max(top, b.max().y);
        }
        return top;
    }
    static bool RunUntil(const std::function<bool()>& condition, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frames. It
        // is called once more for the result and must therefore have no side effects.
        for (int i = 0; i < limit && !condition(); ++i) Frames(1);
        return condition();
    }
    static int Sent(const std::string& event) {
        int n = 0;
        for (const auto& e : services::AnalyticsJournal::Events()) n += e.event == event;
        return n;
    }
    static GameObject* Player(Vector3 at) {
        auto* player = new GameObject("Player");
        player->tag = "Player";
        player->transform()->SetPosition(at);
        player->AddComponent<CharacterController>();
        return player;
    }
};

TEST_F(ForestAnimals, ZonesTakeTheBulletAsTheyShouldAndTheDeadLieDown) {
    NewScene("Range");
    // As in the levels: the animals stand under a level object, not at the top of the tree.
    GameObject* level = new GameObject("Forest Level");
    // The values index the zones array below and the loop runs from Head to Heart, so both must
    // keep the same order.
    enum Zone { Head, Body, Brain, Heart };
    const char* const zones[] = {"Head", "Body", "Brain", "Heart"};
    const std::vector<std::string> small{"Stag", "Boar", "Zebra"};
    int kills = 0;
    float x = 0.0f;
    for (const char* kind : kTargets) {
        const bool isSmall = std::find(small.begin(), small.end(), kind) != small.end();
        for (int z = Head; z <= Heart; ++z) {
            SCOPED_TRACE(std::string(kind) + " " + zones[z]);
            // Each animal gets a lane of its own 12 units from the last, so the survivors and
            // carcasses left by earlier rounds are out of the line of fire. The 24 rounds end at x
            // = 288.
            x += 12.0f;
            // Side on to the shooter 30 m away, as a grazing animal is met.
            GameObject* animal = Spawn("Animal" + std::string(kind), {x, 0, 30}, 90);
            ASSERT_NE(animal, nullptr);
            // Passing true keeps the world position, so the animal stays in its lane after it is
            // moved under the level.
            animal->transform()->SetParent(level->transform(), true);
            auto* target = animal->GetComponent<DamageManager>();
            ASSERT_NE(target, nullptr);
            GameObject* zone = Child(animal, zones[z]);
            ASSERT_NE(zone, nullptr);
            // Measured before the shot, because the living animal is switched off and then
            // removed, and the carcass is compared with this height.
            const float standing = Top(animal);
            const Vector3 aim = zone->transform()->position();
            // Sharing the zone's x and y makes the shot run straight along +z. The ray cast first
            // confirms that the wanted zone is what a bullet meets, so a wrong result below comes
            // from the damage and not from the aim.
            const Vector3 from{aim.x, aim.y, 0.0f};
            RaycastHit first;
            ASSERT_TRUE(Physics::Raycast(from, Vector3::forward, first, 100.0f));
            EXPECT_EQ(first.collider->gameObject, zone) << "something else is in the way: " << first.collider->gameObject->name;

            Fire(from, aim);
            // Small kinds die of any hit; big ones of a brain or heart shot only.
            const bool dies = isSmall || z == Brain || z == Heart;
            // One bullet must give exactly this outcome: a stag hit in the body dies, while a bear
            // hit in the head or body lives on.
            EXPECT_EQ(target->dead(), dies);
            if (!dies) {
                EXPECT_TRUE(animal->activeSelf());
                continue;
            }
            ++kills;
            GameObject* body = target->deadBody();
            ASSERT_NE(body, nullptr) << "no body for this hit";
            EXPECT_FALSE(animal->activeSelf()) << "the living animal stays in sight";
            // The animal is hidden at once but destroyed later. The Ref notices the removal, and
            // the raw pointer must not be used after the frames that follow.
            const Ref<GameObject> gone(animal);
            Frames(70);  // the stag falls with its clip
            EXPECT_FALSE(gone) << "the living animal is not removed";
            Transform* trunk = body->transform()->Find("Carcass/Body");
            ASSERT_NE(trunk, nullptr);
            // The height of the unit up vector is the sine of its tilt above the horizontal, so
            // 0.05 allows less than 3 degrees off lying flat on its side.
            EXPECT_LT(std::abs(trunk->up().y), 0.05f) << "the body does not lie on its side";
            EXPECT_LT(Top(body), standing * 0.9f);
            // The animal camera draws only the "Animal" layer, so a carcass on layer 0 stays dark
            // in infrared.
            EXPECT_EQ(body->layer, 0) << "the infrared view would light up the dead";
        }
    }
    // Three small kinds die in all four zones and three big ones in two, so the count should reach
    // 12 + 6 = 18. A kill counted twice would show here.
    EXPECT_EQ(DamageManager::KilledAnimal, kills);
}

TEST_F(ForestAnimals, ABigAnimalShotInTheBodyDiesOfTheThirdBullet) {
    NewScene("Range");
    // Turned by 90 degrees the bear faces +x, so the negative x offset below moves the aim towards
    // its tail.
    GameObject* bear = Spawn("AnimalBear", {0, 0, 30}, 90);
    ASSERT_NE(bear, nullptr);
    auto* target = bear->GetComponent<DamageManager>();
    const Vector3 aim = Child(bear, "Body")->transform()->position();
    // Aim at the back of the body, away from the heart.
    const Vector3 back = aim + Vector3{-0.5f, 0.15f, 0};
    // At 35 damage a bullet, two hits make 70 and three make 105, which fits a pool of 100 that
    // only the third one empties.
    for (int shot = 1; shot <= 3; ++shot) {
        Fire({back.x, back.y, 0}, back);
        EXPECT_EQ(target->dead(), shot == 3) << "shot " << shot;
    }
}

TEST_F(ForestAnimals, GrazersStrayNoFurtherThanTheirRadiusAndOnTheSpotKeepTheirSide) {
    NewScene("Meadow");
    struct Case {
        float radius;
        bool moves;
    };
    float x = 0.0f;
    for (const Case& c : {Case{0.0f, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(c.radius);
        x += 50.0f;
        GameObject* stag = Spawn("AnimalStag", {x, 0, 0}, 90);
        ASSERT_NE(stag, nullptr);
        auto* graze = stag->GetComponent<AnimalGraze>();
        // Set before the first frame, so the animal never grazes with the radius the prefab came
        // with.
        graze->wanderRadius = c.radius;
        const Quaternion facing = stag->transform()->rotation();
        float farthest = 0.0f;
        bool walked = false;
        // 3600 frames are a minute at 60 frames a second, long enough for several strolls.
        // Distance and height are checked in each frame, so a short excursion past the radius is
        // caught even if the animal comes back.
        for (int i = 0; i < 60 * 60; ++i) {
            Frames(1);
            walked = walked || graze->walking();
            farthest = std::max(farthest, Vector3::Distance(stag->transform()->position(), {x, 0, 0}));
            EXPECT_FLOAT_EQ(stag->transform()->position().y, 0.0f);
        }
        EXPECT_EQ(walked, c.moves);
        // The extra 0.05 absorbs a small overshoot at the edge, and for radius 0 it is the whole
        // allowance.
        EXPECT_LE(farthest, c.radius + 0.05f);
        if (c.moves) {
            EXPECT_GT(farthest, 0.1f);
        } else {
            EXPECT_FLOAT_EQ(Quaternion::Angle(facing, stag->transform()->rotation()), 0.0f);
        }
    }
}

TEST_F(ForestAnimals, ACalmAnimalTurnsAggressiveInsideTwentyFiveMetresOnly) {
    NewScene("Meadow");
    GameObject* player = Player({0, 0, 0});
    float x = 0.0f;
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        x += 100.0f;
        // Exactly 25 m away must not trigger the change and 24.9 m must, so the limit itself
        // counts as outside. Kinds are 100 m apart, which keeps the player out of range of any
        // other.
        player->transform()->SetPosition({x, 0, 25.0f});
        GameObject* calm = Spawn("Animal" + std::string(kind), {x, 0, 0}, 30);
        ASSERT_NE(calm, nullptr);
        ASSERT_NE(calm->GetComponent<ChangeAi>(), nullptr);
        // The change replaces the object, so the Ref going false is the sign that the calm animal
        // was removed and not merely switched off.
        const Ref<GameObject> stays(calm);
        const std::string angryName = "Angry " + std::string(kind) + "(Clone)";
        Frames(5);
        ASSERT_TRUE(stays);
        EXPECT_NE(calm->GetComponent<ChangeAi>()->animalAI.get(), nullptr) << "the grazing is not cached";
        EXPECT_FALSE(GameObject::Find(angryName)) << "swapped at exactly 25 m";
        player->transform()->SetPosition({x, 0, 24.9f});
        Frames(2);
        EXPECT_FALSE(stays) << "the calm one is still there";
        GameObject* angry = GameObject::Find(angryName);
        ASSERT_NE(angry, nullptr);
        EXPECT_NE(angry->GetComponent<AnimalCharge>(), nullptr);
        EXPECT_LT(Vector3::Distance(angry->transform()->position(), {x, 0, 0}), 0.01f);
        // Removed at once, so the aggressive animal is not left to chase the player into the next
        // kind's turn.
        Object::DestroyImmediate(angry);
    }
}

TEST_F(ForestAnimals, AnAggressiveAnimalRunsAtThePlayerAndItsStrikesFailTheLevelOnce) {
    NewScene("ForestModeGamePlay");
    GlobalScripts::CurrLevelIndex = 0;
    // Mode 1 and level index 0 are what the failure event's name, Failed_Forest_Level0, is
    // expected to reflect.
    PlayerPrefs::SetInt(PrefsKeys::Mode, 1);
    auto* ui = (new GameObject("UI"))->AddComponent<GamePlayUIManager>();
    ui->failedPanel = new GameObject("failedPanel");
    ui->failedPanel->SetActive(false);
    GameObject* player = Player({0, 1, 0});
    auto* health = player->AddComponent<DamageCharacter>();
    // Turned by 180 degrees it faces -z, towards the player 30 m away.
    GameObject* boar = Spawn("AnimalBoarAggressive", {0, 0, 30}, 180);
    ASSERT_NE(boar, nullptr);
    auto* charge = boar->GetComponent<AnimalCharge>();
    ASSERT_NE(charge, nullptr);

    Seconds(2);  // the objective is still open: it stands
    EXPECT_FLOAT_EQ(boar->transform()->position().z, 30.0f);
    GlobalScripts::GameStarted = true;
    // At 7.5 m/s it could cover 4.5 * 7.5 = 33.75 m, a little more than the 30 m between them, so
    // it should be next to the player by now.
    Seconds(4.5f);  // 30 m at 7.5 m/s
    EXPECT_LT(boar->transform()->position().z, 3.0f);
    // The wait ends as soon as the player dies, so the strike count below is read at that moment,
    // before further strikes can raise it.
    ASSERT_TRUE(RunUntil([&] { return health->PlayerDied; }, 60 * 20))
        << charge->strikes() << " strikes, health " << health->currentHealth << ", at " << boar->transform()->position().z;
    EXPECT_EQ(charge->strikes(), 10) << "ten strikes of 10 take the player's 100";
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_EQ(Sent("Failed_Forest_Level0"), 1);
    // The failure freezes the scene; what strikes still land fail nothing more.
    Seconds(5);
    EXPECT_EQ(Sent("Failed_Forest_Level0"), 1);
    // Exactly 0 shows that strikes landing after the death do not push the health below zero.
    EXPECT_FLOAT_EQ(health->currentHealth, 0.0f);
}

TEST_F(ForestAnimals, TheLionIsADangerNotATarget) {
    NewScene("ForestModeGamePlay");
    GameObject* lion = Spawn("AnimalLionAggressive", {0, 0, 30}, 90);
    ASSERT_NE(lion, nullptr);
    EXPECT_EQ(lion->GetComponent<DamageManager>(), nullptr);
    auto* pool = lion->GetComponent<DamageCharacter>();
    ASSERT_NE(pool, nullptr);
    Frames(1);
    // If a body hit costs the full 35, the pool has lost 5 + 35 = 40 after the first bullet and 75
    // after the second, so its size must lie between the two.
    pool->Damage(5.0f);
    EXPECT_TRUE(lion->GetComponent<Animator>()->GetBool("Hit"));
    const Vector3 aim = Child(lion, "Body")->transform()->position();
    Fire({aim.x, aim.y, 0}, aim);
    EXPECT_FALSE(pool->dead()) << "one bullet is not enough";
    const Ref<GameObject> alive(lion);
    Fire({aim.x, aim.y, 0}, aim);
    EXPECT_FALSE(alive) << "two bullets leave its body in its place";
    EXPECT_TRUE(GameObject::Find("Dead Lion(Clone)"));
    // The lion's death goes through DamageCharacter, so it must not count towards the mission's
    // kills.
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
}

TEST_F(ForestAnimals, InfraredLightsTheAnimalsUpThroughTheAnimalCamera) {
    NewScene("ForestModeGamePlay");
    RenderSettings::fog = true;
    auto* fpsGo = new GameObject("FPSCamera");
    auto* fps = fpsGo->AddComponent<Camera>();
    // Inverting the single Weapon bit leaves every other layer visible, including Animal, so this
    // camera still shows the herd as well.
    fps->cullingMask = ~(1 << LayerMask::NameToLayer("Weapon"));
    fpsGo->AddComponent<RgbFilter>()->SetEnabled(false);
    auto* heatGo = new GameObject("AnimalCamera");
    // With false the child keeps a zero local offset, so both cameras look from the same point in
    // the same direction.
    heatGo->transform()->SetParent(fpsGo->transform(), false);
    auto* heat = heatGo->AddComponent<Camera>();
    heat->cullingMask = LayerMask::GetMask({"Animal"});
    heat->fieldOfViewFrom = fps;
    heat->SetEnabled(false);
    std::vector<GameObject*> herd;
    // The size is read before the push, so the animals stand at x = 0, 6, 12 and so on up to 36.
    // The aggressive bear goes to -8, clear of the row.
    for (const char* kind : kKinds) herd.push_back(Spawn("Animal" + std::string(kind), {float(herd.size()) * 6, 0, 40}));
    herd.push_back(Spawn("AnimalBearAggressive", {-8, 0, 40}));
    auto* controllerGo = new GameObject("Levels");
    // The object stays inactive while its fields are filled, so the controller starts only at
    // SetActive(true) below, with its lists, level and image in place.
    controllerGo->SetActive(false);
    auto* levels = controllerGo->AddComponent<LevelsContoller>();
    GlobalScripts::CurrLevelIndex = 0;
    levels->TargetCount = {1};
    levels->TimeCount = {60};
    levels->AllLevels = new GameObject("Levels");
    (new GameObject("Level 0"))->transform()->SetParent(levels->AllLevels->transform(), false);
    auto* fillGo = new GameObject("Infra Fill");
    levels->infraimg = fillGo->AddComponent<Image>();
    controllerGo->SetActive(true);
    auto* button = (new GameObject("Infrared"))->AddComponent<Button>();
    Frames(1);

    // Every part an animal draws is the animal camera's, and still the scope's.
    for (GameObject* animal : herd) {
        ASSERT_NE(animal, nullptr);
        for (MeshRenderer* r : animal->GetComponentsInChildren<MeshRenderer>()) {
            EXPECT_TRUE(heat->ShowsLayer(r->gameObject->layer)) << animal->name << "/" << r->gameObject->name;
            EXPECT_TRUE(fps->ShowsLayer(r->gameObject->layer)) << animal->name << "/" << r->gameObject->name;
        }
    }
    // One press must change everything together: colour filter and animal camera on, fog off, and
    // the button locked against a second press.
    levels->Infra_Active(button);
    EXPECT_TRUE(fpsGo->GetComponent<RgbFilter>()->enabled());
    EXPECT_TRUE(heat->enabled());
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FALSE(button->interactable);
    Seconds(2.5f);
    // Half full after 2.5 s means the view lasts 5 s, and the next check at 5.1 s finds it over.
    EXPECT_NEAR(levels->infraimg->fillAmount(), 0.5f, 0.02f);
    Seconds(2.6f);
    EXPECT_FALSE(fpsGo->GetComponent<RgbFilter>()->enabled());
    EXPECT_FALSE(heat->enabled());
    // Fog was switched on before the press, so this shows the earlier setting being restored.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FALSE(button->interactable) << "cooling down";
    // The button was still locked at 5.1 s and must be free by 10.2 s, which fits a cooldown of
    // about 5 s after the view ends.
    Seconds(5.1f);
    EXPECT_TRUE(button->interactable);
}

}  // namespace
}  // namespace gameplaytest
