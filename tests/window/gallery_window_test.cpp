// The gallery in a real window (skipped without a display; CTest runs these under xvfb-run):
// the picture the game wrote in a window run shows the scene, its title and its radar, and
// mouse and touch events pushed into SDL's queue press the buttons a player could press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "app/App.h"
#include "demo/GalleryRadar.h"
#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Png.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "platform/TempDir.h"
#include "render/WindowTest.h"

using namespace engine;

namespace {

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// A screen rect (origin bottom-left) of a gallery object, laid out at 1280x720.
engine::Rect ScreenRectOf(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect();
}

struct Counts {
    int light = 0;   // near white
    int greenish = 0;
    int total = 0;
};

// Pixels of a screen rect (origin bottom-left) of the picture.
Counts Count(const Png::Image& img, const engine::Rect& r) {
    Counts c;
    for (int y = std::max(0, int(r.yMin())); y < std::min(img.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.xMin())); x < std::min(img.width, int(r.xMax())); ++x) {
            const uint8_t* p = img.rgba.data() + (std::size_t(img.height - 1 - y) * img.width + x) * 4;
            ++c.total;
            if (p[0] + p[1] + p[2] > 690) ++c.light;
            if (p[1] > p[0] + 20 && p[1] >= p[2]) ++c.greenish;
        }
    return c;
}

// Lays the gallery out without a window, so a screenshot can be checked against where its
// title and radar belong.
class GalleryLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        SceneManager::Install();
        Log::ClearRing();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Gallery"));
    }
    void TearDown() override { ResetEngineState(); }
};

// Headless too: the file loads with every reference found, and a few seconds of play (the
// drone, the sparks, the radar's readout) log nothing wrong.
TEST_F(GalleryLayout, LoadsWholeAndPlaysWithoutComplaint) {
    for (int f = 0; f < 180; ++f) World::Get().Frame(1.0 / 60.0);
    for (const LogLine& line : Log::Recent()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    auto* radar = static_cast<demo::GalleryRadar*>(World::Get().FindObjectOfType(demo::GalleryRadar::StaticType()));
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->center);
    EXPECT_GT(radar->contactsInRange(), 5);
    EXPECT_EQ(GameObject::Find("Canvas/Radar Caption/Readout")->GetComponent<Text>()->text,
              "Contacts " + std::to_string(radar->contactsInRange()) + "   Pings 0");
}

