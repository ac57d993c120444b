// The small movers and animators, and the guidance arrow: what they do to their objects with
// game time, frame by frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/AnimatedMaterial.h"
#include "actors/AnimatorControllers.h"
#include "actors/CloudMovement.h"
#include "actors/DestroyObject.h"
#include "actors/ForceOnStart.h"
#include "actors/HitEffect.h"
#include "actors/Roatation.h"
#include "actors/TagActive.h"
#include "actors/TextureMoving.h"
#include "actors/destroy.h"
#include "actors/pathchanger.h"
#include "actors/rotation1.h"
#include "actors/shipmovement.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "kits/arrow/ArrowRenderer.h"

namespace actorstest {

using namespace engine;

namespace {

// Same rotation, to well under a hundredth of a degree.
::testing::AssertionResult SameRotation(Quaternion got, Quaternion want) {
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped before comparing.
    const float dot = std::fabs(Quaternion::Dot(got, want));
    if (dot > 0.9999999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << Quaternion::Angle(got, want) << " degrees";
}

}  // namespace

class Movers : public ActorsTest {};

TEST_F(Movers, Rotation1TurnsAboutTheSetLocalAxesInOrderByGameTime) {
    struct Case {
        bool x, y, z;
    };
    // The combined cases check the order of the turns as well as the axes, and the last one, with
    // no axis set, expects the start rotation to be kept.
    const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true},
                          {true, true, false}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + std::to_string(c.y) + std::to_string(c.z));
        World::Reset();
        GameObject* wheel = Object("Wheel");
        const Quaternion start = Quaternion::Euler(10, 20, 30);
        wheel->transform()->SetRotation(start);
        auto* spin = wheel->AddComponent<rotation1>();
        spin->x = c.x;
        spin->y = c.y;
        spin->z = c.z;
        spin->speed = 90.0f;
        // Half speed separates game time from real time: a 0.02 s frame counts as 0.01 s, so 90
        // degrees a second gives 0.9 degrees, where real time would give 1.8.
        Time::timeScale = 0.5f;
        Frames(1);  // Start, and the first turn
        // 90 degrees a second, a frame of 0.01 s of game time: 0.9 degrees about each axis.
        Quaternion want = start;
        // Multiplying on the right turns about the object's own axes as they stand after the turns
        // before. Quaternion products depend on order, so these three lines must stay in the order
        // x, y, z.
        if (c.x) want = want * Quaternion::AngleAxis(0.9f, Vector3::right);
        if (c.y) want = want * Quaternion::AngleAxis(0.9f, Vector3::up);
        if (c.z) want = want * Quaternion::AngleAxis(0.9f, Vector3::forward);
        EXPECT_TRUE(SameRotation(wheel->transform()->rotation(), want));
    }
}

TEST_F(Movers, RoatationTurnsAFixedAnglePerFrameWhateverTheTimeScale) {
    for (bool aboutX : {true, false}) {
        SCOPED_TRACE(aboutX);
        World::Reset();
        GameObject* rotor = Object("Rotor");
        auto* spin = rotor->AddComponent<Roatation>();
        EXPECT_FLOAT_EQ(spin->speed, 0.0f);
        spin->speed = 3.0f;
        spin->X = aboutX;
        // A tenth of normal speed would show up at once if the turn were scaled by time. Ten
        // frames at 3 degrees each must still give 30 degrees, which also means that the very
        // first frame already turns the rotor.
        Time::timeScale = 0.1f;
        Frames(10);
        EXPECT_TRUE(SameRotation(rotor->transform()->rotation(),
                                 Quaternion::AngleAxis(30.0f, aboutX ? Vector3::right : Vector3::up)));
    }
}

