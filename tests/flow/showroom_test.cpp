/*
 * Tests the item showroom: putting an item on show, turning it, buying with coins and changing
 * scene. Items are templates whose mesh sits away from their own origin, and the showroom displays
 * a copy as its child. Positions are therefore judged by the centre of the mesh in the world, and
 * turning by the direction the item faces. Most tests give the showroom a frame to start before
 * they select anything.
 */
#include <cmath>

#include "FlowFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "kits/showroom/ItemsManager.h"
#include "menus/GameManagerUI.h"

using namespace engine;

namespace {

class Showroom : public FlowTest {
protected:
    // The showroom at the origin with its show spot at (0, 1, 5).
    GameManagerUI* MakeShowroom() {
        GameObject* spot = Object("Spot");
        spot->transform()->SetPosition({0, 1, 5});
        auto* ui = Object("Showroom")->AddComponent<GameManagerUI>();
        ui->PosInMainScreen = spot->transform();
        return ui;
    }
    // An item template whose mesh (a cube) sits `offset` away from the item's own origin.
    static GameObject* MakeItem(const char* name, Vector3 offset) {
        GameObject* item = Object(name);
        GameObject* body = Object("Body", item);
        body->transform()->SetLocalPosition(offset);
        body->AddComponent<MeshFilter>()->mesh = "Cube";
        body->AddComponent<MeshRenderer>();
        // ItemMesh is not assigned here, so the component has to find the renderer on the child.
        // Adding it last means there is one to find.
        item->AddComponent<ItemsManager>();
        return item;
    }
    static Vector3 MeshCentre(GameObject* item) {
        Bounds b;
        // A helper that returns a value cannot use ASSERT, so a missing mesh is recorded as a
        // failure and the test goes on.
        EXPECT_TRUE(item->GetComponent<ItemsManager>()->ItemMesh->GetWorldBounds(b));
        return b.center;
    }
    // Degrees the item has turned about the world up axis, -180..180.
    static float Yaw(GameObject* item) {
        // A quarter turn takes forward from (0, 0, 1) to (1, 0, 0), which reads as 90. Past 180
        // the result wraps to negative, so the turns measured here stay below that.
        const Vector3 f = item->transform()->rotation() * Vector3::forward;
        return float(std::atan2(f.x, f.z) * 180.0 / 3.14159265358979);
    }
};

TEST_F(Showroom, TheChosenItemStandsWithItsMeshCentredOnTheSpotAndReplacesTheLastOne) {
    GameManagerUI* ui = MakeShowroom();
    GameObject* first = MakeItem("Rifle", {2, 0, 0});
    GameObject* second = MakeItem("Pistol", {0, 0.5f, 0});
    Frames(1);
    ui->SelectedCharacter(first);
    ASSERT_TRUE(ui->ItemSelected);
    EXPECT_EQ(ui->ItemSelected->transform()->parent(), ui->transform);
    // With the mesh 2 along x from the origin, the item itself must stand at (-2, 1, 5).
    EXPECT_EQ(MeshCentre(ui->ItemSelected.get()), Vector3(0, 1, 5));

    ui->SelectedCharacter(second);
    // The frame gives the removal of the first copy time to take effect before the children are
    // counted.
    Frames(1);
    ASSERT_EQ(ui->transform->childCount(), 1);
    EXPECT_EQ(ui->transform->GetChild(0)->gameObject, ui->ItemSelected.get());
    EXPECT_EQ(MeshCentre(ui->ItemSelected.get()), Vector3(0, 1, 5));
    // The templates stay as they were.
    EXPECT_EQ(first->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(Showroom, AtStartUpTheFirstChildGoesOnShow) {
    GameManagerUI* ui = MakeShowroom();
    GameObject* item = MakeItem("Rifle", {1, 0, 0});
    // Parented before the first frame, so the item is already there when the showroom starts.
    item->transform()->SetParent(ui->transform, false);
    Frames(2);
    ASSERT_EQ(ui->transform->childCount(), 1);
    ASSERT_TRUE(ui->ItemSelected);
    EXPECT_EQ(MeshCentre(ui->ItemSelected.get()), Vector3(0, 1, 5));
}

TEST_F(Showroom, TheTurntableTurnsTenTimesItsSpeedInDegreesPerSecondAboutTheMeshCentre) {
    GameManagerUI* ui = MakeShowroom();
    GameObject* item = MakeItem("Rifle", {2, 0, 0});
    Frames(1);
    ui->SelectedCharacter(item);
    GameObject* shown = ui->ItemSelected.get();
    Frames(25);  // off: it stands still
    EXPECT_NEAR(Yaw(shown), 0.0f, 0.001f);

    ui->TurnTable = true;
    ui->Speed = 10.0f;
    // Speed 10 gives 100 degrees a second, or 2 degrees in each of these 50 frames.
    Frames(50);  // one second
    EXPECT_NEAR(Yaw(shown), 100.0f, 0.05f);
    // Turning about the item's own origin would have swung the offset mesh off the spot.
    EXPECT_EQ(MeshCentre(shown), Vector3(0, 1, 5));

    Time::timeScale = 0.5f;  // game time: half as far
    Frames(50);
    EXPECT_NEAR(Yaw(shown), 150.0f, 0.05f);
}

TEST_F(Showroom, PurchasesSpendOnlyCoinsThereAreAndResetGivesThemBack) {
    struct Step {
        int amount;  // 0: reset
        int coins, spent;
    };
    const Step steps[] = {
        {600, 500, 0},  // more than there is: nothing
        {200, 300, 200}, {300, 0, 500},  // down to exactly nothing
        {1, 0, 500},
        {0, 500, 0},
    };
    GameManagerUI* ui = MakeShowroom();
    ui->Coins = 500;
    // The steps build on each other: 500 coins less 200 leaves 300, and spending those 300 leaves
    // 0 with 500 spent, which the reset returns.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.amount);
        if (s.amount == 0)
            ui->gameObject->SendMessage("ResetPurshase");
        else
            ui->gameObject->SendMessage("Purchase", Variant(s.amount));
        EXPECT_EQ(ui->Coins, s.coins);
        EXPECT_EQ(ui->CoinsSpent, s.spent);
    }
}

TEST_F(Showroom, ChildrenHidesAndShowsTheFirstChildAndScenesCanBeChanged) {
    GameManagerUI* ui = MakeShowroom();
    GameObject* child = Object("Shown", ui->gameObject);
    // The argument is not a child index: 0 hides the first child and 2 shows that same child
    // again.
    ui->Children(0);
    EXPECT_FALSE(child->activeSelf());
    ui->Children(2);
    EXPECT_TRUE(child->activeSelf());

    WriteSmallScene("Garage");
    Write("scenes/build.json", R"({"scenes": ["Garage"]})");
    ui->ChangeToScene("Garage");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Garage");
}

}  // namespace
