#pragma once
// A fresh world, data directory and set of services for the service stand-in tests; the
// settings start from the built-in ones. Frames are 0.02 s of real time.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/services/RemoteSettings.h"
#include "platform/TempDir.h"

namespace servicetest {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void Settings(const std::string& json);
    static void Frames(int n);
    static void Run(double seconds);
    static bool Logged(const std::string& line);
    // Fetches the remote settings and returns the origin the listener heard (nothing if no
    // answer came).
    static std::optional<engine::services::ConfigOrigin> Fetch();

    TempDir dir;
};

}  // namespace servicetest
