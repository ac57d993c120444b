// The hunt radar: where it sits on the screen, where markers land, what is in range, the
// order of its pictures and how they turn with the camera's heading. What it would draw is
// read from its plan; the GUI matrix of each picture is checked through the GUI's own corner
// transform.
#include "ActorsFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/Navigation.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLoader.h"

namespace actorstest {

using namespace engine;

namespace {

constexpr const char* kBG = "RadarTestBG";
constexpr const char* kLive = "RadarTestLive";
constexpr const char* kDead = "RadarTestDead";
constexpr const char* kCompass = "RadarTestCompass";

void Picture(const char* name, int w, int h) {
    Texture::Register(name, w, h, std::vector<uint8_t>(std::size_t(w) * h * 4, 255));
}

class RadarTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        GUI::ResetState();
        Picture(kBG, 128, 128);
        Picture(kLive, 16, 8);
        Picture(kDead, 12, 12);
        Picture(kCompass, 65, 33);
    }
    void TearDown() override {
        GUI::ResetState();
        ActorsTest::TearDown();
    }

    // The radar on a camera at `at`, shown, with both tags and all pictures.
    Navigation* Radar(Vector3 at = {}, float heading = 0.0f) {
        GameObject* cam = Object("Main Camera");
        cam->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, heading, 0));
        auto* nav = cam->AddComponent<Navigation>();
        nav->EnemyTag = {"Flesh", "Dead"};
        nav->Navtexture = {kLive, kDead};
        nav->NavBG = kBG;
        nav->NavCompass = kCompass;
        nav->isMapShown = true;
        return nav;
    }
    static GameObject* Enemy(Vector3 at, const char* tag = "Flesh") {
        GameObject* go = Object(std::string("Enemy ") + tag);
        go->tag = tag;
        go->transform()->SetPosition(at);
        return go;
    }
    static std::vector<Navigation::Draw> Of(const std::vector<Navigation::Draw>& all, const char* texture) {
        std::vector<Navigation::Draw> out;
        for (const auto& d : all)
            if (d.texture == texture) out.push_back(d);
        return out;
    }
    // Where a GUI point ends up through a matrix, in GUI pixels (origin top-left).
    static Vector2 Through(const Matrix4x4& m, Vector2 p) {
        const Vector3 q = m.MultiplyPoint3x4({p.x, p.y, 0});
        return {q.x, q.y};
    }
    // The point a marker was drawn for: its rect is twice the scaled picture with the
    // top-left corner half a scaled picture up and left of the point.
    static Vector2 MarkerPoint(const Navigation::Draw& d) { return {d.rect.x + d.rect.width / 4, d.rect.y + d.rect.height / 4}; }
};

void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

}  // namespace

TEST_F(RadarTest, CornerPlacementOnTheScreen) {
    struct Case {
        Alignment align;
        Vector2 offset;
        Vector2 corner;
    } cases[] = {
        {Alignment::RightBot, {0, 0}, {880, 320}},
        {Alignment::RightBot, {-10, -20}, {870, 300}},
        {Alignment::None, {15, 25}, {15, 25}},
        {Alignment::LeftTop, {15, 25}, {15, 25}},
        {Alignment::RightTop, {0, 5}, {880, 5}},
        {Alignment::LeftBot, {5, 0}, {5, 320}},
    };
    Navigation* nav = Radar();
    for (const Case& c : cases) {
        nav->PositionAlignment = c.align;
        nav->PositionOffset = c.offset;
        Frames(1);
        ExpectNear(nav->inposition, c.corner, "alignment " + std::to_string(int(c.align)));
    }
    // The screen changing size moves an anchored radar with it.
    Screen::width = 1000;
    Screen::height = 600;
    nav->PositionAlignment = Alignment::RightBot;
    nav->PositionOffset = {0, 0};
    Frames(1);
    ExpectNear(nav->inposition, {600, 200}, "after resize");
}

