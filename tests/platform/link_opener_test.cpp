// The link opener is another program (and the browser after it): it gets the link as its one
// argument and nothing else of the game. Its standard streams are /dev/null and it inherits
// no open file, even one a library opened without close-on-exec.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempDir.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// fd -> target, from the lines of `ls -l /proc/self/fd` ("... 3 -> /some/file").
std::map<int, std::string> ParseListing(const std::string& listing) {
    std::map<int, std::string> fds;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        const std::size_t start = line.rfind(' ', arrow - 1) + 1;
        fds[std::stoi(line.substr(start, arrow - start))] = line.substr(arrow + 4);
    }
    return fds;
}

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener = dir.File("opener.sh");
        // The recorder: writes its argument and then its open files, as ls sees them.
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$1\" > \"$0.url\"\n"
                                 "exec ls -l /proc/self/fd > \"$0.fds\"\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        Platform::SetLinkOpener(opener);
        Platform::SetExternalLinksEnabled(true);
        Platform::ClearOpenedLinks();
    }
    void TearDown() override {
        Platform::WaitForLinkOpeners();
        Platform::SetExternalLinksEnabled(false);
        Platform::SetLinkOpener("");
        Platform::ClearOpenedLinks();
        Log::CloseFile();
    }
    TempDir dir;
    std::string opener;
};

TEST_F(LinkOpenerTest, TheOpenerGetsTheLinkAndNoFileOfTheGame) {
    ASSERT_TRUE(Log::OpenFile(dir.File("longshot.log")));
    // As a library might: a file opened without close-on-exec.
    const int stray = ::open(dir.File("stray.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(stray, 0);

    const std::string link = "https://play.google.com/store/apps/details?id=com.longshot.sniper";
    ASSERT_TRUE(Platform::OpenURL(link));
    Platform::WaitForLinkOpeners();
    ::close(stray);

    EXPECT_EQ(ReadFile(opener + ".url"), link + "\n");
    const std::string listing = ReadFile(opener + ".fds");
    const std::map<int, std::string> fds = ParseListing(listing);
    ASSERT_EQ(fds.count(1), 1u) << listing;
    EXPECT_EQ(fds.at(0), "/dev/null") << listing;
    EXPECT_EQ(fds.at(1), opener + ".fds") << listing;
    EXPECT_EQ(fds.at(2), "/dev/null") << listing;
    for (const auto& [fd, target] : fds) {
        if (fd <= 2) continue;
        // Only ls's own listing of the folder.
        EXPECT_EQ(target.rfind("/proc/", 0), 0u) << "fd " << fd << " -> " << target << "\n" << listing;
        EXPECT_EQ(target.find(dir.path), std::string::npos) << listing;
    }
}

TEST_F(LinkOpenerTest, AnOpenerThatCannotStartIsLogged) {
    Platform::SetLinkOpener(dir.File("no-such-opener"));
    Log::ClearRing();
    EXPECT_TRUE(Platform::OpenURL("https://example.com/"));
    EXPECT_TRUE(Log::Contains("Cannot open link https://example.com/: No such file or directory"));
}

}  // namespace
