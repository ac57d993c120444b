// When service answers arrive, and how the settings files are read.
#include "ServicesFixture.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

using namespace engine;
using namespace engine::services;

namespace servicetest {
namespace {

TEST_F(ServicesTest, AnswersComeInALaterFrameAfterTheirDelayOfRealTime) {
    std::vector<int> ran;
    ServiceLoop::Post(0, [&] { ran.push_back(0); });
    ServiceLoop::Post(0.1, [&] { ran.push_back(1); });
    // Even a delay of zero is not answered in the frame that posted it, so a caller can finish its
    // own work before the callback runs.
    ServiceLoop::Pump();  // the frame that asked: nothing yet
    EXPECT_TRUE(ran.empty());
    Time::timeScale = 0.0f;  // a paused game does not hold the services up
    Frames(1);
    EXPECT_EQ(ran, std::vector<int>{0});
    // These four and the one before make five frames, or 0.1 s in all, yet the second answer is
    // expected only in the sixth frame.
    Frames(4);
    EXPECT_EQ(ran, std::vector<int>{0});
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
}

TEST_F(ServicesTest, CancelledOwnersHearNothingAndAFailingAnswerDoesNotStopTheOthers) {
    int owner = 0, other = 0;
    std::vector<const char*> ran;
    // Posted first, so the answers behind it prove that the exception was caught and logged
    // without ending the round.
    ServiceLoop::Post(0, [&] { throw std::runtime_error("broken listener"); });
    // Runs in the same round as the owner's next entry and just before it. Cancelling must
    // therefore reach an answer that is already due, as well as the one a second away.
    ServiceLoop::Post(0, [&] { ServiceLoop::CancelOwner(&owner); }, &other);
    ServiceLoop::Post(0, [&] { ran.push_back("cancelled in the same round"); }, &owner);
    ServiceLoop::Post(0, [&] { ran.push_back("kept"); }, &other);
    ServiceLoop::Post(1, [&] { ran.push_back("cancelled later"); }, &owner);
    Frames(1);
    Run(1.2);
    EXPECT_EQ(ran, std::vector<const char*>{"kept"});
    EXPECT_TRUE(Logged("A service callback failed: broken listener"));
    // Cancelled answers must be taken out of the queue, not merely passed over.
    EXPECT_EQ(ServiceLoop::PendingCount(), 0u);
}

TEST_F(ServicesTest, TheDataDirectoryFileOverridesTheDefaultsFieldByField) {
    const std::string defaults = dir.File("defaults.json"), mine = dir.File("services.json");
    std::ofstream(defaults) << R"({ "firstNetwork": { "units": { "*": { "delay": 1.5, "fill": "fails" },
                                                    "unit-a": { "delay": 2, "fill": "loads" } } },
                                    "remoteSettings": { "origin": "offline", "delay": 0.8 } })";
    std::ofstream(mine) << R"({ "firstNetwork": { "units": { "unit-a": { "delay": 0.2 }, "unit-b": { "fill": "never" } } },
                                "remoteSettings": { "origin": "remote", "values": { "AdsOnSetting": true } } })";
    // Both files were written through temporary streams, which close at the end of their
    // statement, so the text is on disk before it is read.
    ServiceSettings::Load(defaults, mine);
    const ServiceConfig& c = ServiceSettings::Current();
    // unit-a mixes both files: its fill comes from the defaults and its delay of 0.2 from the
    // second file, which says nothing about fill. A merge by whole units would have lost the
    // first.
    EXPECT_EQ(c.Unit("unit-a").fill, Fill::Loads);
    EXPECT_EQ(c.Unit("unit-a").delay, 0.2);
    EXPECT_EQ(c.Unit("unit-b").fill, Fill::Never);
    EXPECT_EQ(c.Unit("unit-b").delay, 1.5);  // from the defaults' "*"
    // Neither file names unit-c, so it gets the "*" entry.
    EXPECT_EQ(c.Unit("unit-c").fill, Fill::Fails);
    EXPECT_EQ(c.remoteMode, RemoteMode::Remote);
    EXPECT_EQ(c.remoteDelay, 0.8);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(ServicesTest, WithoutADataDirectoryFileTheShippedDefaultsAreAFreshOfflineInstall) {
    ServiceSettings::Reset();
    const ServiceConfig& c = ServiceSettings::Current();
    EXPECT_EQ(c.remoteMode, RemoteMode::Offline);
    EXPECT_TRUE(c.remoteUrl.empty());
    EXPECT_EQ(c.Unit("any-unit").fill, Fill::Fails);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(ServicesTest, MistakesAreNamedWithFileLineAndFieldAndTheDefaultStays) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n \"firstNetwork\": {\n  \"units\": { \"*\": { \"fill\": \"sometimes\" } } } }",
         "my.json:3: firstNetwork.units.*.fill: expected one of loads | fails | never; using the default"},
        {"{ \"remoteSettings\": {\n \"delay\": -4 } }",
         "my.json:2: remoteSettings.delay: expected seconds between 0 and 3600; using the default"},
        {"{ \"secondNetwork\": { \"placements\": { \"P\": {\n \"show\": true } } } }",
         "my.json:2: secondNetwork.placements.P.show: expected one of completes | fails | skipped; using the default"},
        {"{ \"remoteSettings\": {\n \"orign\": \"remote\" } }", "my.json:2: remoteSettings.orign: unknown field"},
        {"{ \"remoteSettings\": \"on\" }", "my.json:1: remoteSettings: expected an object; using the default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The settings are shared by all rows, so each starts from the built-in ones again, with
        // an empty log.
        ServiceSettings::UseBuiltIn();
        Log::ClearRing();
        EXPECT_FALSE(ServiceSettings::Apply(c.text, "my.json"));
        EXPECT_TRUE(Logged(c.message));
        const ServiceConfig& cfg = ServiceSettings::Current();
        // The same checks serve every row: whichever field was wrong, none of these values may
        // have moved from its default.
        EXPECT_EQ(cfg.anyUnit.fill, Fill::Fails);
        EXPECT_EQ(cfg.remoteDelay, ServiceConfig{}.remoteDelay);
        EXPECT_EQ(cfg.Placement("P").show, ShowOutcome::Completes);
        EXPECT_EQ(cfg.remoteMode, RemoteMode::Offline);
    }
}

TEST_F(ServicesTest, AFileThatDoesNotParseIsSkippedWhole) {
    Log::ClearRing();
    // The first line holds a valid "remote" origin and the mistake follows on the second. The mode
    // staying Offline shows that nothing read before the mistake is applied.
    EXPECT_FALSE(ServiceSettings::Apply("{ \"remoteSettings\": { \"origin\": \"remote\",\n  oops } }", "bad.json"));
    bool named = false;
    for (const LogLine& l : Log::Recent())
        named = named || (l.level == LogLevel::Error && l.text.rfind("bad.json:2: ", 0) == 0);
    EXPECT_TRUE(named);
    EXPECT_EQ(ServiceSettings::Current().remoteMode, RemoteMode::Offline);
}

}  // namespace
}  // namespace servicetest