TEST_F(RadarTest, ScaleAtOrBelowZeroBecomesOneBeforeDrawing) {
    for (float bad : {0.0f, -3.0f}) {
        World::Reset();
        Navigation* nav = Radar();
        nav->Scale = bad;
        Enemy({10, 0, 0});
        // Drawing straight away, before any frame placed the radar, must not divide by it.
        const auto live = Of(nav->Plan(), kLive);
        EXPECT_EQ(nav->Scale, 1.0f);
        ASSERT_FALSE(live.empty());
        ExpectNear(MarkerPoint(live[0]), {210, 200}, "scale " + std::to_string(bad));
    }
}

TEST_F(RadarTest, MarkersSitByWhereTargetsStandFromTheCamera) {
    // Camera at (5, 2, 5): the radar centre is the camera, world +x right, +z up, height ignored.
    struct Case {
        float scale;
        Vector3 target;
        Vector2 point;
    } cases[] = {
        {1, {5, 2, 5}, {200, 200}},   {1, {15, 2, 5}, {210, 200}},   {1, {5, 2, 15}, {200, 190}},
        {1, {-5, 40, -5}, {190, 210}}, {2, {25, 2, 5}, {210, 200}},  {2, {5, 2, -35}, {200, 220}},
        {0.5f, {10, 2, 10}, {210, 190}},
    };
    for (const Case& c : cases) {
        World::Reset();
        Navigation* nav = Radar({5, 2, 5});
        nav->Scale = c.scale;
        nav->Distance = 1000;
        nav->Place();
        const std::string what = "scale " + std::to_string(c.scale) + " target " + std::to_string(c.target.x) + "," +
                                 std::to_string(c.target.z);
        ExpectNear(nav->ConvertToNavPosition(c.target), c.point, what);
        Enemy(c.target);
        const auto live = Of(nav->Plan(), kLive);
        ASSERT_FALSE(live.empty()) << what;
        ExpectNear(MarkerPoint(live[0]), c.point, what);
        // The rect is twice the picture shrunk by the larger of the scale and 1.
        const float k = std::max(c.scale, 1.0f);
        EXPECT_FLOAT_EQ(live[0].rect.width, 16 / k * 2) << what;
        EXPECT_FLOAT_EQ(live[0].rect.height, 8 / k * 2) << what;
    }
}

TEST_F(RadarTest, RangeEdgeCountsTheWorldDistance) {
    struct Case {
        Vector3 target;
        float scale;
        bool shown;
    } cases[] = {
        {{100, 0, 0}, 1, true},      {{100.05f, 0, 0}, 1, false}, {{0, 0, -100}, 1, true},
        {{0, 60, 80}, 1, true},      {{0, 61, 80}, 1, false},     // height counts for the range
        {{150, 0, 0}, 1.5f, true},   {{151, 0, 0}, 1.5f, false},
    };
    for (const Case& c : cases) {
        World::Reset();
        Navigation* nav = Radar();
        nav->Scale = c.scale;
        Enemy(c.target);
        EXPECT_EQ(Of(nav->Plan(), kLive).empty(), !c.shown)
            << c.target.x << "," << c.target.y << "," << c.target.z << " scale " << c.scale;
    }
}

TEST_F(RadarTest, MarkersBeyondTheCircleSitOnTheRimTowardsTheTarget) {
    // Range 300 on a radar of radius 200: in range, but past the circle for a 16-wide marker
    // once the marker's middle is 192 or more from the centre.
    struct Case {
        Vector3 target;
        Vector2 point;
    } cases[] = {
        {{191, 0, 0}, {391, 200}},                     // still fits
        {{192, 0, 0}, {392, 200}},                     // touches the circle: onto the rim, the same place
        {{250, 0, 0}, {392, 200}},                     // right, on the rim
        {{0, 0, 290}, {200, 8}},                       // up
        {{-150, 0, -150}, {200 - 135.765f, 200 + 135.765f}},  // down-left, at 192 along the diagonal
    };
    for (const Case& c : cases) {
        World::Reset();
        Navigation* nav = Radar();
        nav->Distance = 300;
        nav->PositionAlignment = Alignment::LeftTop;
        Enemy(c.target);
        const auto live = Of(nav->Plan(), kLive);
        ASSERT_FALSE(live.empty()) << c.target.x << "," << c.target.z;
        ExpectNear(MarkerPoint(live[0]), c.point, "target " + std::to_string(c.target.x) + "," + std::to_string(c.target.z));
    }
    // The rim follows the radar's placement.
    World::Reset();
    Navigation* nav = Radar();
    nav->Distance = 300;
    nav->PositionAlignment = Alignment::RightBot;
    Enemy({250, 0, 0});
    const auto live = Of(nav->Plan(), kLive);
    ASSERT_FALSE(live.empty());
    ExpectNear(MarkerPoint(live[0]), {880 + 392, 320 + 200}, "bottom-right radar");
}

