/*
 * Runs the helper components of the mission scenes on bare objects: the death camera, the
 * cut-scene hand-overs, the stage set-up and the loading spinner. References are filled in by
 * hand, the object is activated or given a frame, and the test then looks at which objects are
 * active, where they stand or what was logged. Where an animation clip would call a method, the
 * test sends the message itself. Timed checks sit just before and just after the expected moment,
 * so both early and late results fail.
 */
#include <cmath>

#include "FlowFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "sniper/DeathAnimCall.h"
#include "sniper/GameStart.h"
#include "sniper/Loading.h"
#include "sniper/cameraOff.h"
#include "sniper/cutScene.h"

using namespace engine;

namespace {

using Helpers = FlowTest;

// The checks hold the delay between 2.18 and 2.22 seconds from each activation. Deactivating the
// sequence must not cancel the first delay, or the player would still be away at 2.22.
TEST_F(Helpers, DeathCameraEnabledTwiceBringsThePlayerBackAfterEachDelay) {
    GameObject* player = Object("Player");
    player->tag = "Player";
    GameObject* deathcam = Object("Death Camera");
    GameObject* sequence = Object("Death Sequence", nullptr, false);
    auto* call = sequence->AddComponent<DeathAnimCall>();
    call->Deathcam = deathcam;

    sequence->SetActive(true);  // t = 0
    EXPECT_EQ(call->player.get(), player);  // found by its tag
    EXPECT_FALSE(player->activeSelf());
    Run(1.0);
    sequence->SetActive(false);
    sequence->SetActive(true);  // t = 1: a second delay runs beside the first
    Run(1.18);
    EXPECT_FALSE(player->activeSelf());
    Run(0.04);  // t = 2.22
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(deathcam->activeSelf());

    // The scene sends the player down again before the second delay is over.
    player->SetActive(false);
    deathcam->SetActive(true);
    // The second delay began at t = 1, so it is due by 1 + 2.22 = 3.22, and it has to bring back a
    // player who has already returned once.
    Run(1.0);  // t = 3.22
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(deathcam->activeSelf());
}

TEST_F(Helpers, DeathCameraDelayIsScaledTime) {
    GameObject* player = Object("Hero");
    GameObject* sequence = Object("Death Sequence", nullptr, false);
    // This player has no tag, so the sequence must use the reference assigned here.
    sequence->AddComponent<DeathAnimCall>()->player = player;
    Time::timeScale = 0.5f;
    sequence->SetActive(true);
    // At half speed 4.3 real seconds are 2.15 of game time, just short of the delay. The next 0.2
    // brings it to 2.25, just past it.
    Run(4.3);
    EXPECT_FALSE(player->activeSelf());
    Run(0.2);
    EXPECT_TRUE(player->activeSelf());
}

TEST_F(Helpers, CutSceneCanvasWaitsForTheEndOfTheFilm) {
    GameObject* heli = Object("Heli");
    GameObject* canvas = Object("Canvas");
    GameObject* film = Object("Film", nullptr, false);
    auto* cut = film->AddComponent<cutScene>();
    cut->Heli = heli;
    cut->canves = canvas;
    film->SetActive(true);
    // Activation hides the canvas at once but leaves the helicopter; the end of the film swaps the
    // two.
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(heli->activeSelf());
    film->SendMessage("CutsceneEnd");  // as the clip's event calls it
    EXPECT_FALSE(heli->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(Helpers, CameraOffHandsOverToTheMainView) {
    GameObject* xanves = Object("Xanves");
    GameObject* image = Object("Image", nullptr, false);
    GameObject* camera = Object("Cut Camera", nullptr, false);
    auto* off = camera->AddComponent<cameraOff>();
    off->Xanves = xanves;
    off->Image = image;
    camera->SetActive(true);
    // Checked before the message is sent, because "Anim" is also how the later line "Animunactive"
    // begins.
    EXPECT_TRUE(Log::Contains("Anim"));
    EXPECT_FALSE(xanves->activeSelf());
    camera->SendMessage("SetMainScene");
    EXPECT_TRUE(Log::Contains("Animunactive"));
    EXPECT_TRUE(image->activeSelf());
    EXPECT_TRUE(xanves->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
}

TEST_F(Helpers, GameStartPlacesTheEnvironmentAtTheSecondPlacementAndSwapsTheCivilians) {
    GameObject* environment = Object("Environment");
    Object("Rock", environment);
    GameObject* first = Object("Spot 0");
    GameObject* second = Object("Spot 1");
    first->transform()->SetPosition({1, 0, 0});
    second->transform()->SetPositionAndRotation({5, 2, -3}, Quaternion::Euler(0, 90, 0));
    GameObject* civilian = Object("Civilian");
    GameObject* civilian1 = Object("Civilian 1", nullptr, false);
    auto* start = Object("Stage")->AddComponent<GameStart>();
    start->environment = environment;
    start->civilian = civilian;
    start->civilian1 = civilian1;
    start->envPositionAry = {first->transform(), second->transform()};
    Frames(1);
    GameObject* copy = nullptr;
    // The placed environment is a copy, found among the scene roots by the start of its name. The
    // template is skipped, since its own name matches too.
    for (GameObject* go : SceneManager::GetActiveScene().roots)
        if (go != environment && go->name.starts_with("Environment")) copy = go;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 2, -3));
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90.0f, 0.01f);
    // The rock came along, so the whole hierarchy was copied and not just the top object.
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_FALSE(civilian->activeSelf());
    EXPECT_TRUE(civilian1->activeSelf());
}

TEST_F(Helpers, GameStartWithoutASecondPlacementSaysSo) {
    auto* start = Object("Stage")->AddComponent<GameStart>();
    start->environment = Object("Environment");
    // A single entry means index 1 does not exist, so the component has to report it instead of
    // reading past the end.
    start->envPositionAry = {Object("Spot 0")->transform()};
    Frames(1);
    EXPECT_TRUE(Log::Contains("GameStart needs an environment and a second placement in the inspector !"));
}

TEST_F(Helpers, TheSpinnerTurnsOneDegreeAFrameClockwise) {
    GameObject* spinner = Object("Spinner");
    spinner->AddComponent<Loading>();
    Frames(30);
    // Clockwise as seen from the front: a negative turn about z, whatever the frame length.
    const Vector3 up = spinner->transform()->rotation() * Vector3::up;
    // A turn by t about z sends up to (-sin t, cos t), so this formula gives t back. At -30
    // degrees up is (0.5, 0.866).
    EXPECT_NEAR(std::atan2(-up.x, up.y) * 180.0 / 3.14159265358979, -30.0, 0.01);
    // With time at a tenth, ten more frames still add ten degrees. A turn tied to game time would
    // reach only about -31.
    Time::timeScale = 0.1f;
    Frames(10);
    const Vector3 up2 = spinner->transform()->rotation() * Vector3::up;
    EXPECT_NEAR(std::atan2(-up2.x, up2.y) * 180.0 / 3.14159265358979, -40.0, 0.01);
}

}  // namespace