TEST_F(Movers, CloudsDriftForwardAndComeBackAtTheFarEdgeInTheSameFrame) {
    struct Case {
        float startZ;
        float yaw;     // 0: facing +z
        float wantZ;   // after one frame of 0.02 s at speed 10
        float wantX;
    };
    // The step is 10 * 0.02 = 0.2 along the cloud's own forward. From 814.93 that reaches exactly
    // 815.13, which already counts as the edge, while 814.5 ends at 814.7 and stays. With a yaw of
    // 90 the step goes into x, so 1 becomes 1.2, and the jump back replaces z alone.
    const Case cases[] = {
        {0.0f, 0.0f, 0.2f, 1.0f},
        {815.0f, 0.0f, -815.13f, 1.0f},     // crosses the edge
        {814.93f, 0.0f, -815.13f, 1.0f},    // lands on it
        {814.5f, 0.0f, 814.7f, 1.0f},
        {900.0f, 90.0f, -815.13f, 1.2f},    // drifting sideways but past the edge: back at once
        {100.0f, 90.0f, 100.0f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startZ);
        World::Reset();
        GameObject* cloud = Object("Cloud");
        cloud->transform()->SetPositionAndRotation({1, 50, c.startZ}, Quaternion::Euler(0, c.yaw, 0));
        // The component sits on an object of its own and moves the cloud it is given, so the sky
        // object's position plays no part in the expected values.
        auto* sky = Object("Sky")->AddComponent<CloudMovement>();
        sky->cloud2 = cloud;  // the first slot left empty
        sky->speed = 10.0f;
        Frames(1);
        const Vector3 p = cloud->transform()->position();
        EXPECT_NEAR(p.x, c.wantX, 1e-3);
        EXPECT_FLOAT_EQ(p.y, 50.0f);
        EXPECT_NEAR(p.z, c.wantZ, 1e-3);
    }
}

// The x position runs up and down as time * speed folded into 0 to 4: at 0.3 s it is 3, at 0.5 s
// the 5 folds back to 3, at 0.8 s the 8 is back at 0, and at 1.0 s the 10 gives 2. The starting x
// of -7 is overwritten, while y and z are kept.
TEST_F(Movers, TheBoatRocksBetweenZeroAndFourInX) {
    GameObject* boat = Object("Boat");
    boat->transform()->SetPosition({-7, 1.5f, 30});
    auto* rock = boat->AddComponent<shipmovement>();
    EXPECT_FLOAT_EQ(rock->speed, 10.0f);
    struct Sample {
        double time;
        float x;
    };
    for (const Sample& s : {Sample{0.1, 1.0f}, {0.3, 3.0f}, {0.4, 4.0f}, {0.5, 3.0f}, {0.8, 0.0f}, {1.0, 2.0f}}) {
        SCOPED_TRACE(s.time);
        // The sample times fall on frame boundaries, so the target is set slightly early to keep
        // clock rounding from deciding which frame is the last. One extra frame would move x by
        // 0.2, far beyond the tolerance.
        RunTo(s.time - 1e-4);
        const Vector3 p = boat->transform()->position();
        EXPECT_NEAR(p.x, s.x, 1e-3);
        EXPECT_FLOAT_EQ(p.y, 1.5f);
        EXPECT_FLOAT_EQ(p.z, 30.0f);
    }
}

TEST_F(Movers, TextureMovingScrollsTheOwnPictureWithGameTime) {
    GameObject* water = Object("Water");
    auto* renderer = water->AddComponent<MeshRenderer>();
    auto* scroll = water->AddComponent<TextureMoving>();
    EXPECT_FLOAT_EQ(scroll->scrollSpeed, 0.5f);
    Time::timeScale = 0.5f;
    // The run lasts one second of game time, which at half speed is two real seconds. A scroll of
    // 0.5 a second therefore gives 0.5, where counting real seconds would have scrolled twice as
    // far.
    RunTo(1.0 - 1e-4);
    EXPECT_EQ(renderer->material.mainTextureOffset, (Vector2{0.5f, 0.0f}));
}

