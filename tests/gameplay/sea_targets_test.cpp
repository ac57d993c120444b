// The targets of Sea missions 6 to 10 as a player meets them: each can be locked and struck
// from where the player stands, a green reticle is kept as a promise by the targets that move,
// and our own men are never a target nor in the way of one.
//
// A trial starts the mission afresh and plays it as a touch player would: OK on the briefing,
// into the scope, wait for the moment, aim, fire once the reticle is green, and look whether
// the target was struck.
//
// The bar for moving targets is 90 % of 24 moments spread over the target's way: the bullet
// (300 units a second) takes a fraction of a second to arrive, so a target that crosses the
// line of fire by more than its own width in that time is missed. The missions are laid out
// so that this cannot happen while the target is in sight; the tenth left over allows for a
// moment where a crewmate or a rail briefly covers the target.
#include "GamePlayFixture.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "engine/driver/Executor.h"
#include "engine/driver/Script.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "menus/LevelMenu.h"
#include "weapon/Gun.h"

namespace gameplaytest {
namespace {

using namespace engine;

const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);

class SeaTargets : public GamePlayTest {
protected:
    enum class Outcome { Hit, Miss, NoLock, Broken };

    // Runs driver lines as the player; an empty string when all of them did their job.
    std::string Player(const std::string& lines) {
        const driver::ParseResult parsed = driver::ParseScript(lines);
        if (!parsed.ok()) return "bad trial script: " + parsed.errors.front();
        for (const driver::Command& c : parsed.commands)
            if (std::string found = player_->Execute(c); !found.empty()) return driver::FormatCommand(c) + ": " + found;
        return {};
    }

    // A fresh mission, through the briefing and three steps into the scope.
    std::string Start(int mission) {
        // The zoom prompt was finished in mission 1, as by every player who gets this far.
        PlayerPrefs::SetInt(PrefsKeys::tutorial, 1);
        Load(mission);
        driver::Host host;
        host.step = [] { World::Get().Frame(1.0 / 60.0); };
        player_ = std::make_unique<driver::Executor>(host, "trial", out_, err_);
        return Player("until interactable Okay 15\nclick Okay\n"
                      "hold Zoom\nframes 1\nrelease Zoom\nframes 1\nhold Zoom\nframes 1\nrelease Zoom\nframes 1\n"
                      "hold Zoom\nframes 1\nrelease Zoom\n");
    }

    static bool Green() {
        Gun* gun = Gun::instance.get();
        return gun && gun->simpleAim && gun->simpleAim->color == kGreen;
    }

    // One shot `moment` seconds after the briefing: the player keeps the target in the scope
    // until the reticle turns green (a second at most), then fires and rides the bullet.
    Outcome Trial(int mission, const std::string& name, float moment, std::string& why) {
        why = Start(mission);
        if (!why.empty()) return Outcome::Broken;
        const int wait = int(moment * 60.0f + 0.5f) - 6;  // the zoom steps took six frames
        if (wait > 0) why = Player("frames " + std::to_string(wait) + "\n");
        if (!why.empty()) return Outcome::Broken;

        GameObject* target = Named(name);
        CharacterDamage* body = target ? target->GetComponent<CharacterDamage>() : nullptr;
        Gun* gun = Gun::instance.get();
        if (!body || !gun) {
            why = name + " or the rifle is missing";
            return Outcome::Broken;
        }
        const float before = body->hitPoints;
        bool green = false;
        for (int tries = 0; tries < 30 && !green; ++tries) {
            why = Player("aim \"" + name + "\"\nframes 2\n");
            if (!why.empty()) return Outcome::Broken;
            green = Green();
        }
        if (!green) return Outcome::NoLock;
        why = Player("hold Fire\nframes 1\nrelease Fire\n");
        if (!why.empty()) return Outcome::Broken;
        // The ride ends when the bullet is gone and time runs at full speed again.
        for (int i = 0; i < 60 * 60 && (gun->bullet || Time::timeScale != 1.0f); ++i) Frames(1);
        if (gun->bullet || Time::timeScale != 1.0f) {
            why = "the bullet camera never ended";
            return Outcome::Broken;
        }
        target = Named(name);
        body = target ? target->GetComponent<CharacterDamage>() : nullptr;
        return !body || body->hitPoints < before ? Outcome::Hit : Outcome::Miss;
    }

