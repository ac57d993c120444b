// The ad manager: identifiers across runs, the remote settings' origins, the interstitial
// decision and the banner slot rules.
#include "AdsFixture.h"

#include <utility>

#include "core/PrefsKeys.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/SecondAdNetwork.h"

using namespace engine;
using namespace engine::services;
using Slot = AdsScript::Slot;

namespace adstest {
namespace {

// The "start" entry tells a first run from a later one. The fields named Main... carry the ids
// between editor and store, while BannerId, InterstitialID1 and the like are what this run
// requests with.
TEST_F(AdsTest, FirstRunStoresTheEditorIdsAndLaterRunsReadTheStoreBack) {
    AdsScript* ads = MakeManager();
    EXPECT_EQ(PlayerPrefs::GetInt("start"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("MainBannerId"), kEditorBanner);
    EXPECT_EQ(PlayerPrefs::GetString("MainInterstitialID02"), kEditorInterstitial2);
    EXPECT_EQ(PlayerPrefs::GetString("MainNativeId"), "ed-native");
    EXPECT_EQ(PlayerPrefs::GetString("TavixId"), kEditorGameId);
    EXPECT_EQ(ads->BannerId, kEditorBanner);
    EXPECT_EQ(ads->InterstitialID1, kEditorInterstitial1);
    EXPECT_EQ(AdsScript::instance.get(), ads);

    // A later run: the store wins over the editor values, which are not written again.
    World::Get().DestroyImmediate(ads->gameObject);
    // The instance reference reads as empty once its object is destroyed, which leaves room for
    // the next manager. DestroyImmediate() is used so that this holds at once, without a frame in
    // between.
    EXPECT_FALSE(AdsScript::instance);
    // Only some ids are changed in the store. The others keep what the first run wrote, so the
    // second manager shows both cases.
    PlayerPrefs::SetString("MainBannerId", "stored-banner");
    PlayerPrefs::SetString("MainInterstitialID01", "stored-inter-1");
    PlayerPrefs::SetString("TavixId", "stored-game");
    ads = MakeManager();
    EXPECT_EQ(ads->MainBannerId, "stored-banner");
    EXPECT_EQ(ads->BannerId, "stored-banner");
    EXPECT_EQ(ads->InterstitialID1, "stored-inter-1");
    EXPECT_EQ(ads->TavixId, "stored-game");
    EXPECT_EQ(ads->InterstitialID, kEditorInterstitial);  // stored on the first run
    EXPECT_EQ(PlayerPrefs::GetString("MainBannerId"), "stored-banner");
}

TEST_F(AdsTest, AdsStayOffFromCreationUntilTheFetchArrives) {
    RemoteValues(true, true);
    AdsScript* ads = MakeManager();
    EXPECT_FALSE(ads->AdsOn);
    // The two switches start differently: ZerkoOn keeps its editor value of true, while AdsOn is
    // false. AdsOn alone therefore holds ads back until the fetch arrives.
    EXPECT_TRUE(ads->ZerkoOn);
    EXPECT_TRUE(ads->IsInvoking("LoadScene"));
    // The fetch takes 0.1 s, so this waits for its log line instead of counting frames.
    ASSERT_TRUE(RunUntil([] { return Logged("New settings loaded this session; update values accordingly."); }));
    EXPECT_TRUE(ads->AdsOn);
}

// One way the remote service can answer, with the line the manager logs for it and the state it
// should be left in.
struct OriginCase {
    const char* name;
    const char* origin;   // what the service does
    bool cacheFirst;      // an earlier remote fetch left a cache
    const char* logLine;
    bool adsOn, zerkoOn;  // after the fetch (the editor's ZerkoOn is true)
    const char* storedBanner;
};

// The expected values differ from the starting ones in the "remote" row only: AdsOn goes from
// false to true, ZerkoOn from true to false, and the stored banner becomes "remote-banner". The
// other rows must end where they began.
TEST_F(AdsTest, EachRemoteOriginLogsItsLineAndOnlyRemoteChangesAnything) {
    const OriginCase cases[] = {
        {"default", "default", false, "No settings loaded this session; using default values.", false, true,
         kEditorBanner},
        {"offline without cache", "offline", false, "No settings loaded this session; using default values.", false,
         true, kEditorBanner},
        {"offline with cache", "offline", true,
         "No settings loaded this session; using cached values from a previous session.", false, true, kEditorBanner},
        {"cached", "cached", false, "No settings loaded this session; using cached values from a previous session.",
         false, true, kEditorBanner},
        {"remote", "remote", false, "New settings loaded this session; update values accordingly.", true, false,
         "remote-banner"},
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.cacheFirst) {
            // The cache is written after SetUp(), when the data directory is the test's own, and
            // before the manager wakes and fetches. It asks for ads on and another banner, so the
            // row also shows that cached values are announced but not applied.
            ASSERT_TRUE(Files::WriteAtomic(RemoteSettings::CachePath(),
                                           R"({"values": {"AdsOnSetting": true, "BannerId": "cached-banner"}})"));
        }
        // The same values are offered in every row, so a row that leaves things unchanged does so
        // because of its origin and not for want of values.
        Settings(std::string(R"({"remoteSettings": {"origin": ")") + c.origin +
                 R"(", "values": {"AdsOnSetting": true, "ZerkoOnSetting": false, "BannerId": "remote-banner"}}})");
        AdsScript* ads = MakeManager();
        ASSERT_TRUE(RunUntil([&] { return Logged(c.logLine); }));
        EXPECT_EQ(ads->AdsOn, c.adsOn);
        EXPECT_EQ(ads->ZerkoOn, c.zerkoOn);
        EXPECT_EQ(PlayerPrefs::GetString("MainBannerId"), c.storedBanner);
        // A new banner id goes to the store for the next start; it does not replace the one this
        // run already requests with.
        EXPECT_EQ(ads->BannerId, kEditorBanner);  // this run's requests keep their ids
    }
}