TEST_F(RadarTest, BackgroundFirstThenMarkersThenCompass) {
    Navigation* nav = Radar();
    nav->PositionAlignment = Alignment::LeftTop;
    nav->PositionOffset = {10, 10};
    Enemy({20, 0, 0});
    Enemy({0, 0, 30}, "Dead");
    Enemy({-20, 0, 0}, "Dead");
    Enemy({40, 0, 0}, "Friend");  // neither tag
    const auto draws = nav->Plan();
    ASSERT_GE(draws.size(), 5u);
    EXPECT_EQ(draws.front().texture, kBG);
    EXPECT_FLOAT_EQ(draws.front().rect.x, 10);
    EXPECT_FLOAT_EQ(draws.front().rect.y, 10);
    EXPECT_FLOAT_EQ(draws.front().rect.width, 400);
    EXPECT_FLOAT_EQ(draws.front().rect.height, 400);
    EXPECT_EQ(draws.back().texture, kCompass);
    // Centred on the radar with halves rounded down: 65 x 33 around (210, 210).
    EXPECT_FLOAT_EQ(draws.back().rect.x, 210 - 32);
    EXPECT_FLOAT_EQ(draws.back().rect.y, 210 - 16);
    EXPECT_FLOAT_EQ(draws.back().rect.width, 65);
    EXPECT_FLOAT_EQ(draws.back().rect.height, 33);
    for (std::size_t i = 1; i + 1 < draws.size(); ++i)
        EXPECT_TRUE(draws[i].texture == kLive || draws[i].texture == kDead) << i << " " << draws[i].texture;

    std::vector<std::pair<float, float>> live, dead;
    for (const auto& d : Of(draws, kLive)) live.emplace_back(MarkerPoint(d).x, MarkerPoint(d).y);
    for (const auto& d : Of(draws, kDead)) dead.emplace_back(MarkerPoint(d).x, MarkerPoint(d).y);
    for (const auto& p : live) EXPECT_EQ(p, std::make_pair(230.0f, 210.0f));
    EXPECT_FALSE(live.empty());
    EXPECT_NE(std::find(dead.begin(), dead.end(), std::make_pair(210.0f, 180.0f)), dead.end());
    EXPECT_NE(std::find(dead.begin(), dead.end(), std::make_pair(190.0f, 210.0f)), dead.end());
    for (const auto& p : dead) EXPECT_TRUE(p == std::make_pair(210.0f, 180.0f) || p == std::make_pair(190.0f, 210.0f));
}

TEST_F(RadarTest, HeadingTurnsTheCompassOrTheMap) {
    // Camera facing world +x (heading 90); an enemy 50 ahead of it.
    struct Case {
        bool mapRotation;
        Vector2 enemyOnScreen;   // where the marker point ends up after the matrix
        Vector2 compassTopLeft;  // where the compass rect's top-left corner ends up
    } cases[] = {
        // North up: the marker stays to the right; the compass turns 90 degrees clockwise, so
        // its top-left corner swings to the top-right of the centre.
        {false, {250, 200}, {200 + 16, 200 - 32}},
        // Heading up: the enemy ahead shows straight up; the compass stays upright.
        {true, {200, 150}, {200 - 32, 200 - 16}},
    };
    for (const Case& c : cases) {
        World::Reset();
        GUI::ResetState();
        Navigation* nav = Radar({}, 90.0f);
        nav->MapRotation = c.mapRotation;
        Enemy({50, 0, 0});
        const auto draws = nav->Plan();
        const auto live = Of(draws, kLive);
        ASSERT_FALSE(live.empty());
        const std::string what = c.mapRotation ? "heading up" : "north up";
        ExpectNear(Through(live[0].matrix, MarkerPoint(live[0])), c.enemyOnScreen, what);
        ExpectNear(Through(draws.back().matrix, {draws.back().rect.x, draws.back().rect.y}), c.compassTopLeft, what);
        // The background turns with the markers.
        EXPECT_EQ(draws.front().matrix, live[0].matrix) << what;
        // Planning leaves the GUI matrix as it found it.
        EXPECT_EQ(GUI::matrix, Matrix4x4::identity) << what;
    }
}

