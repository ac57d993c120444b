// The rifle's bolt and reload cycle and its ammunition.
#include "WeaponFixture.h"

namespace weapontest {
namespace {

using namespace engine;

// A rifle that has settled and may fire at once. The tests read its cycle from gunState: 0 is
// ready, 1 cooling down after a shot, 2 working the bolt, 3 a reload asked for and 4 reloading.
// AmmoIn counts the round in the chamber, Clip the magazine and AmmoPack the reserve.
class RifleCycleTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        rig = MakeRig(false);
        rig.gun->Bullets = {};  // the cycle does not need bullets in the air
        Settle();
        PastFireRate(*rig.gun);
    }
    // A shot happened when the rifle recorded a new shot time.
    bool TryShot() {
        // Comparing times works only if the clock has moved since the last shot; a second shot at
        // the very same time would count as none.
        const float before = rig.gun->timefire;
        rig.gun->Shoot();
        return rig.gun->timefire != before;
    }
    // Frames until the rifle is back in state 0 (false if it never gets there).
    bool UntilReady(int maxFrames = 500) {
        // The state is looked at before a frame is run, so a rifle already in state 0 returns at
        // once. Callers must first see it leave that state, or they would wait for nothing.
        for (int i = 0; i < maxFrames; ++i) {
            if (rig.gun->gunState == 0) return true;
            Frames(1);
        }
        return rig.gun->gunState == 0;
    }
    Rig rig;
};

// The trigger is pulled every frame and Shoot ignores the pulls that come too early. The count is
// the 30 rounds of the magazine plus the one already in the chamber.
TEST_F(RifleCycleTest, AFreshRifleFiresThirtyOneShotsBeforeItsFirstReload) {
    int shots = 0;
    bool reloading = false;
    // The limit on frames ends the loop if the rifle never reloads; the ASSERT after it then
    // fails.
    for (int frame = 0; frame < 5000 && !reloading; ++frame) {
        if (TryShot()) ++shots;
        Frames(1);
        reloading = rig.gun->gunState == 4;
    }
    ASSERT_TRUE(reloading);
    EXPECT_EQ(shots, 31);
    EXPECT_EQ(rig.gun->Clip, 0);
    EXPECT_EQ(rig.gun->AmmoIn, 0);
    EXPECT_FALSE(TryShot()) << "no shot while reloading";

    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(rig.gun->Clip, 30);
    EXPECT_EQ(rig.gun->AmmoPack, 90) << "an infinite rifle does not draw on its reserve";
    // The chamber is empty after a reload, so the bolt is worked before the next shot.
    Frames(1);
    EXPECT_EQ(rig.gun->gunState, 2);
}

TEST_F(RifleCycleTest, ABoltActionShotCoolsDownWorksTheBoltAndChambersTheNext) {
    ASSERT_TRUE(TryShot());
    EXPECT_EQ(rig.gun->gunState, 1);
    EXPECT_EQ(rig.gun->AmmoIn, 0);
    // The shot uses the chambered round, so the magazine is still full until the bolt moves.
    EXPECT_EQ(rig.gun->Clip, 30);

    // The waits straddle the end of the cooldown: 0.1 s short of it, then 0.12 s more, which is
    // 0.02 s past.
    GameSeconds(rig.gun->CooldownTime - 0.1f);
    EXPECT_EQ(rig.gun->gunState, 1) << "still cooling down";
    GameSeconds(0.12f);
    // Cooldown over, the bolt starts in the same or the next frame and takes a round.
    Frames(1);
    EXPECT_EQ(rig.gun->gunState, 2);
    EXPECT_EQ(rig.gun->Clip, 29);
    EXPECT_TRUE(rig.anim->IsPlaying("Bolt"));

    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(rig.gun->AmmoIn, 1);
    // UntilReady stops in the first frame in which the rifle is ready, so this shows that the bolt
    // had run at least nine tenths of its animation by then.
    EXPECT_GE((*rig.anim)["Bolt"]->normalizedTime(), 0.9f);
}