// The expected cell is the number of whole tenths elapsed, modulo the total. Its x offset is
// (column + column shift) / columns. Its y offset is 1 - (row + row shift + 1) / rows, because
// texture offsets count from the bottom while rows count from the top. For cell 2 of the 2 x 2
// sheet, column 0 and row 1 give (0, 0).
TEST_F(Movers, TheSpriteSheetShowsEachCellForATenthOfASecondInALoop) {
    struct Sheet {
        int cols, rows, total, colShift, rowShift;
        // Offsets expected in the middle of each tenth of a second, 0.05, 0.15, ...
        std::vector<Vector2> offsets;
        Vector2 scale;
    };
    // Each list ends with its first offset again, which checks the wrap to the first cell. The row
    // shift is not wrapped: with two rows, row 1 shifted by 1 gives 1 - 3 / 2 = -0.5.
    const Sheet sheets[] = {
        // The defaults: a 4 x 4 sheet, four cells along its top row.
        {4, 4, 4, 0, 0, {{0, 0.75f}, {0.25f, 0.75f}, {0.5f, 0.75f}, {0.75f, 0.75f}, {0, 0.75f}}, {0.25f, 0.25f}},
        // 2 x 2, read left to right, top to bottom.
        {2, 2, 4, 0, 0, {{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}, {0, 0.5f}}, {0.5f, 0.5f}},
        // 4 x 2: the second row starts at the fifth cell.
        {4, 2, 8, 0, 0,
         {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0, 0.5f}},
         {0.25f, 0.5f}},
        // Three cells of a 2 x 2 sheet, shifted one row down.
        {2, 2, 3, 0, 1, {{0, 0}, {0.5f, 0}, {0, -0.5f}, {0, 0}}, {0.5f, 0.5f}},
        // Shifted one column right.
        {4, 4, 2, 1, 0, {{0.25f, 0.75f}, {0.5f, 0.75f}, {0.25f, 0.75f}}, {0.25f, 0.25f}},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(std::to_string(s.cols) + "x" + std::to_string(s.rows) + " of " + std::to_string(s.total));
        World::Reset();
        GameObject* fire = Object("Fire");
        auto* renderer = fire->AddComponent<MeshRenderer>();
        // The animator is on a separate object and reaches the picture through MaterialToAnimate,
        // so that field has to be set before the first frame runs.
        auto* sheet = Object("Animator")->AddComponent<AnimatedMaterial>();
        sheet->MaterialToAnimate = renderer;
        sheet->colCount = s.cols;
        sheet->rowCount = s.rows;
        sheet->totalCells = s.total;
        sheet->colNumber = s.colShift;
        sheet->rowNumber = s.rowShift;
        for (std::size_t i = 0; i < s.offsets.size(); ++i) {
            // Sampling halfway through a tenth keeps the check well away from the moment the cell
            // changes. For i = 4 the time is 0.45 s, so a four-cell sheet is back at cell 0.
            RunTo(0.05 + 0.1 * double(i));
            EXPECT_EQ(renderer->material.mainTextureOffset, s.offsets[i]) << "tenth " << i;
            EXPECT_EQ(renderer->material.mainTextureScale, s.scale);
        }
    }
}

TEST_F(Movers, TheSpriteSheetDefaults) {
    auto* sheet = Object("Animator")->AddComponent<AnimatedMaterial>();
    EXPECT_EQ(sheet->colCount, 4);
    EXPECT_EQ(sheet->rowCount, 4);
    EXPECT_EQ(sheet->rowNumber, 0);
    EXPECT_EQ(sheet->colNumber, 0);
    EXPECT_EQ(sheet->totalCells, 4);
    EXPECT_FLOAT_EQ(sheet->fps, 10.0f);
    // An empty sheet leaves the picture alone.
    GameObject* fire = Object("Fire");
    auto* renderer = fire->AddComponent<MeshRenderer>();
    sheet->MaterialToAnimate = renderer;
    sheet->totalCells = 0;
    // At 10 cells a second, 0.25 s is long enough for two cell changes, so untouched default
    // values show that no frame wrote to the material.
    RunTo(0.25);
    EXPECT_EQ(renderer->material.mainTextureOffset, (Vector2{0, 0}));
    EXPECT_EQ(renderer->material.mainTextureScale, (Vector2{1, 1}));
}

