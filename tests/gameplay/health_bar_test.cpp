// The player's health bar in the shipped rig: at 1280x720 it sits clear of every on-screen
// control and of the mission's own read-outs, in every Sea mission's control layout, and the
// edge glow under it takes no touch.
#include "GamePlayFixture.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/character/FPSPlayer.h"
#include "weapon/PlayerHealthHud.h"

namespace gameplaytest {
namespace {

using namespace engine;

Rect ScreenRectOf(const GameObject* go) {
    const auto* rt = dynamic_cast<const RectTransform*>(go->transform());
    return rt ? rt->ScreenRect() : Rect();
}

class EveryLayout : public GamePlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLayout, TheHealthBarOverlapsNoControlAndNoReadOut) {
    Load(GetParam());
    Frames(2);
    auto* hud = Find<PlayerHealthHud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->gameObject->activeInHierarchy());
    const Rect bar = ScreenRectOf(hud->gameObject);
    ASSERT_GT(bar.width, 100.0f);

    GameObject* controls = GameObject::Find("SniperRig/Hud/Controls");
    ASSERT_NE(controls, nullptr);
    int checked = 0;
    for (Graphic* g : controls->GetComponentsInChildren<Graphic>()) {
        if (!g->gameObject->activeInHierarchy()) continue;
        ++checked;
        EXPECT_FALSE(bar.Overlaps(ScreenRectOf(g->gameObject))) << g->gameObject->path();
    }
    EXPECT_GT(checked, 5);
    // The mission's own read-outs, the last seconds' warning (hidden until then) among them.
    GameObject* missionUi = GameObject::Find("Mission UI");
    ASSERT_NE(missionUi, nullptr);
    for (const char* readOut : {"Instruction Bar", "Timer", "Pause Button", "Help Button", "Countdown"}) {
        const Transform* t = missionUi->transform()->Find(readOut);
        ASSERT_NE(t, nullptr) << readOut;
        EXPECT_FALSE(bar.Overlaps(ScreenRectOf(t->gameObject))) << readOut;
    }

    // The glow covers the screen but lets every touch through to the controls.
    ASSERT_TRUE(hud->hitFlash);
    EXPECT_FALSE(hud->hitFlash->raycastTarget);
    EXPECT_EQ(hud->hitFlash->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sea, EveryLayout, ::testing::Range(1, 11));

// Wired to the rig's own player: a hit on it shows at once.
TEST_F(GamePlayTest, TheRigsHealthBarReadsItsPlayer) {
    Load(2);
    Frames(2);
    auto* hud = Find<PlayerHealthHud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(FPSPlayer::instance);
    EXPECT_EQ(hud->player.get(), FPSPlayer::instance.get());
    ASSERT_TRUE(hud->valueText && hud->fill);
    EXPECT_EQ(hud->valueText->text, "100");
    FPSPlayer::instance->ApplyDamage(30.0f);
    Frames(1);
    EXPECT_EQ(hud->valueText->text, "70");
    EXPECT_FLOAT_EQ(hud->fill->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(hud->hitFlash->color.a, hud->flashAlpha);
}

}  // namespace
}  // namespace gameplaytest