TEST_F(GalleryLayout, ScreenshotShowsTheSceneTheTitleAndTheRadar) {
    const char* path = std::getenv("LONGSHOT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "no screenshot given";
    const auto bytes = Files::ReadAll(path);
    ASSERT_TRUE(bytes.has_value()) << "the game wrote no screenshot at " << path;
    Png::Image img;
    std::string error;
    ASSERT_TRUE(Png::Decode(*bytes, img, &error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GT(window_test::DistinctColours(img), 200u) << "the picture is blank or one flat colour";

    // The title is white glyphs on the dark panel: a bold line of text lights a good share of
    // its rect, and nothing else there is that light.
    const engine::Rect title = ScreenRectOf("Canvas/Panel/Title");
    const Counts t = Count(img, title);
    EXPECT_GT(t.light, t.total / 25) << "the title text is missing";
    EXPECT_LT(t.light, t.total / 2) << "the title rect is a white block, not text";
    // The rect of the empty readout's neighbour, the rule under the subtitle: no light glyphs.
    EXPECT_EQ(Count(img, ScreenRectOf("Canvas/Panel/Rule")).light, 0);

    // The radar's green scope face at the top-right.
    auto* radar = static_cast<demo::GalleryRadar*>(World::Get().FindObjectOfType(demo::GalleryRadar::StaticType()));
    ASSERT_NE(radar, nullptr);
    const engine::Rect gui = radar->ScopeRect();
    const engine::Rect scope{gui.x, float(Screen::height) - gui.yMax(), gui.width, gui.height};
    EXPECT_GT(Count(img, scope).greenish, int(scope.width * scope.height * 0.5f)) << "no radar drawn";
}

// The game as `longshot --scene Gallery` starts it, in its window; the tests push SDL events
// into the queue the app reads each frame.
class GalleryPointer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveDisplay()) return;
        dir_ = std::make_unique<TempDir>();
        app::Options o;
        o.scene = "Gallery";
        o.dataDir = dir_->path;
        o.seed = 1;
        app_ = std::make_unique<app::App>(o);
        std::string error;
        if (!app_->Start(error)) {
            why_ = error;
            app_.reset();
            return;
        }
        app_->Step();
    }
    static void TearDownTestSuite() {
        if (app_) app_->Shutdown();
        app_.reset();
        dir_.reset();
        SDL_Quit();
    }
    void SetUp() override {
        if (!app_) GTEST_SKIP() << "no window" << (why_.empty() ? "" : ": " + why_);
        radar_ = static_cast<demo::GalleryRadar*>(World::Get().FindObjectOfType(demo::GalleryRadar::StaticType()));
        ASSERT_NE(radar_, nullptr);
    }

    // SDL's window coordinates: pixels from the top-left.
    static void Push(Uint32 type, Vector2 screen) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(screen.x);
            e.button.y = int(float(Screen::height) - screen.y);
        } else {
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = screen.x / float(Screen::width);
            e.tfinger.y = 1.0f - screen.y / float(Screen::height);
            e.tfinger.pressure = 1.0f;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A press in one frame and the release in the next, as a hand does it.
    static void Tap(Vector2 screen, bool touch) {
        Push(touch ? SDL_FINGERDOWN : SDL_MOUSEBUTTONDOWN, screen);
        app_->Step();
        Push(touch ? SDL_FINGERUP : SDL_MOUSEBUTTONUP, screen);
        app_->Step();
        app_->Step();
    }

    static inline std::unique_ptr<TempDir> dir_;
    static inline std::unique_ptr<app::App> app_;
    static inline std::string why_;
    demo::GalleryRadar* radar_ = nullptr;
};

struct TapCase {
    const char* what;
    const char* at;  // the object whose rect centre is tapped
    float up;        // moved up from the centre by this share of the rect's height
    bool touch;
    int presses;     // Ping calls the tap makes
};

const TapCase kTaps[] = {
    {"a click at a button's centre presses it", "Canvas/Panel/Ping", 0.0f, false, 1},
    {"a finger on a button presses it", "Canvas/Panel/Ping", 0.0f, true, 1},
    {"a click beside the centre, still on the button", "Canvas/Panel/Ping", 0.4f, false, 1},
    {"a click on a pass-through gloss reaches the button behind it", "Canvas/Panel/Fire Gloss", 0.0f, false, 1},
    {"a finger on the pass-through gloss reaches the button too", "Canvas/Panel/Fire Gloss", 0.0f, true, 1},
    {"a button under a lock plate cannot be pressed", "Canvas/Panel/Secret", 0.0f, false, 0},
    {"nor by a finger", "Canvas/Panel/Secret", 0.0f, true, 0},
    {"a button that is not interactable is not pressed", "Canvas/Panel/Launch", 0.0f, false, 0},
    {"a button in a group that is not interactable is not pressed", "Canvas/Panel/Coming Soon/Shop", 0.0f, false, 0},
    {"a click on the 3D view presses nothing", "Canvas/Radar Caption", -3.0f, false, 0},
};

TEST_F(GalleryPointer, TapsPressWhatAPlayerCouldPress) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.what);
        const engine::Rect r = ScreenRectOf(c.at);
        const int before = radar_->pings;
        Tap({r.center().x, r.center().y + r.height * c.up}, c.touch);
        EXPECT_EQ(radar_->pings - before, c.presses);
    }
}

