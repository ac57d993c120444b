/*
 * Gives each service test a reset engine, its own data directory and the built-in settings, and
 * drives the services by running world frames. The reset comes before the directory is set, and
 * TearDown undoes both.
 */
#include "ServicesFixture.h"

#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/ServiceSettings.h"

namespace servicetest {

using namespace engine;
using namespace engine::services;

void ServicesTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    ResetEngineState();
    Platform::SetDataDir(dir.path);
    Log::ClearRing();
    ServiceSettings::UseBuiltIn();
}

void ServicesTest::TearDown() {
    ResetEngineState();
    Platform::SetDataDir("");
}

void ServicesTest::Settings(const std::string& json) {
    EXPECT_TRUE(ServiceSettings::Apply(json, "test settings")) << json;
}

void ServicesTest::Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
}

// Adding 0.5 rounds to the nearest frame, so 1.9 s gives 95 frames even if the division lands just
// below 95.
void ServicesTest::Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }

bool ServicesTest::Logged(const std::string& line) {
    for (const LogLine& l : Log::Recent())
        if (l.text == line) return true;
    return false;
}

std::optional<ConfigOrigin> ServicesTest::Fetch() {
    std::optional<ConfigOrigin> heard;
    const auto token = RemoteSettings::AddFetchCompleted([&](const ConfigResponse& r) { heard = r.requestOrigin; });
    RemoteSettings::FetchConfigs({}, {});
    Run(1);
    RemoteSettings::WaitForFetch();
    // One more frame delivers an answer that was only finished by the wait.
    Frames(1);
    RemoteSettings::RemoveFetchCompleted(token);
    return heard;
}

}  // namespace servicetest
