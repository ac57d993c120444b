// The player's health on screen: the bar's fill, colour and number follow the hit points, a
// hit lights the edge glow, which fades in real time (slow motion or not) and is gone after
// its time; a player who is down reads 0 and stays there.
#include <string>

#include "WeaponFixture.h"
#include "engine/loop/Time.h"
#include "engine/physics/CharacterController.h"
#include "kits/character/FPSPlayer.h"
#include "weapon/PlayerHealthHud.h"

namespace weapontest {
namespace {

using namespace engine;

class HealthHud : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        GameObject* body = Make("Player");
        body->tag = "Player";
        body->AddComponent<CharacterController>();
        player = body->AddComponent<FPSPlayer>();
        hud = Make("Health")->AddComponent<PlayerHealthHud>();
        hud->player = player;
        fill = UiImage("Fill");
        fill->imageType = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        value = UiText("Value");
        flash = UiImage("Hit Flash");
        flash->color = Color(0.9f, 0.1f, 0.1f, 0.0f);
        hud->fill = fill;
        hud->valueText = value;
        hud->hitFlash = flash;
        Settle();
    }

    FPSPlayer* player = nullptr;
    PlayerHealthHud* hud = nullptr;
    Image* fill = nullptr;
    Text* value = nullptr;
    Image* flash = nullptr;
};

void ExpectColor(Color found, Color want) {
    EXPECT_NEAR(found.r, want.r, 1e-4f);
    EXPECT_NEAR(found.g, want.g, 1e-4f);
    EXPECT_NEAR(found.b, want.b, 1e-4f);
}

TEST_F(HealthHud, FullHealthReadsAFullGreenBarAndNoGlow) {
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(value->text, "100");
    ExpectColor(fill->color, hud->healthyColor);
    EXPECT_EQ(flash->color.a, 0.0f);
}

TEST_F(HealthHud, TheBarRunsFromGreenThroughYellowToRedWithTheNumberRoundedUp) {
    const Color healthy = hud->healthyColor, wounded = hud->woundedColor, critical = hud->criticalColor;
    struct Case {
        float hitPoints;
        float fill;
        const char* text;
        Color color;
    };
    const Case cases[] = {
        {100.0f, 1.0f, "100", healthy},
        {75.0f, 0.75f, "75", Color::Lerp(wounded, healthy, 0.5f)},
        {50.0f, 0.5f, "50", wounded},
        {25.0f, 0.25f, "25", Color::Lerp(critical, wounded, 0.5f)},
        {0.4f, 0.004f, "1", Color::Lerp(critical, wounded, 0.008f)},
        {0.0f, 0.0f, "0", critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        player->hitPoints = c.hitPoints;
        Frames(1);
        EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-5f);
        EXPECT_EQ(value->text, c.text);
        ExpectColor(fill->color, c.color);
    }
}

TEST_F(HealthHud, AHitLightsTheGlowWhichFadesInRealTimeEvenInSlowMotion) {
    // The bullet camera's slow motion: game time crawls, the glow must not.
    Time::timeScale = 0.01f;
    player->ApplyDamage(30.0f);
    Frames(1, 0.025);
    EXPECT_EQ(value->text, "70");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(flash->color.a, hud->flashAlpha) << "the glow shows in the frame of the hit";
    EXPECT_FLOAT_EQ(flash->color.r, 0.9f) << "only the alpha is driven";

    // Half its time later (real time), half its strength; after its time, gone.
    Frames(9, 0.025);
    EXPECT_NEAR(flash->color.a, hud->flashAlpha * 0.5f, 1e-4f);
    Frames(9, 0.025);
    EXPECT_NEAR(flash->color.a, 0.0f, 1e-5f);
    Frames(20, 0.025);
    EXPECT_EQ(flash->color.a, 0.0f) << "the glow does not linger";

    // Another hit lights it again at full strength.
    player->ApplyDamage(5.0f);
    Frames(1, 0.025);
    EXPECT_FLOAT_EQ(flash->color.a, hud->flashAlpha);
    EXPECT_EQ(value->text, "65");
    Time::timeScale = 1.0f;
}

TEST_F(HealthHud, HealingRaisesTheBarWithoutAGlow) {
    player->hitPoints = 40.0f;
    Frames(1);
    Frames(30);  // any glow of the drop is gone
    player->hitPoints += 50.0f;  // a health kit
    Frames(1);
    EXPECT_EQ(value->text, "90");
    EXPECT_EQ(flash->color.a, 0.0f);
}

TEST_F(HealthHud, APlayerWhoIsDownReadsZeroAndStaysThere) {
    // Killed outright: the kit stops at 0 and later hits change nothing.
    player->ApplyDamage(150.0f);
    Frames(1);
    EXPECT_TRUE(player->dead());
    EXPECT_EQ(value->text, "0");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    ExpectColor(fill->color, hud->criticalColor);
    player->ApplyDamage(10.0f);
    Frames(60);
    EXPECT_EQ(value->text, "0");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(flash->color.a, 0.0f) << "no new hit at 0";

    // Ended by the mission before the kit's 0 (the Sea missions stop a player under 5).
    World::Reset();
    SetUp();
    player->ApplyDamage(96.0f);
    player->gameObject->SendMessage("Die");
    Frames(1);
    EXPECT_EQ(player->hitPoints, 4.0f);
    EXPECT_EQ(value->text, "0");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(HealthHud, AnotherHealthPoolShowsTheSameWay) {
    float pool = 200.0f;
    hud->SetSource([&pool] { return pool; }, 200.0f);
    Frames(1);
    EXPECT_EQ(value->text, "200");
    EXPECT_EQ(flash->color.a, 0.0f) << "taking up a new pool is no hit";
    pool = 50.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_EQ(value->text, "50");
    EXPECT_FLOAT_EQ(flash->color.a, hud->flashAlpha);

    // A maximum set on the HUD wins over the source's.
    hud->maxHealth = 100.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);

    // Without a player or a source nothing is read and nothing breaks.
    hud->SetSource({}, 0.0f);
    hud->player = {};
    Object::DestroyImmediate(player->gameObject);
    Frames(2);
    EXPECT_EQ(value->text, "50");
}

}  // namespace
}  // namespace weapontest
