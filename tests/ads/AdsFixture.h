#pragma once
// The ad manager tests' world: a fresh data directory and store, every service forgotten, the
// services' settings built from a small baseline (everything answers after 0.1 s; nothing
// fills; the remote fetch finds nothing) that a test changes with Settings(). Frames are
// 0.02 s of real time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsScript.h"
#include "ads/TavixAdLoad.h"
#include "engine/core/GameObject.h"
#include "platform/TempDir.h"

namespace adstest {

// The editor values the test manager starts with.
inline constexpr const char* kEditorBanner = "ed-banner";
inline constexpr const char* kEditorBanner1 = "ed-banner-1";
inline constexpr const char* kEditorBanner2 = "ed-banner-2";
inline constexpr const char* kEditorInterstitial = "ed-inter";
inline constexpr const char* kEditorInterstitial1 = "ed-inter-1";
inline constexpr const char* kEditorInterstitial2 = "ed-inter-2";
inline constexpr const char* kEditorGameId = "ed-game";

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Applies a settings document over the baseline; the test fails if it has mistakes.
    static void Settings(const std::string& json);
    // Remote values delivered as a fresh fetch: "AdsOnSetting", "ZerkoOnSetting" and `more`
    // (JSON members, e.g. "\"BannerId\": \"x\"").
    static void RemoteValues(bool adsOn, bool zerkoOn, const std::string& more = "");

    // An "AdsManager" with the manager (editor ids above) and, if asked, the loader; live.
    AdsScript* MakeManager(bool withLoader = true);

    static void Frames(int n);
    static void Run(double seconds);
    static bool RunUntil(const std::function<bool()>& condition, int limit = 1000);
    static bool Logged(const std::string& line);
    static bool LoggedContaining(const std::string& part);

    TempDir dir;
};

}  // namespace adstest
