// The ship keeps the player aboard: every edge he can reach on the deck and on the bridge
// house holds him, walking or at the top of a jump, and whatever goes overboard stops on the
// water instead of falling for ever.
#include "GamePlayFixture.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "kits/character/FPSPlayer.h"

namespace gameplaytest {
namespace {

using namespace engine;

// The ship lies at (150, 0, 22); the cases below are given relative to it.
const Vector3 kShip{150.0f, 0.0f, 22.0f};

struct Edge {
    const char* name;
    Vector3 start;    // a step inside the edge, standing
    Vector3 outward;  // towards the edge
};

const Edge kEdges[] = {
    {"port side", {-7.5f, 7.15f, 0.0f}, {-1, 0, 0}},
    {"starboard side beside the bridge", {7.9f, 7.15f, -30.0f}, {1, 0, 0}},
    {"stern", {3.0f, 7.15f, -53.5f}, {0, 0, -1}},
    {"port side of the bow", {-3.0f, 7.15f, 57.0f}, {-1, 0, 1}},
    {"starboard side of the bow", {3.0f, 7.15f, 57.0f}, {1, 0, 1}},
    {"point of the bow", {0.0f, 7.15f, 61.5f}, {0, 0, 1}},
    {"port end of the bridge wing", {-8.3f, 15.4f, -23.5f}, {-1, 0, 0}},
    {"front of the bridge wing", {-8.0f, 15.4f, -23.2f}, {0, 0, 1}},
    {"front of the bridge house", {0.0f, 15.4f, -23.2f}, {0, 0, 1}},
    {"starboard side of the bridge roof", {6.3f, 15.15f, -30.0f}, {1, 0, 0}},
    {"back of the bridge roof", {6.0f, 15.15f, -37.2f}, {0, 0, -1}},
};

class ShipTest : public GamePlayTest {
protected:
    // Mission 7 keeps the ship and plays on its deck; the briefing is left waiting (the game
    // paused), and the controller is moved by hand at full speed.
    void SetUp() override {
        GamePlayTest::SetUp();
        Load(7);
        Frames(2);
        player = Named("Player");
        ASSERT_NE(player, nullptr);
        controller = player->GetComponent<CharacterController>();
        ASSERT_NE(controller, nullptr);
    }

    // Walks (at 4 units a second, falling at 10) along `direction` for `seconds`.
    void Walk(Vector3 direction, float seconds) {
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            controller->Move(direction.normalized() * (4.0f * dt) + Vector3::down * (10.0f * dt));
            Frames(1);
        }
    }

    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(ShipTest, EveryEdgeHoldsThePlayerWalkingAndJumping) {
    for (const Edge& edge : kEdges) {
        SCOPED_TRACE(edge.name);
        player->transform()->SetPosition(kShip + edge.start);
        Walk(Vector3::down, 0.5f);
        const float floor = player->transform()->position().y;
        Walk(edge.outward, 2.0f);
        EXPECT_NEAR(player->transform()->position().y, floor, 0.05f) << "walked off";
        // From the top of a jump (higher than the kit's jump reaches) against the rail.
        controller->Move(Vector3::up * 0.6f);
        Walk(edge.outward, 1.5f);
        EXPECT_NEAR(player->transform()->position().y, floor, 0.05f) << "jumped off";
    }
}

TEST_F(ShipTest, TheSeaStopsAFallOverboard) {
    // Off the port side, over open water.
    player->transform()->SetPosition(kShip + Vector3{-20.0f, 12.0f, 0.0f});
    Walk(Vector3::down, 4.0f);
    // Standing on the water: the capsule's origin 0.9 over the surface at y = 0.
    EXPECT_NEAR(player->transform()->position().y, 0.9f, 0.05f);
    EXPECT_TRUE(controller->isGrounded());
}

}  // namespace
}  // namespace gameplaytest
