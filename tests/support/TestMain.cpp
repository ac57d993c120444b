#include <gtest/gtest.h>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests look at the log through the ring; echo only warnings and errors.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