TEST_F(Movers, TheCharacterAnimationFollowsTheStoredLevel) {
    using Params = std::vector<std::pair<std::string, bool>>;
    struct Case {
        int level;  // -1: nothing stored
        Params set;
    };
    const Params run = {{"IDleWalk", false}, {"IDleRun", true}};
    const Params bomb = {{"IDleWalk", false}, {"BombFixing", true}};
    // With nothing stored the result is the same as for level 0. Level 10 sets the walk flag
    // alone, and the levels with an empty list must not set any of the three parameters.
    const Case cases[] = {{-1, run},   {0, run},    {1, bomb},  {3, bomb},  {7, bomb}, {8, bomb},
                          {9, bomb},   {11, bomb},  {10, {{"IDleWalk", true}}},
                          {2, {}},     {4, {}},     {5, {}},    {6, {}},    {12, {}},  {20, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        World::Reset();
        // Stored preferences are cleared separately from the world, so that a level left by an
        // earlier case cannot stand in for the case where nothing is stored.
        PlayerPrefs::DeleteAll();
        if (c.level >= 0) PlayerPrefs::SetInt(PrefsKeys::SelectLevel, c.level);
        GameObject* soldier = Object("Soldier");
        auto* animator = soldier->AddComponent<Animator>();
        soldier->AddComponent<AnimatorControllers>();
        Frames(1);
        Params got;
        // Checking for the parameter first tells a flag that was set to false from one that was
        // not set at all. Reading GetBool alone would make the two look the same.
        for (const char* name : {"IDleWalk", "IDleRun", "BombFixing"})
            if (animator->HasParameter(name)) got.emplace_back(name, animator->GetBool(name));
        // Compare as sets: the order of the calls is not part of the rule.
        std::sort(got.begin(), got.end());
        Params want = c.set;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(Movers, TagActiveShowsItsObjectEachTimeItIsEnabled) {
    GameObject* check = Object("Check", nullptr, false);
    // The holder starts inactive so that Check can be assigned before the component is enabled for
    // the first time.
    GameObject* holder = Object("Holder", nullptr, false);
    holder->AddComponent<TagActive>()->Check = check;
    EXPECT_FALSE(check->activeSelf());
    holder->SetActive(true);
    EXPECT_TRUE(check->activeSelf());
    // Hiding the object again and switching the holder off and on shows that the work is done on
    // every enabling, not just the first.
    check->SetActive(false);
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(check->activeSelf());
}

TEST_F(Movers, ForceOnStartPushesOnceInWorldAndOwnAxes) {
    // Gravity is turned off so that the push is the sole source of velocity. The setting is
    // global, so the test puts it back at its end, and the non-fatal checks in between let it get
    // there.
    Physics::SetGravity({0, 0, 0});
    GameObject* crate = Object("Crate");
    crate->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // own forward is world +x
    auto* body = crate->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* push = crate->AddComponent<ForceOnStart>();
    push->force = {0, 5, 0};
    push->relativeForce = {0, 0, 10};
    Frames(1);
    // Force over one physics step of 0.02 s on 1 kg.
    const Vector3 v = body->velocity();
    // The relative force of 10 along the crate's forward becomes world +x: 10 * 0.02 / 1 = 0.2.
    // The world force of 5 in y gives 0.1 and is not turned with the crate.
    EXPECT_NEAR(v.x, 0.2f, 1e-3);
    EXPECT_NEAR(v.y, 0.1f, 1e-3);
    EXPECT_NEAR(v.z, 0.0f, 1e-3);
    // An unchanged velocity after ten more frames shows that the force was not applied again.
    Frames(10);
    EXPECT_EQ(body->velocity(), v);
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(Movers, ShortLivedObjectsGoAfterTheirTimeInGameTime) {
    struct Case {
        const char* what;
        double lifetime;
    };
    for (const Case& c : {Case{"destroy", 10.0}, Case{"DestroyObject", 5.0}}) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Time::timeScale = 0.5f;
        GameObject* go = Object("Shell");
        if (std::string(c.what) == "destroy") go->AddComponent<destroy>();
        else go->AddComponent<DestroyObject>();
        // The handle turns false once the object is destroyed, which the raw pointer could not
        // show.
        Ref<GameObject> ref = go;
        Frames(1);
        // The lifetime is measured from the end of the first frame, once the component has
        // started. At half speed a frame is 0.01 s of game time, so the checks fall four frames
        // before the deadline and two after it. A lifetime counted in real seconds would be over
        // at half that game time and fail the first check.
        const double started = Now();
        RunTo(started + c.lifetime - 0.04);
        EXPECT_TRUE(ref);
        RunTo(started + c.lifetime + 0.02);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Movers, AShotDeerPlaysItsDeathClipAtTheChosenSpeed) {
    // The deer stays inactive until its clips and the chosen speed are in place, because the
    // component applies the speed when it starts.
    GameObject* deer = Object("Deer", nullptr, false);
    auto* player = deer->AddComponent<Animation>();
    auto died = std::make_shared<AnimationClip>();
    died->length = 2.0f;
    player->AddClip(died, "deer_died");
    auto walk = std::make_shared<AnimationClip>();
    walk->length = 1.0f;
    player->AddClip(walk, "walk");
    auto* remover = deer->AddComponent<DestroyObject>();
    remover->animationSpeed = 0.4f;
    deer->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(player->GetState("deer_died")->speed, 0.4f);
    // The second clip is there to show that the speed goes to the death clip and not to the whole
    // player.
    EXPECT_FLOAT_EQ(player->GetState("walk")->speed, 1.0f);
}

TEST_F(Movers, HitEffectTimeIsNeverNegative) {
    struct Case {
        float given, kept;
    };
    for (const Case& c : {Case{5.0f, 5.0f}, Case{0.0f, 0.0f}, Case{2.5f, 2.5f}, Case{-3.0f, 0.0f}}) {
        SCOPED_TRACE(c.given);
        // An inactive target lets the test change the time before the component wakes. The kept
        // value is read straight after activation, with no frame run, so the clamp has to happen
        // during activation itself.
        GameObject* target = Object("Target", nullptr, false);
        auto* effect = target->AddComponent<HitEffect>();
        EXPECT_FLOAT_EQ(effect->DestroyAfter, 5.0f);
        effect->DestroyAfter = c.given;
        target->SetActive(true);
        EXPECT_FLOAT_EQ(effect->DestroyAfter, c.kept);
    }
}

// Builds a helicopter, a row of enemies and an arrow that is still inactive, so each test can
// change the setup before enabling it. Enemy i stands at (i, 0, -i), so the arrow's end point
// tells which enemy was picked.
class GuidanceArrow : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        heli = Object("Heli");
        heli->transform()->SetPosition({10, 20, 30});
        // Seven enemies are one more than the arrow considers, which lets a test check that the
        // last is ignored.
        for (int i = 0; i < 7; ++i) {
            GameObject* e = Object("Enemy " + std::to_string(i));
            e->transform()->SetPosition({float(i), 0, -float(i)});
            enemies.push_back(e);
        }
        arrowObject = Object("Arrow", nullptr, false);
        arrowObject->AddComponent<ArrowRenderer>();
        guide = arrowObject->AddComponent<pathchanger>();
        guide->heli = heli->transform();
        for (GameObject* e : enemies) guide->Enemy.push_back(e->transform());
        // These offsets are subtracted from the helicopter's position: (10, 20, 30) gives a start
        // point of (8.5, 18, 27).
        guide->MinX = 1.5f;
        guide->MinY = 2;
        guide->minZ = 3;
    }
    ArrowRenderer* Arrow() const { return arrowObject->GetComponent<ArrowRenderer>(); }

    Ref<GameObject> heli, arrowObject;
    // These are plain pointers that do not follow destruction. A test must not use an entry after
    // the frames that remove its object.
    std::vector<GameObject*> enemies;
    pathchanger* guide = nullptr;
};

TEST_F(GuidanceArrow, TheStartSitsOffTheHelicopterFromTheMomentItIsEnabled) {
    arrowObject->SetActive(true);
    // The fixture does not assign the arrow field, so this checks that the component finds the
    // renderer on its own object. No frame has run yet, so the start point below must also be set
    // on enabling.
    EXPECT_EQ(guide->arrow.get(), Arrow());
    EXPECT_EQ(Arrow()->startPoint, (Vector3{8.5f, 18, 27}));
    heli->transform()->SetPosition({0, 40, 0});
    Frames(1);
    EXPECT_EQ(Arrow()->startPoint, (Vector3{-1.5f, 38, -3}));
}

TEST_F(GuidanceArrow, TheEndFollowsTheFirstOfSixEnemiesStillThere) {
    arrowObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{0, 0, 0}));
    // Destroyed ones are skipped, whatever order they go in.
    Object::Destroy(enemies[0]);
    Object::Destroy(enemies[2]);
    // Two frames leave time for the removal to take effect and for the arrow to be updated after
    // it.
    Frames(2);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{1, 0, -1}));
    // Enemy 2 is already gone, so the arrow has to pass over two empty entries in a row and land
    // on enemy 3.
    Object::Destroy(enemies[1]);
    Frames(2);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{3, 0, -3}));
    // It follows the enemy as it moves.
    enemies[3]->transform()->SetPosition({3, 5, 9});
    Frames(1);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{3, 5, 9}));

    Object::Destroy(enemies[3]);
    Object::Destroy(enemies[4]);
    Frames(2);
    enemies[5]->transform()->SetPosition({50, 1, 50});
    // The arrow needs a frame to take up the new place before enemy 5 is destroyed. That place is
    // far from enemy 6 at (6, 0, -6), so a switch to the seventh entry could not go unnoticed.
    Frames(1);
    Object::Destroy(enemies[5]);
    Frames(3);
    // The seventh entry is not looked at: the arrow stays on the last one's final place.
    EXPECT_EQ(Arrow()->endPoint, (Vector3{50, 1, 50}));
    // The start still follows the helicopter.
    heli->transform()->SetPosition({1, 2, 3});
    Frames(1);
    EXPECT_EQ(Arrow()->startPoint, (Vector3{-0.5f, 0, 0}));
}

TEST_F(GuidanceArrow, AShortListOrAMissingHelicopterIsNoTrouble) {
    // Two entries are fewer than the six the arrow looks through, so the search has to stop at the
    // end of the list.
    guide->Enemy.resize(2);
    guide->heli.reset();
    arrowObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{0, 0, 0}));
    Object::Destroy(enemies[0]);
    Frames(2);
    EXPECT_EQ(Arrow()->endPoint, (Vector3{1, 0, -1}));
    // Without a helicopter the start point keeps its initial zero. Treating the missing one as
    // standing at the origin would have given (-1.5, -2, -3).
    EXPECT_EQ(Arrow()->startPoint, (Vector3{0, 0, 0}));
}

}  // namespace actorstest