// Remote names and store names differ. The answer's "InterstitialID1" is stored under
// "MainInterstitialID01" and "RewardedID2" under "MainRewardedID02", while "BannerId" goes to
// "MainBannerId" without a number.
TEST_F(AdsTest, RemoteIdsAreStoredForTheNextStartAndMissingOrBadOnesKeepTheStoredIds) {
    // Mixes good ids with a number, an empty text, a text where a bool belongs and one id full of
    // quotes and punctuation. "InterstitialID" is left out altogether.
    RemoteValues(true, true,
                 R"("BannerId": "r-banner", "InterstitialID1": "r-inter-1", "RewardedID2": "r-rew-2",
                    "TavixId": "r-game", "NativeId": 17, "RewardedID": "", "ZerkoNative": "yes",
                    "BannerId2": "x'); DROP TABLE prefs;--")");
    AdsScript* ads = MakeManager();
    ASSERT_TRUE(RunUntil([] { return Logged("New settings loaded this session; update values accordingly."); }));
    // MainBannerId1 holds the main banner id as the fetch delivered it. It is not the first
    // fall-back, which is MainBannerId01; the two names are easy to mix up.
    EXPECT_EQ(ads->MainBannerId1, "r-banner");
    EXPECT_EQ(PlayerPrefs::GetString("MainBannerId"), "r-banner");
    EXPECT_EQ(PlayerPrefs::GetString("MainInterstitialID01"), "r-inter-1");
    EXPECT_EQ(PlayerPrefs::GetString("MainRewardedID02"), "r-rew-2");
    EXPECT_EQ(PlayerPrefs::GetString("TavixId"), "r-game");
    EXPECT_EQ(PlayerPrefs::GetString("MainBannerId02"), "x'); DROP TABLE prefs;--");  // kept as text
    EXPECT_FALSE(ads->ZerkoNative);  // a text where a bool belongs reads as the default
    // An id the answer lacks, gives as a number or leaves empty keeps the stored one.
    EXPECT_EQ(PlayerPrefs::GetString("MainInterstitialID"), kEditorInterstitial);  // absent
    EXPECT_EQ(PlayerPrefs::GetString("MainNativeId"), "ed-native");                 // a number
    EXPECT_EQ(PlayerPrefs::GetString("MainRewardedID"), "ed-rewarded");             // empty
    // The field for the fetched id is empty because the answer had none, yet the store above still
    // holds the old id. An empty fetched id must therefore not be written through.
    EXPECT_EQ(ads->MainInterstitialID1, "");
    // This run keeps requesting the old units.
    EXPECT_EQ(ads->BannerId, kEditorBanner);
    // The view is checked before its id is read, and with ASSERT, so a missing one ends the test
    // instead of crashing it.
    ASSERT_NE(ads->View(Slot::TopLeft, 0), nullptr);
    EXPECT_EQ(ads->View(Slot::TopLeft, 0)->unitId(), kEditorBanner);
    EXPECT_EQ(ads->Interstitial->unitId(), kEditorInterstitial);

    // Next start: the new ids where the answer had them, the old ones everywhere else.
    World::Get().DestroyImmediate(ads->gameObject);
    ads = MakeManager();
    // The second manager takes its ids from the store when it wakes, before its own fetch has
    // answered, so these values come from the first run.
    EXPECT_EQ(ads->BannerId, "r-banner");
    EXPECT_EQ(ads->InterstitialID1, "r-inter-1");
    EXPECT_EQ(ads->TavixId, "r-game");
    EXPECT_EQ(ads->View(Slot::TopLeft, 0)->unitId(), "r-banner");
    EXPECT_EQ(ads->InterstitialID, kEditorInterstitial);
    EXPECT_EQ(ads->Interstitial->unitId(), kEditorInterstitial);
    EXPECT_EQ(ads->RewardedID, "ed-rewarded");
    EXPECT_EQ(ads->NativeId, "ed-native");
    // The first fall-back banner was not in the answer either, so its editor value is still in the
    // store from the first run.
    EXPECT_EQ(ads->BannerId1, kEditorBanner1);
}

