#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that forgets its own data directory lands in a scratch one, never in the
    // player's preference path.
    std::string scratch = (std::filesystem::temp_directory_path() / "longshot-xdg-XXXXXX").string();
    if (::mkdtemp(scratch.data())) ::setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    // Tests look at the log through the ring; echo only warnings and errors.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
