// The assets folder and the layer-name table.
#include "SceneTest.h"

#include <cstdlib>

#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

using engine::Assets;
using engine::LayerMask;

TEST(AssetsNames, OnlyNamesThatStayInsideTheirFolderAreSafe) {
    // A slash may separate folders, and spaces, dots, hyphens and underscores may stand inside a
    // name. An empty, "." or ".." segment is refused wherever it falls, so "a/../b" fails even
    // though it would resolve to a place inside the folder.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"SplashScreen", true},  {"Hunt/Only_de_dust", true}, {"Level 2.v1-b", true},
        {"", false},             {"../secret", false},        {"a/../b", false},
        {"/etc/passwd", false},  {"a//b", false},             {"a/", false},
        {".", false},            {"a\\b", false},             {"semi;colon", false},
        {"new\nline", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(Assets::IsSafeName(name), safe) << '"' << name << '"';
}

TEST(AssetsRoot, SetRootJoinsPathsAndAnEmptyRootGoesBackToTheDefault) {
    // Read before the root changes, so the later comparison shows that SetRoot raises the counter.
    const uint32_t g = Assets::Generation();
    Assets::SetRoot("/tmp/somewhere//");
    EXPECT_EQ(Assets::Root(), "/tmp/somewhere");
    EXPECT_EQ(Assets::Path("scenes/A.json"), "/tmp/somewhere/scenes/A.json");
    EXPECT_GT(Assets::Generation(), g);
    // The root is shared by the whole process and this test has no fixture to restore it, so this
    // call also cleans up for later tests.
    Assets::SetRoot("");
    const char* env = std::getenv("LONGSHOT_ASSETS");
    // A variable that is set but empty counts as unset.
    EXPECT_EQ(Assets::Root(), env && *env ? std::string(env) : std::string(LONGSHOT_SOURCE_DIR "/assets"));
}

class LayersTest : public SceneTest {};

TEST_F(LayersTest, BuiltInNamesWithoutALayersFile) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // An unknown name adds no bit and logs nothing: bits 0 and 5 give 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), 1 | (1 << 5));
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(LayersTest, GameLayersComeFromTheLayersFileAndMistakesAreLogged) {
    Write("layers.json", R"({
  "8": "Player",
  "31": "Top",
  "4": "Sea",
  "40": "Far",
  "x": "Odd",
  "9": "Player",
  "10": 3,
  "3": "Enemy"
})");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Top"), 31);
    // The last entry still counts after five bad ones: a mistake costs only its own entry.
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 3);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    // The first use of a name wins, so "Player" stays on 8 and layer 9 has no name.
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    // The shifts are unsigned because bit 31 is the sign bit of int; the mask comes out negative.
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Player", "Top"}), int((1u << 8) | (1u << 31)));
    const std::string all = ErrorText();
    EXPECT_NE(all.find("assets/layers.json:4: layer 4 is built in (Water)"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/layers.json:5: \"40\" is not a layer number"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/layers.json:6: \"x\" is not a layer number"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/layers.json:7: layer name \"Player\" is used twice"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/layers.json:8: layer 10: expected a name"), std::string::npos) << all;

    // Scene files use the names for object layers and masks.
    engine::Scene* scene = engine::SceneFiles::LoadText(
        R"({"objects": [{"name": "P", "layer": "Player", "components": [{"type": "TestMover", "mask": ["Player", "Default"]}]},
                        {"name": "Q", "components": [{"type": "TestMover", "mask": -1}]}]})",
        "mem", "Mem");
    ASSERT_NE(scene, nullptr) << ErrorText();
    EXPECT_EQ(scene->roots[0]->layer, 8);
    EXPECT_EQ(scene->roots[0]->GetComponent<TestMover>()->mask.value, (1 << 8) | 1);
    // A plain number is taken as the raw mask, and -1 has all 32 bits set.
    EXPECT_EQ(scene->roots[1]->GetComponent<TestMover>()->mask.value, -1);
}

TEST_F(LayersTest, ABrokenLayersFileLeavesTheBuiltInNames) {
    // The doubled comma is a syntax error, so even the well-formed "Player" entry before it is
    // dropped, unlike the single bad entries above.
    Write("layers.json", "{\"8\": \"Player\",,}");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_TRUE(engine::Log::Contains("assets/layers.json:1: ")) << ErrorText();
}

}  // namespace
}  // namespace scenetest