// Every id has its own stored value, so one that was emptied, replaced by an editor id or written
// under another key would be noticed.
TEST_F(AdsTest, AnAnswerWithOnlyTheSwitchesKeepsEveryStoredIdForTheNextStart) {
    // What an earlier fetch left in the store.
    PlayerPrefs::SetInt("start", 1);
    const std::pair<const char*, const char*> stored[] = {
        {"MainBannerId", "s-banner"},         {"MainNativeId", "s-native"},
        {"MainInterstitialID", "s-inter"},    {"MainRewardedID", "s-rew"},
        {"TavixId", "s-game"},                {"MainBannerId01", "s-banner-1"},
        {"MainInterstitialID01", "s-inter-1"}, {"MainRewardedID01", "s-rew-1"},
        {"MainBannerId02", "s-banner-2"},     {"MainInterstitialID02", "s-inter-2"},
        {"MainRewardedID02", "s-rew-2"},
    };
    for (const auto& [key, value] : stored) PlayerPrefs::SetString(key, value);
    RemoteValues(true, true);
    AdsScript* ads = MakeManager();
    ASSERT_TRUE(RunUntil([] { return Logged("New settings loaded this session; update values accordingly."); }));
    EXPECT_TRUE(ads->AdsOn);
    // Compared after the fetch has been applied, since that is when missing ids could overwrite
    // the stored ones.
    for (const auto& [key, value] : stored) EXPECT_EQ(PlayerPrefs::GetString(key), value) << key;

    World::Get().DestroyImmediate(ads->gameObject);
    // The next start has to pick up the kept ids too; the checks take one or more from the banner,
    // interstitial, rewarded and game ids.
    ads = MakeManager();
    EXPECT_EQ(ads->BannerId, "s-banner");
    EXPECT_EQ(ads->InterstitialID2, "s-inter-2");
    EXPECT_EQ(ads->RewardedID1, "s-rew-1");
    EXPECT_EQ(ads->TavixId, "s-game");
    EXPECT_EQ(ads->Interstitial->unitId(), "s-inter");
}

// The switches, the one unit that fills and what must come of it. At most one of shownFirst and
// secondAsked is set, because the second network is asked only when the first has nothing to show.
struct InterstitialCase {
    const char* name;
    bool adsOn, zerkoOn;
    const char* loadingUnit;  // the one first-network unit that fills, or null
    const char* shownFirst;   // the unit whose card shows, or null
    bool secondAsked;         // the second network's first placement was loaded
};

