// Every character of the character select plays the shipped Sea missions: the scene lists one
// player per character, all played by the one rig, which wears the chosen one's colours; every
// reference into the rig (camera, look pad, zoom button, the level manager's player, mission
// 3's canvas, mission 5's look pad) works whichever of them plays.
#include "GamePlayFixture.h"

#include <string>
#include <tuple>
#include <vector>

#include "actors/planDestory.h"
#include "core/GameManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "kits/character/AI.h"
#include "kits/character/FPSPlayer.h"
#include "menus/PlayerSelection.h"
#include "sniper/GameController.h"
#include "sniper/LevelManger.h"
#include "sniper/PlayerOutfit.h"

namespace gameplaytest {
namespace {

using namespace engine;

bool Under(const Ref<GameObject>& go, const GameObject* root) {
    return go && root && go->transform()->IsChildOf(root->transform());
}

class EveryCharacter : public GamePlayTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryCharacter, PlaysTheMissionInTheRigWearingItsColours) {
    const auto [character, mission] = GetParam();
    GameManager::Instance()->CurrentPlayer = character;
    Load(mission);
    Frames(2);
    EXPECT_EQ(Complaints(), "");

    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->currentPlayer, character - 1);
    const Player_Attributes& chosen = gc->Players[std::size_t(character - 1)];
    GameObject* body = gc->PlayerMain;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body, chosen.PlayerObject.get());
    EXPECT_TRUE(body->activeInHierarchy());
    ASSERT_TRUE(FPSPlayer::instance);
    EXPECT_EQ(FPSPlayer::instance->gameObject, body);
    ASSERT_TRUE(chosen.PlayerControls);
    EXPECT_EQ(chosen.PlayerControls->alpha, 1.0f);
    EXPECT_TRUE(chosen.PlayerControls->interactable && chosen.PlayerControls->blocksRaycasts);

    // The arms in the chosen character's colours.
    auto* outfit = body->GetComponent<PlayerOutfit>();
    ASSERT_NE(outfit, nullptr);
    EXPECT_EQ(outfit->current, character - 1);
    ASSERT_GT(int(outfit->Outfits.size()), character - 1);
    ASSERT_FALSE(outfit->Sleeves.empty());
    ASSERT_FALSE(outfit->Gloves.empty());
    for (const Ref<MeshRenderer>& r : outfit->Sleeves) {
        ASSERT_TRUE(r);
        EXPECT_TRUE(Under(r->gameObject, body));
        EXPECT_EQ(r->material.color, outfit->Outfits[std::size_t(character - 1)].Sleeve);
    }
    for (const Ref<MeshRenderer>& r : outfit->Gloves) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->material.color, outfit->Outfits[std::size_t(character - 1)].Glove);
    }

    // What the scene points at in the rig belongs to the character in play.
    const GameObject* controls = chosen.PlayerControls->gameObject;
    EXPECT_TRUE(Under(gc->mainCamera, body));
    EXPECT_TRUE(Under(gc->Trackpad, controls));
    EXPECT_TRUE(Under(gc->zoom_btn, controls));
    auto* lm = Find<LevelManger>();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->FPSMain.get(), body);
    EXPECT_TRUE(Under(lm->handbtn, controls));
    EXPECT_TRUE(Under(lm->gunChangeBtn, controls));

    for (int i = 0; i < 60 * 20 && !(gc->Okay && gc->Okay->interactable); ++i) Frames(1);
    ASSERT_TRUE(gc->Okay && gc->Okay->interactable);
    gc->OkayBtn();
    Frames(1);
    if (mission == 3) {
        // The deck guard comes for the player in play, and the cut-scene would hide its HUD.
        ASSERT_TRUE(gc->level_3Enemy);
        EXPECT_TRUE(gc->level_3Enemy->GetComponent<AI>()->huntPlayer);
        auto* charge = Find<planDestory>();
        ASSERT_NE(charge, nullptr);
        ASSERT_TRUE(charge->canves);
        EXPECT_TRUE(controls->transform()->IsChildOf(charge->canves->transform()));
        EXPECT_TRUE(Under(charge->mainCamera, body));
    }
    if (mission == 5) {
        // The gate camera's watch: the look pad of the player in play goes away.
        ASSERT_TRUE(gc->Trackpad);
        EXPECT_FALSE(gc->Trackpad->activeSelf());
    }
    Seconds(3.0f);
    EXPECT_EQ(Complaints(), "");
    EXPECT_TRUE(body->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Sea, EveryCharacter,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(1, 3, 5)));

// The character select and the mission scene list the same characters, in the same order, and
// the rig's arms wear the uniform (sleeves) and accent (gloves) of the model on show.
TEST_F(GamePlayTest, TheRigDressesAsTheCharacterSelectShowsEachCharacter) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("PlayerSelection")) << Complaints();
    Frames(1);
    auto* sel = Find<PlayerSelection>();
    ASSERT_NE(sel, nullptr);
    struct Look {
        std::string name;
        Color uniform, accent;
    };
    std::vector<Look> shown;
    for (const PlayerAttributes& p : sel->Players) {
        ASSERT_TRUE(p.PlayerObject) << p.Name;
        const Transform* torso = p.PlayerObject->transform()->Find("Torso");
        const Transform* vest = p.PlayerObject->transform()->Find("Vest");
        ASSERT_TRUE(torso && vest) << p.Name;
        shown.push_back({p.Name, torso->gameObject->GetComponent<MeshRenderer>()->material.color,
                         vest->gameObject->GetComponent<MeshRenderer>()->material.color});
    }
    ASSERT_EQ(shown.size(), 3u);

    Load(1);  // the selection is gone from here on
    Frames(2);
    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->Players.size(), shown.size());
    auto* outfit = gc->PlayerMain ? gc->PlayerMain->GetComponent<PlayerOutfit>() : nullptr;
    ASSERT_NE(outfit, nullptr);
    ASSERT_EQ(outfit->Outfits.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(outfit->Outfits[i].Name);
        EXPECT_EQ(outfit->Outfits[i].Name, shown[i].name);
        EXPECT_EQ(outfit->Outfits[i].Sleeve, shown[i].uniform);
        EXPECT_EQ(outfit->Outfits[i].Glove, shown[i].accent);
    }
}

}  // namespace
}  // namespace gameplaytest
