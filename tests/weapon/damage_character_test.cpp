// The game's own health pool and the volumes that hurt the player: how damage arrives, what a
// death means for each tag, and that a pool dies once.
#include <string>

#include "WeaponFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/services/Analytics.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/DamageCharacter.h"
#include "weapon/damageGiver.h"

namespace weapontest {
namespace {

using namespace engine;

class DamageCharacterTest : public WeaponTest {
protected:
    // The failure panel and its text are wired up for each test, so that a player's death can
    // raise the panel and be seen to do so.
    void SetUp() override {
        WeaponTest::SetUp();
        GameObject* uiObject = Make("UI");
        ui = uiObject->AddComponent<GamePlayUIManager>();
        ui->failedPanel = Make("FailedPanel");
        ui->failedPanel->SetActive(false);
        ui->failedText = UiText("FailedText");
    }

    // A pool on an object with a bar (the fill image's parent is the whole bar), a sound source
    // and clips.
    DamageCharacter* Pool(const std::string& name, const std::string& tag) {
        GameObject* go = Make(name);
        go->tag = tag;
        auto* pool = go->AddComponent<DamageCharacter>();
        // fill and bar are members that describe the latest pool only; a second call in the same
        // test overwrites them.
        fill = UiImage(name + "Fill");
        bar = fill->transform->parent()->gameObject;
        // Starts hidden, so that a visible bar later proves that a hit has shown it.
        bar->SetActive(false);
        pool->HealthBar = fill;
        pool->audioSource = go->AddComponent<AudioSource>();
        pool->hitsound = AudioClip::Create("hit", 0.2f);
        pool->deadSound = AudioClip::Create("dead", 0.5f);
        return pool;
    }

    // How often the failure panel has been raised (one engine event per failure).
    static int Failures() {
        // Counts the whole journal, so a test that expects exactly one failure relies on the
        // journal being empty when it starts.
        int n = 0;
        for (const auto& e : services::AnalyticsJournal::Events())
            if (e.service == "engine" && e.event.rfind("Failed_", 0) == 0) ++n;
        return n;
    }