// The system's application events come through the same queue: a "will" and a "did" for each
// move, heard once; low memory and termination act at the frame that reads them.
TEST_F(GalleryPointer, SdlApplicationEventsReachTheLifecycle) {
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    const std::uint64_t from = Log::LinesWritten();
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    app_->Step();
    EXPECT_TRUE(AppLifecycle::InBackground());
    EXPECT_TRUE(AppFocus::InBackground());
    EXPECT_TRUE(Log::ContainsSince(from, "Store and progress committed (background)"));
    const std::uint64_t afterFirst = Log::LinesWritten();
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    app_->Step();
    EXPECT_FALSE(AppLifecycle::InBackground());
    EXPECT_FALSE(AppFocus::InBackground());
    EXPECT_FALSE(Log::ContainsSince(afterFirst, "Store and progress committed (background)")) << "committed twice";

    push(SDL_APP_LOWMEMORY);
    app_->Step();
    EXPECT_TRUE(Log::ContainsSince(afterFirst, "Low memory: dropped"));
    push(SDL_APP_TERMINATING);
    app_->Step();
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_TRUE(Log::ContainsSince(afterFirst, "Store and progress committed (terminating)"));
    Platform::ClearQuitRequest();  // the suite's window plays on
}

TEST_F(GalleryPointer, APressedButtonShowsItsPressAndTheRadarCounts) {
    auto* ping = GameObject::Find("Canvas/Panel/Ping")->GetComponent<Button>();
    ASSERT_NE(ping, nullptr);
    const Vector2 centre = ScreenRectOf("Canvas/Panel/Ping").center();
    const int before = radar_->pings;
    Push(SDL_MOUSEBUTTONDOWN, centre);
    app_->Step();
    EXPECT_EQ(ping->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(radar_->pings, before) << "a press alone is not a click";
    // Released off the button: no click.
    Push(SDL_MOUSEBUTTONUP, {centre.x, centre.y + 200});
    app_->Step();
    EXPECT_EQ(radar_->pings, before);
    EXPECT_NE(ping->currentSelectionState(), SelectionState::Pressed);
    Tap(centre, false);
    EXPECT_EQ(radar_->pings, before + 1);
    EXPECT_NE(GameObject::Find("Canvas/Radar Caption/Readout")->GetComponent<Text>()->text.find("Pings " + std::to_string(before + 1)),
              std::string::npos);
}

}  // namespace

namespace {

struct BlipCase {
    const char* what;
    float yaw;           // the centre's heading, degrees clockwise from +z seen from above
    Vector3 world;
    bool shown;
    Vector2 offset;      // from the scope's middle in GUI pixels (y down), when shown
};

// The scope is 200 px across for 20 units of range: 5 px per unit.
const BlipCase kBlips[] = {
    {"ahead is up", 0, {0, 0, 10}, true, {0, -50}},
    {"right is right", 0, {10, 0, 0}, true, {50, 0}},
    {"behind is down", 0, {0, 0, -4}, true, {0, 20}},
    {"height does not count", 0, {0, 30, 10}, true, {0, -50}},
    {"turned right, what was right is ahead", 90, {10, 0, 0}, true, {0, -50}},
    {"turned right, what was ahead is left", 90, {0, 0, 10}, true, {-50, 0}},
    {"turned about, ahead is down", 180, {0, 0, 10}, true, {0, 50}},
    {"past the range is not shown", 0, {0, 0, 20.5f}, false, {}},
    {"a diagonal past the range", 0, {15, 0, 15}, false, {}},
};

TEST(GalleryRadarScope, ContactsShowAroundTheHeading) {
    ResetEngineState();
    auto* eye = new GameObject("Eye");
    eye->transform()->SetPosition({3, 1.7f, -2});
    auto* radar = (new GameObject("Radar"))->AddComponent<demo::GalleryRadar>();
    radar->size = 200;
    radar->margin = 20;
    radar->range = 20;
    radar->center = eye->transform();
    const engine::Rect scope = radar->ScopeRect();
    EXPECT_EQ(scope.x, 1280 - 20 - 200);
    EXPECT_EQ(scope.y, 20);
    for (const BlipCase& c : kBlips) {
        SCOPED_TRACE(c.what);
        eye->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        Vector2 p;
        ASSERT_EQ(radar->BlipPosition(eye->transform()->position() + c.world, p), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(p.x - scope.center().x, c.offset.x, 0.01f);
        EXPECT_NEAR(p.y - scope.center().y, c.offset.y, 0.01f);
    }
    ResetEngineState();
}

}  // namespace
