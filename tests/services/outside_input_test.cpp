// What the services read from outside: an address with a user name or password is refused
// and never written to the log, and settings files and the cache are read up to a bound.
#include <filesystem>
#include <fstream>
#include <optional>

#include "ServicesFixture.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/services/HttpsFetch.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/ServiceSettings.h"

using namespace engine;
using namespace engine::services;

namespace servicetest {
namespace {

class OutsideInputTest : public ServicesTest {};

TEST_F(OutsideInputTest, CredentialsInTheAddressAreRefusedAndNeverLogged) {
    const std::pair<const char*, bool> urls[] = {
        {"https://user:hunter2@settings.example.com/v.json", true},
        {"https://user@settings.example.com/v.json", true},
        {"https://:hunter2@settings.example.com", true},
        {"https://a@b@settings.example.com", true},
        {"HTTPS://user:hunter2@example.com:8443?x", true},
        {"https://settings.example.com/users/@me?mail=a@b.c#x@y", false},  // '@' after the host is no login
        {"https://settings.example.com:8443/v.json", false},
    };
    for (const auto& [url, refused] : urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(HasCredentials(url), refused);
        EXPECT_EQ(FetchAddressProblem(url) == kCredentialsRefused, refused);
        EXPECT_EQ(AddressForLog(url).find("hunter2"), std::string::npos);
        if (refused) {
            EXPECT_EQ(AddressForLog(url).find("user"), std::string::npos);
        }
    }
    EXPECT_EQ(AddressForLog("https://user:hunter2@example.com/a@b"), "https://***@example.com/a@b");

    // In the settings file: an error naming the file, the line and the field, the address
    // left unset, and nothing fetched; the password appears nowhere in the log.
    Log::ClearRing();
    EXPECT_FALSE(ServiceSettings::Apply("{\n \"remoteSettings\": {\n  \"url\": \"https://user:hunter2@settings.example.com/v.json\",\n"
                                        "  \"origin\": \"remote\", \"values\": {\"AdsOnSetting\": true}}}",
                                        "services.json"));
    EXPECT_TRUE(Logged("services.json:3: remoteSettings.url: " + std::string(kCredentialsRefused) + "; using the default"));
    EXPECT_EQ(ServiceSettings::Current().remoteUrl, "");
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);  // the simulated values, as the rest of the file says
    EXPECT_FALSE(Log::Contains("hunter2"));
    EXPECT_FALSE(Log::Contains("user:hunter2"));
}

TEST_F(OutsideInputTest, SettingsFilesAndTheCachePastTheirBoundAreNotRead) {
    const std::string big = dir.File("services.json");
    std::ofstream(big) << R"({"adCard": {"closeAfter": 9}})";
    std::filesystem::resize_file(big, (std::uintmax_t(1) << 20) + 1);
    ServiceSettings::Load(dir.File("none.json"), big);
    EXPECT_TRUE(Logged(big + ": cannot read the service settings (larger than the 1 MiB allowed); using the defaults"));
    EXPECT_EQ(ServiceSettings::Current().cardCloseAfter, ServiceConfig{}.cardCloseAfter);

    // A cache that grew past the bound is not used, and kept for whoever looks.
    ServiceSettings::UseBuiltIn();
    Settings(R"({"remoteSettings": {"origin": "offline", "delay": 0}})");
    std::ofstream(RemoteSettings::CachePath()) << R"({"values": {"AdsOnSetting": true}})";
    std::filesystem::resize_file(RemoteSettings::CachePath(), (std::uintmax_t(1) << 20) + 1);
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_FALSE(RemoteSettings::HasKey("AdsOnSetting"));
    EXPECT_TRUE(Log::Contains("RemoteSettings: cannot read the cache " + RemoteSettings::CachePath() +
                            " (larger than the 1 MiB allowed); not using it"));
    EXPECT_TRUE(Files::Exists(RemoteSettings::CachePath()));
}

TEST_F(OutsideInputTest, AnAnswerThatIsNoObjectEndsAsAFailedFetch) {
    Settings(R"({"remoteSettings": {"origin": "offline", "delay": 0}})");
    RemoteSettings::TakeAnswer("https://user:hunter2@example.com/v.json", "[1, 2]");
    EXPECT_EQ(RemoteSettings::origin(), ConfigOrigin::Default);
    EXPECT_TRUE(Log::Contains("RemoteSettings: the answer of https://***@example.com/v.json is not a JSON object"));
    RemoteSettings::TakeAnswer("https://example.com/v.json", "{\"Name\": \"caf\xE9\"}");
    EXPECT_EQ(RemoteSettings::origin(), ConfigOrigin::Remote);
    EXPECT_EQ(RemoteSettings::GetString("Name"), "caf\xEF\xBF\xBD");
    EXPECT_FALSE(Log::Contains("hunter2"));
}

}  // namespace
}  // namespace servicetest