    GamePlayUIManager* ui = nullptr;
    Image* fill = nullptr;
    GameObject* bar = nullptr;
};

// The contacts are made by calling OnTriggerEnter directly, so no physics step is needed and no
// time passes between them.
TEST_F(DamageCharacterTest, TenContactsOfADefaultVolumeKillADefaultPlayerAndFailOnce) {
    DamageCharacter* player = Pool("Player", "Player");
    Collider* body = player->gameObject->AddComponent<BoxCollider>();
    GameObject* flash = Make("DamageImage");
    flash->SetActive(false);
    auto* volume = Make("Fire")->AddComponent<damageGiver>();
    volume->DamageImage = flash;
    Settle();
    EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    // The volume ignores contacts until this is set.
    GlobalScripts::GameStarted = true;

    // Nine contacts of 10 leave 10 of 100, a fill of 0.1, and the player alive; the tenth, after
    // the loop, kills. The fill is compared with a tolerance because multiples of 0.1 are not
    // exact in floating point.
    for (int i = 1; i <= 9; ++i) {
        volume->OnTriggerEnter(body);
        EXPECT_FLOAT_EQ(player->currentHealth, 100.0f - 10.0f * float(i));
        EXPECT_NEAR(fill->fillAmount(), 1.0f - 0.1f * float(i), 1e-5f);
    }
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(Failures(), 0);
    EXPECT_FALSE(player->PlayerDied);

    volume->OnTriggerEnter(body);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_EQ(Failures(), 1);

    // Further contacts after the death: no second failure, the pool stays at empty.
    for (int i = 0; i < 3; ++i) volume->OnTriggerEnter(body);
    EXPECT_EQ(Failures(), 1);
    // Held at zero: three more contacts must not push the health down to -30.
    EXPECT_FLOAT_EQ(player->currentHealth, 0.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(DamageCharacterTest, TheFlashHidesAfterOneSecondAndNothingHappensBeforeTheGameStarts) {
    DamageCharacter* player = Pool("Player", "Player");
    Collider* body = player->gameObject->AddComponent<BoxCollider>();
    Collider* stranger = Box("Crate", {}, {1, 1, 1})->GetComponent<Collider>();
    GameObject* flash = Make("DamageImage");
    flash->SetActive(false);
    auto* volume = Make("Fire")->AddComponent<damageGiver>();
    volume->DamageImage = flash;
    // A value other than the default of 10, which shows that the volume's own setting is used: 100
    // - 25 = 75.
    volume->DamageHealth = 25;
    Settle();

    volume->OnTriggerEnter(body);  // before the mission runs
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);

    GlobalScripts::GameStarted = true;
    // The game has started by now, so only the collider not being the player's can keep the flash
    // hidden.
    volume->OnTriggerEnter(stranger);  // not the player
    EXPECT_FALSE(flash->activeSelf());

    volume->OnTriggerEnter(body);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FLOAT_EQ(player->currentHealth, 75.0f);
    // The two waits enclose the one-second limit: still visible after about 0.9 s, gone after
    // about 1.1 s. Frames of 0.02 s can overshoot a wait slightly, which the margins absorb.
    GameSeconds(0.9f);
    EXPECT_TRUE(flash->activeSelf());
    GameSeconds(0.2f);
    EXPECT_FALSE(flash->activeSelf());
}

// The flash depends on the Player tag of the object touched, not on it having health to lose.
TEST_F(DamageCharacterTest, APlayerWithoutAPoolStillSeesTheFlash) {
    GameObject* player = Box("Player", {}, {1, 1, 1}, "Player");
    GameObject* flash = Make("DamageImage");
    flash->SetActive(false);
    auto* volume = Make("Fire")->AddComponent<damageGiver>();
    volume->DamageImage = flash;
    Settle();
    GlobalScripts::GameStarted = true;
    volume->OnTriggerEnter(player->GetComponent<Collider>());
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(Failures(), 0);
}

// Which hit reaches which sound and reaction, by tag, name and operation.
struct HitCase {
    // Used as the object's name, which matters here: the Hit reaction is expected for the lion
    // only.
    const char* name;
    const char* tag;
    bool turret;  // "Damage" instead of "ApplyDamage"
    bool hitSound;
    // Expected value of the animator's Hit flag after the blow.
    bool lionTrigger;
};

class DamageHits : public DamageCharacterTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DamageHits, SoundAndReactionFollowTheOperationTagAndName) {
    const HitCase& c = GetParam();
    DamageCharacter* pool = Pool(c.name, c.tag);
    auto* animator = pool->gameObject->AddComponent<Animator>();
    Settle();
    // Sent by name, so the pool's two operations must keep exactly these names. Both take the same
    // 30 from the health; only sound and reaction differ.
    pool->gameObject->SendMessage(c.turret ? "Damage" : "ApplyDamage", 30.0f);
    EXPECT_FLOAT_EQ(pool->currentHealth, 70.0f);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(pool->audioSource->isPlaying(), c.hitSound);
    EXPECT_EQ(animator->GetBool("Hit"), c.lionTrigger);
}

// Jeep and Lion_01 appear once for each operation: ApplyDamage leaves an enemy silent, Damage
// plays the hit sound. As names repeat, they could not serve as gtest suffixes, so the cases go by
// number.
INSTANTIATE_TEST_SUITE_P(Cases, DamageHits,
                         ::testing::Values(HitCase{"Player", "Player", false, true, false},
                                           HitCase{"Jeep", "Enemy", false, false, false},
                                           HitCase{"Jeep", "Enemy", true, true, false},
                                           HitCase{"Lion_01", "Enemy", true, true, true},
                                           HitCase{"Lion_01", "Enemy", false, false, false},
                                           HitCase{"Deer", "Untagged", true, true, false}));

TEST_F(DamageCharacterTest, AnEnemyDiesOnceAndIsReplacedByItsDeathObject) {
    DamageCharacter* jeep = Pool("Jeep", "Enemy");
    GameObject* wreck = Make("Wreck");
    jeep->DeathObject = wreck;
    // Away from the origin, so that the copy's position can be told from that of the original
    // wreck.
    jeep->gameObject->transform()->SetPosition({3, 0, 7});
    Settle();

    // More than the full 100, to show that the health stops at zero instead of going to -50.
    jeep->ApplyDamage(150.0f);
    EXPECT_TRUE(jeep->dead());
    EXPECT_FLOAT_EQ(jeep->currentHealth, 0.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(Failures(), 0);  // only the player's death fails the mission
    // Taken while the jeep still exists. After the next frame the object is destroyed, and the raw
    // jeep pointer must not be used any more.
    Ref<GameObject> jeepObject = jeep->gameObject;
    Frames(1);
    EXPECT_FALSE(jeepObject);
    // The copy is found by the suffix that instantiating adds, which keeps it apart from the
    // original Wreck.
    GameObject* copy = GameObject::Find("Wreck(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 0, 7));
}

TEST_F(DamageCharacterTest, AnEnemyWithoutDeathObjectPlaysItsDeathOnceAndTakesNoMoreDamage) {
    DamageCharacter* deer = Pool("Deer", "Enemy");
    // With no hit sound, whatever plays after the blow must be the death sound.
    deer->hitsound = {};
    Settle();
    deer->ApplyDamage(100.0f);
    EXPECT_TRUE(deer->dead());
    EXPECT_TRUE(deer->audioSource->isPlaying());
    // Silenced by hand, so that a death sound started a second time by either call below would be
    // noticed.
    deer->audioSource->Stop();
    deer->ApplyDamage(40.0f);
    deer->Damage(40.0f);
    EXPECT_FALSE(deer->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(deer->currentHealth, 0.0f);
    EXPECT_FALSE(bar->activeSelf());
}

// The pool has neither a bar nor a sound source nor clips here, so taking damage and dying must
// cope without them.
TEST_F(DamageCharacterTest, WithoutABarHealthStillRunsOut) {
    GameObject* go = Make("Player");
    go->tag = "Player";
    auto* player = go->AddComponent<DamageCharacter>();
    // Set before the first frame, because the current health is filled from it by then; a later
    // change would come too late for this test.
    player->TotalHealth = 40.0f;
    Settle();
    EXPECT_FLOAT_EQ(player->currentHealth, 40.0f);
    player->ApplyDamage(15.0f);
    player->ApplyDamage(15.0f);
    EXPECT_EQ(Failures(), 0);
    // Two hits of 15 leave 10 of 40, and this third one goes past zero. The player's death is
    // reported as a failure even without a bar.
    player->ApplyDamage(15.0f);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_EQ(Failures(), 1);
}

}  // namespace
}  // namespace weapontest