    std::ostringstream out_, err_;
    std::unique_ptr<driver::Executor> player_;
};

struct MovingTarget {
    int mission;
    const char* target;
    float first, last;  // seconds of play after the briefing: the span the moments cover
};

void PrintTo(const MovingTarget& t, std::ostream* os) { *os << "mission " << t.mission << " " << t.target; }

class MovingTargets : public SeaTargets, public ::testing::WithParamInterface<MovingTarget> {};

constexpr int kMoments = 24;
constexpr double kHitRate = 0.9;

TEST_P(MovingTargets, AGreenReticleShotHitsAtNearlyEveryMoment) {
    const MovingTarget& t = GetParam();
    int hits = 0, noLock = 0;
    std::string missed;
    for (int i = 0; i < kMoments; ++i) {
        const float moment = t.first + (t.last - t.first) * float(i) / float(kMoments - 1);
        std::string why;
        const Outcome outcome = Trial(t.mission, t.target, moment, why);
        ASSERT_NE(outcome, Outcome::Broken) << "at " << moment << " s: " << why;
        if (outcome == Outcome::Hit) {
            ++hits;
            continue;
        }
        if (outcome == Outcome::NoLock) ++noLock;
        char at[48];
        std::snprintf(at, sizeof at, " %.1f s%s", moment, outcome == Outcome::NoLock ? " (no lock)" : "");
        missed += at;
    }
    std::printf("mission %d, %s: %d of %d shots hit; missed at%s\n", t.mission, t.target, hits, kMoments,
                missed.empty() ? " none" : missed.c_str());
    EXPECT_GE(hits, int(kHitRate * kMoments + 0.999)) << hits << " of " << kMoments << " hit (" << noLock
                                                      << " moments without a green reticle); missed at" << missed;
}

// The frigate's gunners from the briefing until it heaves to, the gunship's door gunners on
// the way in and hovering, mission 8's walker on his round, the speedboat's men until it stops.
INSTANTIATE_TEST_SUITE_P(Sea, MovingTargets,
                         ::testing::Values(MovingTarget{6, "Gunner 1", 0.0f, 20.0f}, MovingTarget{6, "Gunner 2", 0.0f, 20.0f},
                                           MovingTarget{6, "Gunner 3", 0.0f, 20.0f},
                                           MovingTarget{7, "Gunner Left", 0.0f, 15.0f},
                                           MovingTarget{7, "Gunner Right", 0.0f, 15.0f},
                                           MovingTarget{8, "Hostile 3", 0.0f, 20.0f},
                                           MovingTarget{10, "Runner 1", 0.0f, 16.0f},
                                           MovingTarget{10, "Runner 2", 0.0f, 16.0f}));

// Mission 10's leader stood inside the mast, where no ray reached him: now he is locked and
// struck from the bow gun, right after the briefing and later on.
TEST_F(SeaTargets, TheLeaderOnTheCrowsNestFallsToAShotFromTheBowGun) {
    for (float moment : {0.0f, 12.0f}) {
        std::string why;
        EXPECT_EQ(Trial(10, "Leader", moment, why), Outcome::Hit) << "at " << moment << " s " << why;
    }
}

// Mission 8's sailors: the reticle stays red on each of them, even straight after a hostile
// turned it green, and none stands within two units of the line from the door to a hostile
// (on either side of the hostile: a shot that misses flies on).
TEST_F(SeaTargets, OurSailorsAreNoTargetAndStandClearOfEveryLineOfFire) {
    ASSERT_EQ(Start(8), "");
    const Vector3 eye = Camera::main()->transform->position();
    std::vector<Vector3> aims;
    for (int h = 1; h <= 6; ++h) {
        GameObject* hostile = Named("Hostile " + std::to_string(h));
        ASSERT_NE(hostile, nullptr) << h;
        aims.push_back(hostile->transform()->position());
        if (GameObject* round = Named("Hostile " + std::to_string(h) + " Round"))
            for (Transform* point : round->transform()->children()) aims.push_back(point->position());
    }
    for (int s = 1; s <= 3; ++s) {
        const std::string sailor = "Sailor " + std::to_string(s);
        GameObject* man = Named(sailor);
        ASSERT_NE(man, nullptr) << sailor;
        ASSERT_TRUE(man->GetComponent<AI>() && man->GetComponent<AI>()->followPlayer) << sailor << " is not one of ours";
        ASSERT_EQ(Player("aim \"Hostile 2\"\nframes 2\n"), "");
        ASSERT_TRUE(Green());
        ASSERT_EQ(Player("aim \"" + sailor + "\"\nframes 2\n"), "");
        EXPECT_FALSE(Green()) << "the reticle is green on " << sailor;
        const Vector3 at = man->transform()->position();
        for (const Vector3& aim : aims) {
            const Vector3 line = (aim - eye).normalized();
            const float along = Mathf::Clamp(Vector3::Dot(at - eye, line), 0.0f, Vector3::Distance(aim, eye) + 25.0f);
            EXPECT_GT(Vector3::Distance(at, eye + line * along), 2.0f)
                << sailor << " stands in the line to (" << aim.x << ", " << aim.y << ", " << aim.z << ")";
        }
    }
}

// Mission 8 is played from a step in the helicopter's open door, high over the sea: the
// walking controls are not shown, and a player pushed towards any open side of the step (as
// a keyboard still could) stays on it.
TEST_F(SeaTargets, TheHelicopterDoorHoldsThePlayerIn) {
    for (const Vector3 push : {Vector3::right, Vector3::forward, Vector3::back}) {
        ASSERT_EQ(Start(8), "");
        LevelMenu* layout = Find<LevelMenu>();
        ASSERT_TRUE(layout && layout->JoyStick);
        EXPECT_FALSE(layout->JoyStick->activeInHierarchy());
        GameObject* player = Named("Player");
        ASSERT_NE(player, nullptr);
        CharacterController* body = player->GetComponent<CharacterController>();
        ASSERT_NE(body, nullptr);
        const Vector3 start = player->transform()->position();
        for (int i = 0; i < 120; ++i) {
            body->Move((push * 2.5f + Vector3::down * 2.0f) / 60.0f);
            Frames(1);
        }
        const Vector3 at = player->transform()->position();
        EXPECT_LT(Vector3::Distance(at, start), 1.6f) << "pushed along " << push.x << ", " << push.z;
        EXPECT_GT(at.y, start.y - 0.2f) << "fell off the step";
    }
}

}  // namespace
}  // namespace gameplaytest
