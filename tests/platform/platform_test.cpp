/*
 * Checks how the data directory is chosen, created and joined with file names, and compares hex
 * SHA-256 digests with known ones. The directory is process-wide state, so each test that sets it
 * also resets it at its end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/platform/Hash.h"
#include "engine/platform/Platform.h"
#include "platform/TempDir.h"

using namespace engine;

namespace {

TEST(DataDirTest, SetDirIsCreatedAndJoined) {
    TempDir dir;
    const std::string nested = dir.File("a/b/data");
    Platform::SetDataDir(nested + "//");
    EXPECT_EQ(Platform::DataDir(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(Platform::DataPath("SavedGame.json"), nested + "/SavedGame.json");
    Platform::SetDataDir("");
}

TEST(DataDirTest, DefaultIsTheUserPreferencePathWithoutTrailingSlash) {
    TempDir dir;
    const char* old = ::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, because setenv may invalidate the pointer getenv returned. Later,
    // old serves just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    Platform::SetDataDir("");
    const std::string expected = dir.File("Longshot/Longshot");
    EXPECT_EQ(Platform::DataDir(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(Platform::DataPath("x.db"), expected + "/x.db");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    Platform::SetDataDir("");
}

TEST(HashTest, KnownSha256Vectors) {
    // The 56-byte input needs a second block: 56 bytes, one padding byte and the 8-byte length
    // make 65, over the 64-byte block. The single zero byte catches hashing that stops at a NUL.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(Sha256Hex(input), digest) << input;
}

}  // namespace