// A reload moves up to 30 rounds from the reserve: a pack of 50 gives a magazine of 30 and leaves
// 20, while a pack of 20 gives 20 and leaves 0. An infinite rifle fills up and its pack stays as
// it was.
struct ReloadCase {
    const char* name;
    bool infinite;
    int pack;
    int clipAfter;
    int packAfter;
};

class RifleReloadTest : public RifleCycleTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(RifleReloadTest, RefillsTheMagazineFromTheReserve) {
    const ReloadCase& c = GetParam();
    rig.gun->InfinityAmmo = c.infinite;
    rig.gun->AmmoPack = c.pack;
    // These seven rounds must not return to the reserve: a pack of 50 ends at 20, not at 27.
    rig.gun->Clip = 7;
    rig.gun->Reload();
    EXPECT_EQ(rig.gun->gunState, 3);
    EXPECT_EQ(rig.gun->Clip, 0) << "the rounds left are thrown away";
    EXPECT_EQ(rig.gun->AmmoIn, 0);
    // Reload only asks; the next frame begins the reload itself.
    Frames(1);
    EXPECT_EQ(rig.gun->gunState, 4);
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(rig.gun->Clip, c.clipAfter);
    EXPECT_EQ(rig.gun->AmmoPack, c.packAfter);
}

