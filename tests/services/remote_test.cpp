// The remote settings service: origins, its cache, typed reads and the https fetch.
#include "ServicesFixture.h"

#include <optional>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/services/HttpsFetch.h"
#include "engine/services/RemoteSettings.h"

using namespace engine;
using namespace engine::services;

namespace servicetest {
namespace {

class RemoteTest : public ServicesTest {};

TEST_F(RemoteTest, ARemoteFetchIsCachedAndAFailedFetchLaterReportsTheCache) {
    Settings(R"({"remoteSettings": {"origin": "remote", "values": {"AdsOnSetting": true, "BannerId": "b-7"}}})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);
    EXPECT_TRUE(RemoteSettings::GetBool("AdsOnSetting"));
    ASSERT_TRUE(Files::Exists(RemoteSettings::CachePath()));

    // The offline settings carry no values, so the b-7 read after this reset has to come from the
    // file the first fetch wrote.
    RemoteSettings::Reset();
    Settings(R"({"remoteSettings": {"origin": "offline"}})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached);
    EXPECT_EQ(RemoteSettings::GetString("BannerId"), "b-7");

    // A damaged cache is kept aside and the fetch counts as having nothing.
    ASSERT_TRUE(Files::WriteAtomic(RemoteSettings::CachePath(), "{ not json"));
    RemoteSettings::Reset();
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_FALSE(Files::Exists(RemoteSettings::CachePath()));
    EXPECT_FALSE(RemoteSettings::HasKey("BannerId"));
    // The cache path no longer exists, yet one name is left in the directory, so the bad file was
    // moved rather than deleted.
    EXPECT_EQ(dir.Names().size(), 1u);  // the damaged copy
}

TEST_F(RemoteTest, ValuesOfTheWrongTypeReadAsTheCallersDefault) {
    Settings(R"({"remoteSettings": {"origin": "remote", "values": {
        "flag": true, "text": "t", "whole": 7, "big": 9999999999, "real": 1.5, "nothing": null }}})");
    ASSERT_EQ(Fetch(), ConfigOrigin::Remote);
    // One row holds a key and the result expected from each of the four typed reads of it.
    struct Case {
        const char* key;
        bool b;
        const char* s;
        int i;
        float f;
    };
    // A whole number reads as int and as float, but a fraction is not cut down: 1.5 gives the int
    // default -1. 9999999999 is above the 32-bit limit of 2147483647, so GetInt gives -1 while
    // GetFloat still returns the nearest float. A null value reads just like an absent key.
    const Case cases[] = {
        {"flag", true, "dflt", -1, -1.0f}, {"text", false, "t", -1, -1.0f},  {"whole", false, "dflt", 7, 7.0f},
        {"big", false, "dflt", -1, 9999999999.0f}, {"real", false, "dflt", -1, 1.5f}, {"nothing", false, "dflt", -1, -1.0f},
        {"absent", false, "dflt", -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(RemoteSettings::GetBool(c.key, false), c.b);
        EXPECT_EQ(RemoteSettings::GetString(c.key, "dflt"), c.s);
        EXPECT_EQ(RemoteSettings::GetInt(c.key, -1), c.i);
        EXPECT_FLOAT_EQ(RemoteSettings::GetFloat(c.key, -1.0f), c.f);
    }
}

TEST_F(RemoteTest, OnlyHttpsAddressesAreFetched) {
    // The scheme matches in either case. An address with no host, or with a space or newline in
    // it, is refused even when it starts with https.
    const std::pair<const char*, bool> urls[] = {
        {"https://settings.example.com/longshot.json", true}, {"HTTPS://example.com/x", true},
        {"http://example.com/x", false},  {"file:///etc/passwd", false},  {"ftp://example.com", false},
        {"https://", false},  {"https://exa mple.com", false},  {"https://example.com/\n", false},
    };
    // FetchAddressProblem returns a description of the problem, so an empty result means the
    // address is accepted.
    for (const auto& [url, ok] : urls) EXPECT_EQ(FetchAddressProblem(url).empty(), ok) << url;

    // The same rule has to hold through the whole service: the refused address ends as Default and
    // leaves a log line that quotes it.
    Settings(R"({"remoteSettings": {"url": "http://settings.example.com/x.json"}})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_TRUE(Logged("RemoteSettings: not fetching 'http://settings.example.com/x.json': only https:// addresses are fetched"));
}

TEST_F(RemoteTest, AnUnreachableServerEndsAsAFailedFetch) {
    // Nothing listens on port 1 of this machine: the connection is refused at once.
    Settings(R"({"remoteSettings": {"url": "https://127.0.0.1:1/settings.json", "timeout": 5}})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    bool warned = false;
    // Only the beginning of the line is compared, since rfind with position 0 can match nowhere
    // else. The reason after the colon comes from the network layer and may differ between
    // systems.
    for (const LogLine& l : Log::Recent())
        warned = warned || l.text.rfind("RemoteSettings: fetching https://127.0.0.1:1/settings.json failed: ", 0) == 0;
    EXPECT_TRUE(warned);
}

TEST_F(RemoteTest, EveryListenerHearsOneFetchOnceAndRemovedOnesHearNothing) {
    Settings(R"({"remoteSettings": {"origin": "default"}})");
    std::vector<int> heard;
    RemoteSettings::AddFetchCompleted([&](const ConfigResponse&) { heard.push_back(1); });
    // The handle is kept because RemoveFetchCompleted needs it to pick out this one listener.
    const auto gone = RemoteSettings::AddFetchCompleted([&](const ConfigResponse&) { heard.push_back(2); });
    RemoteSettings::AddFetchCompleted([&](const ConfigResponse&) { heard.push_back(3); });
    RemoteSettings::RemoveFetchCompleted(gone);
    RemoteSettings::FetchConfigs({}, {});
    RemoteSettings::FetchConfigs({}, {});  // joins the one under way
    Frames(1);
    // Completion is not reported within the first frame, so listeners must not count on a result
    // straight after FetchConfigs.
    EXPECT_TRUE(heard.empty());
    Run(1);
    // Two FetchConfigs calls give one entry per remaining listener, in the order they were added;
    // a second fetch would have given 1, 3, 1, 3.
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace servicetest