TEST_F(RadarTest, ShownOnlyWhileTheControllerSaysSo) {
    Navigation* nav = Radar();
    nav->isMapShown = false;
    Enemy({10, 0, 0});
    EXPECT_TRUE(nav->Plan().empty());
    nav->gameObject->SendMessage("ShowNavigator", true);
    EXPECT_TRUE(nav->isMapShown);
    EXPECT_FALSE(Of(nav->Plan(), kLive).empty());
    nav->gameObject->SendMessage("ShowNavigator", false);
    EXPECT_TRUE(nav->Plan().empty());
}

TEST_F(RadarTest, OnlyLiveObjectsWithTheTagsShow) {
    Navigation* nav = Radar();
    GameObject* hidden = Enemy({10, 0, 0});
    hidden->SetActive(false);
    GameObject* gone = Enemy({0, 0, 10});
    Object::Destroy(gone);
    Frames(1);
    EXPECT_TRUE(Of(nav->Plan(), kLive).empty());
    // A soldier that dies changes tag and shows with the dead marker from then on.
    hidden->SetActive(true);
    hidden->tag = "Dead";
    const auto draws = nav->Plan();
    EXPECT_TRUE(Of(draws, kLive).empty());
    EXPECT_FALSE(Of(draws, kDead).empty());
}

TEST_F(RadarTest, MissingTagEntryIsLoggedOnceAndTheRestStillDraws) {
    Navigation* nav = Radar();
    nav->EnemyTag = {"Flesh"};
    Enemy({10, 0, 0});
    Enemy({0, 0, 10}, "Dead");
    for (int i = 0; i < 3; ++i) {
        const auto draws = nav->Plan();
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.front().texture, kBG);
        EXPECT_EQ(draws.back().texture, kCompass);
        EXPECT_FALSE(Of(draws, kLive).empty());
        EXPECT_TRUE(Of(draws, kDead).empty());
    }
    int errors = 0;
    for (const LogLine& l : Log::Recent())
        if (l.level == LogLevel::Error && l.text.find("EnemyTag") != std::string::npos &&
            l.text.find("in the inspector !") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(RadarTest, FieldsAreReadFromTheSceneByTheirNames) {
    Scene* scene = SceneFiles::LoadText(R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Navigation", "Size": 240, "Scale": 2, "Distance": 60,
      "PositionAlignment": "RightTop", "PositionOffset": [-16, 16], "MapRotation": true,
      "EnemyTag": ["Flesh", "Dead"], "Navtexture": ["RadarTestLive", "RadarTestDead"],
      "NavBG": "RadarTestBG", "NavCompass": "RadarTestCompass", "switchDistance": 5,
      "radarobjects": [], "borderobjects": []}]}
]})", "radar", "Radar");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0u);
    auto* nav = scene->roots.at(0)->GetComponent<Navigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->PositionAlignment, Alignment::RightTop);
    EXPECT_FLOAT_EQ(nav->Size, 240);
    EXPECT_FLOAT_EQ(nav->Scale, 2);
    EXPECT_FLOAT_EQ(nav->Distance, 60);
    EXPECT_TRUE(nav->MapRotation);
    EXPECT_FALSE(nav->isMapShown);  // hidden until the hunt controller shows it
    EXPECT_EQ(nav->Navtexture.at(1), kDead);
    nav->Place();
    ExpectNear(nav->inposition, {1280 - 240 - 16, 16}, "scene radar");
}

}  // namespace actorstest
