#include <gtest/gtest.h>

#include "engine/loop/EngineState.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetExternalLinksEnabled(false);  // never start a browser from the tests
        ResetEngineState();
        Log::ClearRing();
    }
    void TearDown() override { ResetEngineState(); }
};

TEST_F(OpenURLTest, AcceptsPlainHttpsLinks) {
    const char* links[] = {
        "https://example.com",
        "https://play.google.com/store/apps/details?id=com.game.longshot&hl=en",
        "HTTPS://Example.COM/",
        "https://sub-domain.example.org:8443/path/to/page#section",
        "https://example.com/user/@name?q=a%20b",
        "https://localhost",
    };
    for (const char* link : links) {
        SCOPED_TRACE(link);
        Log::ClearRing();
        EXPECT_TRUE(Platform::OpenURL(link));
        EXPECT_TRUE(Log::Contains(std::string("Open link: ") + link));
        ASSERT_FALSE(Platform::OpenedLinks().empty());
        EXPECT_EQ(Platform::OpenedLinks().back(), link);
    }
    EXPECT_EQ(Platform::OpenedLinks().size(), std::size(links));
}

TEST_F(OpenURLTest, RefusesEverythingElse) {
    const std::string links[] = {
        "",
        "http://example.com",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com",
        "https:example.com",
        "https://evil.com;rm -rf",
        "https://evil.com;rm",
        "https://evil.com|cat",
        "https://evil.com$(id)",
        "https://user@example.com",
        "https://user:password@example.com/",
        "https://exa mple.com",
        "https://example.com/a b",
        " https://example.com",
        "https://",
        "https:///path",
        "https://:443/",
        "https://?q=1",
        "https://example.com/\"onclick",
        "https://example.com/'x'",
        "https://example.com/`id`",
        "https://example.com/\x01",
        "https://example.com/\n--flag",
        std::string("https://example.com/\0x", 21),
        "https://example.com\\@evil.com",
        "https://ex\xc3\xa4mple.com",
        "https://example..com",
        "https://.example.com",
        "https://example.com.",
        "https://-example.com",
        "https://example-.com",
        "https://example.com:",
        "https://example.com:0",
        "https://example.com:65536",
        "https://example.com:80a",
        "https://[::1]/",
        "--help",
    };
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        Log::ClearRing();
        EXPECT_FALSE(Platform::OpenURL(link));
        EXPECT_TRUE(Log::Contains("Refusing to open link: "));
        EXPECT_FALSE(Log::Contains("Open link:"));
    }
    EXPECT_TRUE(Platform::OpenedLinks().empty());
}

TEST_F(OpenURLTest, RefusalSaysWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.com", "only https links are allowed"},
        {"https://user@example.com", "user name in link"},
        {"https://", "link has no host"},
        {"https://a b", "space in link"},
        {"https://example.com:99999", "bad port in link"},
    };
    for (const auto& [link, reason] : cases) {
        Log::ClearRing();
        EXPECT_FALSE(Platform::OpenURL(link));
        EXPECT_TRUE(Log::Contains(std::string("Refusing to open link: ") + reason)) << link;
    }
}

}  // namespace
