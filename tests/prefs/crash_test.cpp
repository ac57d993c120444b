// A game killed at any moment (SIGKILL: no handler, no Close) must leave a store that opens
// cleanly and holds exactly the last committed frame, or the one being committed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "prefs/PrefsFixture.h"

using engine::PlayerPrefs;

namespace {

constexpr int kFillers = 50;
constexpr int kMaxFrames = 100000;  // a child that is never killed still ends
const std::string kPadding(300, '#');

std::vector<std::string> fillerKeys() {
    std::vector<std::string> keys;
    for (int k = 0; k < kFillers; ++k) keys.push_back("filler" + std::to_string(k));
    return keys;
}

// Every frame writes the frame number into "a", the fillers, "s" and "b", commits, and then
// reports the number on `out`. A torn commit would show as keys that disagree.
[[noreturn]] void writer(const std::string& path, const std::vector<std::string>& fillers, int out) {
    engine::Log::ClearRing();
    if (!PlayerPrefs::Open(path) || engine::Log::ErrorCount() != 0) _exit(2);
    int frame = PlayerPrefs::GetInt("a");
    for (int n = 0; n < kMaxFrames; ++n) {
        ++frame;
        PlayerPrefs::SetInt("a", frame);
        for (const std::string& key : fillers) PlayerPrefs::SetInt(key, frame);
        PlayerPrefs::SetString("s", std::to_string(frame) + kPadding);
        PlayerPrefs::SetInt("b", frame);
        PlayerPrefs::EndOfFrame();
        if (write(out, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
    _exit(0);
}

// Reads frame reports until `count` arrived (or the pipe ends); returns the last one seen.
int readReports(int in, int count, int last) {
    int frame = 0;
    for (int got = 0; got < count; ++got) {
        if (read(in, &frame, sizeof frame) != sizeof frame) break;
        last = frame;
    }
    return last;
}

}  // namespace

TEST_F(PrefsTest, AKilledWriterLeavesTheLastCommittedFrame) {
    const std::vector<std::string> fillers = fillerKeys();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int confirmed = 0;  // the highest frame a child reported as committed

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writer(path, fillers, fds[1]);
        }
        close(fds[1]);

        // Let the child get a random number of frames in (0: kill it while it opens), then
        // give it a random extra moment so the kill lands anywhere in a frame.
        confirmed = readReports(fds[0], int(rng() % 30), confirmed);
        volatile unsigned spin = rng() % 200000;
        while (spin > 0) spin = spin - 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        confirmed = readReports(fds[0], kMaxFrames, confirmed);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with status " << WEXITSTATUS(status);

        engine::Log::ClearRing();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        ASSERT_TRUE(movedAside().empty());

        const int a = PlayerPrefs::GetInt("a", -1);
        if (confirmed == 0 && a == -1) {
            EXPECT_FALSE(PlayerPrefs::HasKey("b"));  // nothing committed yet: nothing at all
        } else {
            EXPECT_GE(a, confirmed) << "a reported commit was lost";
            EXPECT_LE(a, confirmed + 1);
            EXPECT_EQ(PlayerPrefs::GetInt("b", -1), a);
            EXPECT_EQ(PlayerPrefs::GetString("s"), std::to_string(a) + kPadding);
            for (const std::string& key : fillers) ASSERT_EQ(PlayerPrefs::GetInt(key, -1), a) << key;
        }
        PlayerPrefs::Close();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(confirmed, 0) << "the children never got a frame done";
}
