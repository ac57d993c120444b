// The link opener is another program (and the browser after it): it gets the link as its one
// argument and no file of the game, even one a library opened without close-on-exec; its
// standard streams are the game's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempDir.h"
#include "engine/loop/EngineState.h"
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

std::string LinkTarget(const std::string& path) {
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

// The opener is found as xdg-open on the PATH. It runs detached (its parent exits at once), so
// the test takes it over as a subreaper and waits for every descendant to end.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener = dir.File("xdg-open");
        // The recorder: writes its argument and then its open files, as ls sees them.
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$1\" > \"$0.url\"\n"
                                 "exec ls -l /proc/self/fd > \"$0.fds\"\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        Platform::SetExternalLinksEnabled(true);
        ResetEngineState();
    }
    void TearDown() override {
        WaitForDescendants();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        ::setenv("PATH", oldPath.c_str(), 1);
        Platform::SetExternalLinksEnabled(false);
        ResetEngineState();
        Log::CloseFile();
    }
    static void WaitForDescendants() {
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    TempDir dir;
    std::string opener;
    std::string oldPath;
};

TEST_F(LinkOpenerTest, TheOpenerGetsTheLinkAndNoFileOfTheGame) {
    ASSERT_TRUE(Log::OpenFile(dir.File("longshot.log")));
    // As a library might: a file opened without close-on-exec.
    const int stray = ::open(dir.File("stray.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(stray, 0);

    const std::string link = "https://play.google.com/store/apps/details?id=com.longshot.sniper";
    ASSERT_TRUE(Platform::OpenURL(link));
    WaitForDescendants();
    ::close(stray);

    EXPECT_EQ(ReadFile(opener + ".url"), link + "\n");
    const std::string listing = ReadFile(opener + ".fds");
    const std::map<int, std::string> fds = ParseListing(listing);
    ASSERT_EQ(fds.count(1), 1u) << listing;
    EXPECT_EQ(fds.at(0), LinkTarget("/proc/self/fd/0")) << listing;
    EXPECT_EQ(fds.at(1), opener + ".fds") << listing;
    EXPECT_EQ(fds.at(2), LinkTarget("/proc/self/fd/2")) << listing;
    for (const auto& [fd, target] : fds) {
        if (fd <= 2) continue;
        // Only ls's own listing of the folder.
        EXPECT_EQ(target.rfind("/proc/", 0), 0u) << "fd " << fd << " -> " << target << "\n" << listing;
        EXPECT_EQ(target.find(dir.path), std::string::npos) << listing;
    }
}

}  // namespace