INSTANTIATE_TEST_SUITE_P(Reserves, RifleReloadTest,
                         ::testing::Values(ReloadCase{"Infinite", true, 90, 30, 90},
                                           ReloadCase{"ShortReserve", false, 20, 20, 0},
                                           ReloadCase{"FullReserve", false, 50, 30, 20},
                                           ReloadCase{"ExactlyOneMagazine", false, 30, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing to load, the request falls back to ready, and the empty magazine then raises it
// again, one change per frame.
TEST_F(RifleCycleTest, AnEmptyRifleWithoutReserveAlternatesBetweenRequestAndReadyAndCannotFire) {
    rig.gun->InfinityAmmo = false;
    rig.gun->AmmoPack = 0;
    rig.gun->Reload();
    std::vector<int> states;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        states.push_back(rig.gun->gunState);
    }
    for (std::size_t i = 1; i < states.size(); ++i) EXPECT_NE(states[i], states[i - 1]) << "frame " << i;
    for (int s : states) EXPECT_TRUE(s == 0 || s == 3);
    // One attempt per frame over four frames meets the rifle both in the ready state and in the
    // request state.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(TryShot());
        Frames(1);
    }
    EXPECT_EQ(rig.gun->Clip, 0);
    EXPECT_EQ(rig.gun->AmmoIn, 0);
}

TEST_F(RifleCycleTest, ShotsOutsideStateZeroOrWithinTheFireRateDoNothing) {
    // The chamber is loaded and the fire rate has passed, so the state alone refuses these shots.
    for (int state : {1, 2, 3, 4}) {
        rig.gun->gunState = state;
        const std::size_t sounds = rig.audio->oneShotCount();
        EXPECT_FALSE(TryShot()) << "state " << state;
        EXPECT_EQ(rig.gun->gunState, state);
        EXPECT_EQ(rig.gun->AmmoIn, 1);
        EXPECT_EQ(rig.audio->oneShotCount(), sounds);
    }
    rig.gun->gunState = 0;
    ASSERT_TRUE(TryShot());
    // Put the rifle straight back to ready: only the fire rate holds the next shot back.
    rig.gun->gunState = 0;
    // The shot emptied the chamber. Without this round the rifle would work its bolt during the
    // wait and leave state 0, and the state would then block the shot.
    rig.gun->AmmoIn = 1;
    const std::size_t sounds = rig.audio->oneShotCount();
    // Ends 0.05 s before the fire rate allows a shot; the 0.1 s further down carries it 0.05 s
    // past.
    GameSeconds(rig.gun->FireRate - 0.05f);
    EXPECT_FALSE(TryShot());
    EXPECT_EQ(rig.gun->AmmoIn, 1);
    EXPECT_EQ(rig.audio->oneShotCount(), sounds);
    GameSeconds(0.1f);
    EXPECT_TRUE(TryShot());

    // State, chamber and fire rate are all made ready again below, which leaves Active as the only
    // thing that can stop the shot.
    rig.gun->Active = false;
    rig.gun->gunState = 0;
    rig.gun->AmmoIn = 1;
    PastFireRate(*rig.gun);
    EXPECT_FALSE(TryShot()) << "a rifle that is not in hand";
}

// No frame runs here, so what changes is the work of Shoot alone. An empty magazine turns the pull
// into a reload request; with five rounds left nothing changes, since working the bolt is left to
// the frame update.
TEST_F(RifleCycleTest, AShotWithAnEmptyChamberFiresNothingButAsksForAReloadWhenTheMagazineIsEmpty) {
    rig.gun->AmmoIn = 0;
    rig.gun->Clip = 0;
    const std::size_t sounds = rig.audio->oneShotCount();
    rig.gun->Shoot();
    EXPECT_EQ(rig.gun->gunState, 3);
    EXPECT_EQ(rig.audio->oneShotCount(), sounds);

    rig.gun->gunState = 0;
    rig.gun->Clip = 5;
    rig.gun->Shoot();
    EXPECT_EQ(rig.gun->gunState, 0);
    EXPECT_EQ(rig.gun->Clip, 5);
}

TEST_F(RifleCycleTest, SemiAutomaticChambersAtOnceAndReloadsAsSoonAsTheMagazineIsEmpty) {
    rig.gun->SemiAuto = true;
    // Two rounds are enough to see both outcomes: the first shot refills the chamber and leaves
    // one, the second takes the last and asks for a reload.
    rig.gun->Clip = 2;
    ASSERT_TRUE(TryShot());
    EXPECT_EQ(rig.gun->gunState, 0) << "no bolt to work";
    EXPECT_EQ(rig.gun->AmmoIn, 1);
    EXPECT_EQ(rig.gun->Clip, 1);

    PastFireRate(*rig.gun);
    ASSERT_TRUE(TryShot());
    EXPECT_EQ(rig.gun->AmmoIn, 1) << "the last magazine round went into the chamber";
    EXPECT_EQ(rig.gun->Clip, 0);
    EXPECT_EQ(rig.gun->gunState, 3);
    Frames(1);
    ASSERT_TRUE(UntilReady());
    // A full magazine on top of a loaded chamber; filling the chamber from the new magazine would
    // have left 29.
    EXPECT_EQ(rig.gun->Clip, 30);
    EXPECT_EQ(rig.gun->AmmoIn, 1);
}

TEST_F(RifleCycleTest, TheRiflesSoundPitchFollowsTheTimeScaleDownToAHalf) {
    rig.gun->time = {};  // nothing brings the time back to normal here
    // The pitch is the larger of the time scale and 0.5, so 0.3 and 0.004 both give 0.5.
    for (auto [scale, pitch] : {std::pair{1.0f, 1.0f}, {0.6f, 0.6f}, {0.5f, 0.5f}, {0.3f, 0.5f}, {0.004f, 0.5f}}) {
        Time::timeScale = scale;
        Frames(1);
        EXPECT_FLOAT_EQ(rig.audio->pitch, pitch) << "time scale " << scale;
    }
}

// An empty chamber would normally start the bolt and Zooming would move the field of view toward
// 10. Both are set up here, so a standstill can only come from the missing animation.
TEST_F(RifleCycleTest, WithoutAnAnimationTheCycleAndTheZoomStandStill) {
    Object::Destroy(rig.anim);
    Frames(1);
    rig.gun->AmmoIn = 0;
    rig.gun->Zooming = true;
    rig.gun->ZoomFOVLists = {10.0f};
    const float fov = rig.scope->fieldOfView;
    Frames(3);
    EXPECT_EQ(rig.gun->gunState, 0);
    // Still 30: the bolt never took a round from the magazine.
    EXPECT_EQ(rig.gun->Clip, 30);
    EXPECT_FLOAT_EQ(rig.scope->fieldOfView, fov);
}

}  // namespace
}  // namespace weapontest