// Both switches must be on before anything shows. Then the loaded unit is taken, even if it is the
// last of the three, and with none loaded the second network is asked. With the first network off,
// a loaded unit stays unused and the second network is not asked either.
TEST_F(AdsTest, InterstitialDecisionTakesTheFirstLoadedUnitOrTheSecondNetwork) {
    const InterstitialCase cases[] = {
        {"ads off", false, true, kEditorInterstitial, nullptr, false},
        {"ads off, nothing loaded", false, true, nullptr, nullptr, false},
        {"first network off", true, false, kEditorInterstitial, nullptr, false},
        {"main unit", true, true, kEditorInterstitial, kEditorInterstitial, false},
        {"second fall-back only", true, true, kEditorInterstitial2, kEditorInterstitial2, false},
        {"nothing loaded", true, true, nullptr, nullptr, true},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RemoteValues(c.adsOn, c.zerkoOn);
        // The second network can fill in every row, so where it shows nothing the manager has
        // chosen not to ask.
        Settings(R"({"secondNetwork": {"placements": {"Interstitial_1": {"fill": "loads"}}}})");
        // Names a single unit. The baseline's "*" entry still makes the other two fail, which is
        // how the row with the second fall-back gets past the first two units.
        if (c.loadingUnit)
            Settings(std::string(R"({"firstNetwork": {"units": {")") + c.loadingUnit + R"(": {"fill": "loads"}}}})");
        AdsScript* ads = MakeManager();
        Run(0.5);  // fetch done, loads answered
        ads->LevelComplete();
        // Gives the second network time to answer, and also the new requests that follow a shown
        // interstitial.
        Run(0.5);
        // Either network's card counts here; the log lines checked below tell which one it was.
        EXPECT_EQ(AdOverlay::CardShowing(), c.shownFirst != nullptr || c.secondAsked);
        if (c.shownFirst) {
            EXPECT_TRUE(Logged(std::string("FirstAdNetwork: interstitial ") + c.shownFirst + " shown"));
            // Requested again: fresh ads for all three units, one of them loaded again.
            ASSERT_TRUE(ads->Interstitial && ads->Interstitial2);
            // Only the row's own unit fills again, so one of the three is enough, whichever it is.
            EXPECT_TRUE(ads->Interstitial->IsLoaded() || ads->Interstitial1->IsLoaded() ||
                        ads->Interstitial2->IsLoaded());
        }
        EXPECT_EQ(Logged("SecondAdNetwork: placement Interstitial_1 shown"), c.secondAsked);
    }
}

// With ads on and nothing filled by the first network, the reward request ends in the same
// Interstitial_1 placement that the interstitial decision falls back to.
TEST_F(AdsTest, RewardedRequestAsksTheSecondNetworkOnlyWithAdsOn) {
    for (bool adsOn : {false, true}) {
        SCOPED_TRACE(adsOn);
        // The second round needs its own start, or a line logged in the round before could be
        // taken for its own.
        TearDown();
        SetUp();
        RemoteValues(adsOn, true);
        Settings(R"({"secondNetwork": {"placements": {"Interstitial_1": {"fill": "loads"}}}})");
        AdsScript* ads = MakeManager();
        Run(0.5);
        ads->LevelReward();
        Run(0.5);
        EXPECT_EQ(Logged("SecondAdNetwork: placement Interstitial_1 shown"), adsOn);
    }
}

// The flags say which of a slot's units count as loaded. They are set by hand, so no unit has to
// fill.
struct SlotCase {
    bool flags[3];
    bool zerkoOn, adsOn;
    int shown;  // unit index, -1 for none
};

// The first unit whose flag is set wins: flags 0, 1, 1 show unit 1 and leave unit 2 alone. If
// either switch is off, nothing shows, whatever the flags say.
TEST_F(AdsTest, ThreeUnitSlotsShowTheFirstLoadedUnitOnlyWhenTheFirstNetworkIsOn) {
    const SlotCase cases[] = {
        {{true, true, true}, true, true, 0},    {{false, true, true}, true, true, 1},
        {{false, false, true}, true, true, 2},  {{false, false, false}, true, true, -1},
        {{true, false, false}, false, true, -1}, {{false, false, true}, false, true, -1},  // no later unit tried
        {{true, true, true}, true, false, -1},
    };
    using Flags = bool AdsScript::*[3];
    // Holds a slot's show method and its three flags as member pointers, so that the same rows can
    // run against both slots.
    struct SlotOps {
        const char* name;
        Slot slot;
        void (AdsScript::*show)();
        const Flags* flags;
    };
    static constexpr Flags tl = {&AdsScript::TLBanner, &AdsScript::TLBanner1, &AdsScript::TLBanner2};
    static constexpr Flags brl = {&AdsScript::BRLBanner, &AdsScript::BRLBanner1, &AdsScript::BRLBanner2};
    const SlotOps slots[] = {{"top left", Slot::TopLeft, &AdsScript::Show_TopLeftB, &tl},
                             {"bottom right large", Slot::BottomRightLarge, &AdsScript::Show_BottomRightLargeB, &brl}};
    // No frame runs in this test, so the fetch never arrives to change the switches that each row
    // sets.
    AdsScript* ads = MakeManager();
    for (const SlotOps& s : slots)
        for (const SlotCase& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << " flags " << c.flags[0] << c.flags[1] << c.flags[2]
                                            << " zerko " << c.zerkoOn << " ads " << c.adsOn);
            // New requests replace the views, so a unit shown in the row before cannot count in
            // this one. The flags survive a request and are therefore set afterwards.
            ads->Request_TopLeftB();
            ads->Request_BottomRightLargeB();
            for (int u = 0; u < 3; ++u) ads->*(*s.flags)[u] = c.flags[u];
            ads->ZerkoOn = c.zerkoOn;
            ads->AdsOn = c.adsOn;
            (ads->*s.show)();
            // Nothing fills here, so IsShown() tells that the manager asked the view to show, not
            // that an ad is on screen. Checking all three units also makes sure that no second one
            // is shown.
            for (int u = 0; u < 3; ++u) EXPECT_EQ(ads->View(s.slot, u)->IsShown(), u == c.shown) << "unit " << u;
        }
}

