// A process killed in the middle of saving must leave a progress file that still loads, and
// whatever temporary file it left is gone after the next start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "core/saveload_fixture.h"
#include "engine/core/Json.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Runs in the forked child: saves Level 2..9 in turn until killed. Reports once after the
// first save so the parent knows the file exists.
[[noreturn]] void saveForever(int readyFd) {
    Log::SetStderrEnabled(false);
    SaveData::Replace(SaveData(2, 0));
    SaveLoad::SaveProgress();
    const char ready = 'r';
    if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
    // Bounded so an orphan cannot run forever if the parent dies first.
    for (long i = 1; i < 2'000'000; ++i) {
        SaveData::Instance->Level = 2 + int(i % 8);
        SaveLoad::SaveProgress();
    }
    ::_exit(0);
}

TEST_F(SaveLoadTest, KilledWhileSavingLeavesAValidFile) {
    std::mt19937 random(20240307);  // fixed seed: the same kill moments in every run
    std::uniform_int_distribution<int> waitMicros(200, 3000);
    int leftovers = 0;  // rounds whose kill left a temporary file

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char ready = 0;
        const ssize_t got = ::read(pipeFds[0], &ready, 1);
        ::close(pipeFds[0]);

        std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the saving process did not start";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process ended early";

        // What the next start does first.
        const int removed = Files::RemoveStaleTemporaries(dir.path);
        if (removed > 0) ++leftovers;
        EXPECT_LE(removed, 1);
        EXPECT_THAT(dir.Names(), ElementsAre("SavedGame.json"));

        const std::optional<std::string> text = Files::ReadAll(path());
        ASSERT_TRUE(text.has_value());
        json::Value doc;
        json::ParseError error;
        ASSERT_TRUE(json::Parse(*text, doc, error) && doc.isObject()) << *text;
        const json::Value* levelValue = doc.find("Level");
        const json::Value* hash = doc.find("hashOfSaveData");
        ASSERT_TRUE(levelValue && levelValue->isInt() && hash) << *text;
        const int level = int(levelValue->asInt());
        EXPECT_GE(level, 2);
        EXPECT_LE(level, 9);
        EXPECT_EQ(hash->asString(), SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(level, 0))));

        Log::ClearRing();
        freshLoad();
        EXPECT_FALSE(Log::Contains(kResetWarning));
        EXPECT_EQ(SaveData::Instance->Level, level);
    }
    // Most kills land while a save is under way; a run where none did tested no leftover.
    EXPECT_GT(leftovers, 0);
}

}  // namespace
