// The arena and the rifle range as shipped: they load whole, play for a while without a
// complaint, and their parts are wired to each other.
#include "ArenaFixture.h"

#include "demo/ArenaHud.h"
#include "demo/ArenaRifle.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "kits/bulletcam/AS_BulletHiter.h"
#include "kits/character/AI.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/rifle/DamageManager.h"
#include "kits/rifle/GunHanddle.h"
#include "kits/turret/LaserTurret.h"

namespace arenatest {
namespace {

using namespace engine;

// The parameter is the scene's name; it serves both to load the scene and to check afterwards that
// this scene is still the active one.
class ShippedScene : public ArenaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedScene, LoadsWithEveryReferenceAndPlaysThreeSecondsQuietly) {
    Load(GetParam());
    // Checked once before time runs and once after, so a failure tells a broken reference in the
    // scene from a fault that needs running frames to appear.
    EXPECT_EQ(Complaints(), "") << "while loading";
    Seconds(3.0f);
    EXPECT_EQ(Complaints(), "") << "while playing";
    EXPECT_EQ(SceneManager::GetActiveScene().name, GetParam());
    // Every target can be hit: each has a head and a body zone under its damage manager.
    const auto targets = World::Get().FindObjectsOfType(DamageManager::StaticType());
    EXPECT_GE(targets.size(), 3u);
    for (Component* t : targets) {
        EXPECT_EQ(t->gameObject->GetComponentsInChildren<AS_BulletHiter>().size(), 2u) << t->gameObject->path();
        EXPECT_EQ(static_cast<DamageManager*>(t)->deadbodyModel.size(), 2u) << t->gameObject->path();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene, ::testing::Values("Arena", "RifleRange"));

TEST_F(ArenaTest, TheArenaPlayerCarriesFourWeaponsAndEverySoldierPatrolsARoute) {
    Load("Arena");
    Frames(2);
    auto* weapons = Find<PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    int carried = 0;
    // The count takes in slot 0, while the visibility check below starts at slot 1.
    for (int i = 0; i < int(weapons->weaponOrder.size()); ++i) carried += weapons->Carried(i) ? 1 : 0;
    EXPECT_EQ(carried, 4);
    // The assertion ends the test here on null, since the next line follows the pointer.
    ASSERT_NE(weapons->current(), nullptr);
    EXPECT_EQ(weapons->current()->weaponName, "Rifle");
    // Only the weapon in hand shows in front of the camera.
    for (int i = 1; i < int(weapons->weaponOrder.size()); ++i)
        EXPECT_EQ(weapons->weaponOrder[std::size_t(i)]->activeSelf(), i == weapons->currentWeapon) << i;

    const auto soldiers = World::Get().FindObjectsOfType(AI::StaticType());
    EXPECT_EQ(soldiers.size(), 4u);
    for (Component* c : soldiers) {
        auto* ai = static_cast<AI*>(c);
        // This has to stop the test, because the next line goes through waypointGroup. Two points
        // are the fewest that give a soldier somewhere to walk to and back from.
        ASSERT_TRUE(ai->waypointGroup) << ai->gameObject->path();
        EXPECT_GE(ai->waypointGroup->Points().size(), 2u) << ai->gameObject->path();
        EXPECT_NE(ai->gameObject->GetComponent<NavMeshAgent>(), nullptr);
    }

    auto* turret = Find<LaserTurret>();
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(turret->muzzle);
    // Two positions make the beam one straight segment. The pointer is asserted first because the
    // count is read through it.
    ASSERT_NE(turret->beam.get(), nullptr);
    EXPECT_EQ(turret->beam->positionCount(), 2);
}

TEST_F(ArenaTest, TheTurretSweepsItsBeamAcrossTheYard) {
    Load("Arena");
    Frames(1);
    auto* turret = Find<LaserTurret>();
    ASSERT_NE(turret, nullptr);
    // Only the yaw at the two ends of the three seconds is compared, so a sweep that happened to
    // be back near its start by then would fail.
    const float first = turret->transform->eulerAngles().y;
    Seconds(3.0f);
    const float later = turret->transform->eulerAngles().y;
    // DeltaAngle measures the short way round, so 350 to 15 degrees counts as 25 and not 335; the
    // absolute value accepts a turn in either direction.
    EXPECT_GT(std::abs(Mathf::DeltaAngle(first, later)), 20.0f);
}

TEST_F(ArenaTest, TheRangeRifleIsInHandWithTheViewCamera) {
    Load("RifleRange");
    Frames(1);
    auto* handler = Find<GunHanddle>();
    ASSERT_NE(handler, nullptr);
    // The cast gives null both for no gun at all and for a gun of another class, so the assertion
    // below covers the two cases.
    auto* rifle = dynamic_cast<demo::ArenaRifle*>(handler->CurrentGun());
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->NormalCamera);
    EXPECT_EQ(rifle->NormalCamera.get(), Camera::main());
    // The same 60 degrees that the view shows when the rifle is not scoped.
    EXPECT_FLOAT_EQ(rifle->fovTemp, 60.0f);
    EXPECT_TRUE(rifle->bullet);
}

TEST_F(ArenaTest, ADownedPlayerSeesThePanelAndReloadStartsTheRoundAgain) {
    Load("Arena");
    Frames(2);
    // Kept as a plain pointer so that the player after the restart can be told from this one.
    FPSPlayer* player = FPSPlayer::instance.get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(Part("Hud", "Down")->activeSelf());
    // More than the 100 points a fresh player has, so the label below also proves that the health
    // shown stops at 0 and does not read -50.
    player->ApplyDamage(150.0f);
    Frames(1);
    EXPECT_TRUE(Part("Hud", "Down")->activeSelf());
    EXPECT_FALSE(Part("Hud", "Crosshair")->activeSelf());
    EXPECT_EQ(Part("Hud", "Health/Value")->GetComponent<Text>()->text, "HEALTH 0");

    // With the player down, this control restarts the round; for a standing player it reloads the
    // weapon, as the next test checks.
    Tap("Reload");
    Frames(2);
    ASSERT_TRUE(FPSPlayer::instance);
    // The old player may be gone by now, so its address is only compared and never followed.
    EXPECT_NE(FPSPlayer::instance.get(), player);
    EXPECT_FLOAT_EQ(FPSPlayer::instance->hitPoints, 100.0f);
    EXPECT_FALSE(Part("Hud", "Down")->activeSelf());
}

TEST_F(ArenaTest, ReloadWhileStandingReloadsTheWeaponNotTheRound) {
    Load("Arena");
    Frames(2);
    FPSPlayer* player = FPSPlayer::instance.get();
    WeaponBehavior* rifle = Find<PlayerWeapons>()->current();
    rifle->bulletsLeft = 10;
    Tap("Reload");
    // The same player object shows that the scene was not loaded again.
    EXPECT_EQ(FPSPlayer::instance.get(), player);
    EXPECT_TRUE(rifle->reloading());
    // No extra frame is run after the tap, so the label must have changed by the time Tap returns.
    EXPECT_EQ(Part("Hud", "Weapon/Ammo")->GetComponent<Text>()->text, "RELOADING");
}

TEST_F(ArenaTest, ToggleCameraSwitchesBetweenTheTwoRanges) {
    Load("Arena");
    Frames(1);
    Tap("Toggle Camera");
    // The switch is given one more frame to take effect before the active scene is read.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "RifleRange");
    // This press is handled while the range is active, so the control has to work in both scenes.
    Tap("Toggle Camera");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Arena");
    EXPECT_EQ(Complaints(), "");
}

TEST_F(ArenaTest, TheMouseIsLockedForLookingAndEscapeFreesIt) {
    Load("Arena");
    Frames(1);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
    Input::SetKey(KeyCode::Escape, true);
    Frames(1);
    // The key is let go in a frame of its own, so that it is not still held when the click comes.
    Input::SetKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    // A click in the window takes the mouse back.
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
}

}  // namespace
}  // namespace arenatest