// Takes the conditions one at a time: first the flag is missing, then the flag is set but the
// first network is off, and only with both does the banner show.
TEST_F(AdsTest, OneUnitSlotsNeedTheirFlagAndTheFirstNetwork) {
    AdsScript* ads = MakeManager();
    ads->AdsOn = true;
    ads->Request_TopCenterB();
    ads->Show_TopCenterB();
    EXPECT_FALSE(ads->View(Slot::TopCenter, 0)->IsShown());
    ads->TCBanner = true;
    ads->ZerkoOn = false;
    ads->Show_TopCenterB();
    EXPECT_FALSE(ads->View(Slot::TopCenter, 0)->IsShown());
    ads->ZerkoOn = true;
    ads->Show_TopCenterB();
    EXPECT_TRUE(ads->View(Slot::TopCenter, 0)->IsShown());
    // A slot of this kind has a unit 0 only, so asking for unit 1 gives null and must be checked
    // before use.
    EXPECT_EQ(ads->View(Slot::TopCenter, 1), nullptr);
    ads->Hide_TopCenterB();
    EXPECT_FALSE(ads->View(Slot::TopCenter, 0)->IsShown());
}

TEST_F(AdsTest, ALoadedBannerShowsItsStripAndHidingTheSlotTakesItAway) {
    RemoteValues(true, true);
    // Only the second fall-back fills, so the strips below can come from no other unit.
    Settings(std::string(R"({"firstNetwork": {"units": {")") + kEditorBanner2 + R"(": {"fill": "loads"}}}})");
    AdsScript* ads = MakeManager();
    Run(0.5);
    EXPECT_FALSE(ads->TLBanner);
    // Slots share the same unit ids, so a filling unit sets the matching flag in several of them:
    // top left and bottom left large both have their third flag on.
    EXPECT_TRUE(ads->TLBanner2);
    EXPECT_TRUE(ads->BLLBanner2);
    // Loading alone puts nothing on screen; a strip needs a call that shows it.
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
    ads->Show_ZerkoeOnlyTopBoth();
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopRight));
    EXPECT_TRUE(Logged(std::string("FirstAdNetwork: banner ") + kEditorBanner2 + " shown at top left"));
    // Takes away both top strips that the call before put up, and the log line names the unit and
    // the place.
    ads->Gameplaybanner();
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopRight));
    EXPECT_TRUE(Logged(std::string("FirstAdNetwork: banner ") + kEditorBanner2 + " hidden at top left"));

    // A new request replaces the views: a shown one goes away with it, the flags stay.
    ads->Show_TopLeftB();
    // The address is kept only to compare it with the view that the new request makes.
    BannerView* before = ads->View(Slot::TopLeft, 2);
    ads->Request_TopLeftB();
    EXPECT_NE(ads->View(Slot::TopLeft, 2), before);
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
    EXPECT_TRUE(ads->TLBanner2);
}

// Surviving a scene load is checked through the scene the object belongs to, without loading
// another one.
TEST_F(AdsTest, TheManagerSurvivesSceneLoadsAndLoadsBuildIndexOneAfterThreeSeconds) {
    AdsScript* ads = MakeManager();
    EXPECT_EQ(ads->gameObject->scene(), World::Get().dontDestroyScene());
    // 2.9 s are 145 frames, just before the three seconds are up, so the call is still waiting.
    // Ten more frames reach 3.1 s, and by then it must have run.
    Run(2.9);
    EXPECT_TRUE(ads->IsInvoking("LoadScene"));
    Run(0.2);
    EXPECT_FALSE(ads->IsInvoking("LoadScene"));
}

}  // namespace
}  // namespace adstest
