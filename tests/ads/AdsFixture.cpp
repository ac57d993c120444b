/*
 * Gives each ad test a clean world and the means to script what the ad services answer. SetUp()
 * points the platform at the temporary directory, empties the store and the log, resets the
 * services and lays the baseline over the built-in settings; TearDown() undoes what would reach
 * the next test. Tests call Settings() or RemoteValues() before MakeManager(), because the manager
 * starts its fetch and requests when it wakes, and then step time with the frame helpers. Tests
 * that loop over cases call TearDown() and SetUp() themselves to start each case afresh.
 */
#include "AdsFixture.h"

#include "ads/CustomAnalytics.h"
#include "core/GameState.h"
#include "core/TimeHold.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"
#include "engine/services/FirstAdNetwork.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"

namespace adstest {

using namespace engine;
using namespace engine::services;

namespace {

// Runs on both sides of a test. The writer is reset too, because a test may install one that
// captures its own local variables.
void ForgetServices() {
    GameState::ResetAll();
    CustomAnalytics::writer = nullptr;
}

// The "*" entries speak for every unit or placement without an entry of its own, so a test can let
// a single unit fill while the others go on failing.
constexpr const char* kBaseline = R"({
  "adCard": { "closeAfter": 1 },
  "firstNetwork": { "initDelay": 0.05, "units": { "*": { "delay": 0.1, "fill": "fails" } } },
  "secondNetwork": { "initDelay": 0.05, "init": "completes",
                     "placements": { "*": { "delay": 0.1, "fill": "fails", "show": "completes" } } },
  "remoteSettings": { "delay": 0.1, "origin": "default" },
  "mobileAnalytics": { "delay": 0.1, "dependencies": "available" }
})";

}  // namespace

void AdsTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    Platform::SetDataDir(dir.path);
    PlayerPrefs::DeleteAll();
    Log::ClearRing();
    ForgetServices();
    ServiceSettings::UseBuiltIn();
    Settings(kBaseline);
}

void AdsTest::TearDown() {
    ForgetServices();
    PlayerPrefs::DeleteAll();
    Platform::SetDataDir("");
}

void AdsTest::Settings(const std::string& json) {
    EXPECT_TRUE(ServiceSettings::Apply(json, "test settings")) << json;
}

void AdsTest::RemoteValues(bool adsOn, bool zerkoOn, const std::string& more) {
    std::string values = std::string("\"AdsOnSetting\": ") + (adsOn ? "true" : "false") +
                         ", \"ZerkoOnSetting\": " + (zerkoOn ? "true" : "false");
    // The extra members are pasted in as they are. The comma is added only when there are some,
    // since a trailing one would make the JSON invalid.
    if (!more.empty()) values += ", " + more;
    Settings(R"({"remoteSettings": {"origin": "remote", "values": {)" + values + "}}}");
}

AdsScript* AdsTest::MakeManager(bool withLoader) {
    auto* go = new GameObject("AdsManager");
    go->SetActive(false);  // wakes up once the editor values are in
    auto* ads = go->AddComponent<AdsScript>();
    ads->MainBannerId = kEditorBanner;
    ads->MainBannerId01 = kEditorBanner1;
    ads->MainBannerId02 = kEditorBanner2;
    ads->MainInterstitialID = kEditorInterstitial;
    ads->MainInterstitialID01 = kEditorInterstitial1;
    ads->MainInterstitialID02 = kEditorInterstitial2;
    ads->MainRewardedID = "ed-rewarded";
    ads->MainNativeId = "ed-native";
    ads->TavixId = kEditorGameId;
    if (withLoader) ads->tavix = go->AddComponent<TavixAdLoad>();
    go->SetActive(true);
    return ads;
}

void AdsTest::Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
}

// Adding 0.5 rounds to the nearest frame. 2.9 s gives 145 frames even if the division lands just
// below 145, where plain truncation would give 144.
void AdsTest::Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }

// Looks before each frame and once more after the last, so a condition that already holds costs no
// frame. The default limit of 1000 frames is 20 s of game time.
bool AdsTest::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Frames(1);
    }
    return condition();
}

// Matches a whole line; LoggedContaining() is the one for parts of a line.
bool AdsTest::Logged(const std::string& line) {
    for (const LogLine& l : Log::Recent())
        if (l.text == line) return true;
    return false;
}

bool AdsTest::LoggedContaining(const std::string& part) { return Log::Contains(part); }

}  // namespace adstest
