// What the window loop does for sound and screen: the device held while the window is in the
// background, and the screen switch of a run without a window.
#include <SDL.h>

#include "app/App.h"
#include "audio/AudioFixture.h"
#include "engine/loop/EngineState.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

// The braces zero the whole event, so fields a test does not set read as 0 and not as leftover
// memory.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The events are fed in order and the calls compared as a whole list, so a repeated pause or
// resume fails a case just as a missing one does.
struct FocusCase {
    const char* name;
    std::vector<Uint8> events;
    std::vector<std::string> calls;  // what the backend hears
};

TEST_F(AudioTest, BackgroundWindowHoldsTheDeviceNotTheGame) {
    // Being minimised and having lost focus can overlap. However many reasons there are, the
    // device is paused once and set running once, and events that change nothing send nothing.
    const FocusCase cases[] = {
        {"focus lost and back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {"device paused", "device running"}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"device paused", "device running"}},
        {"focus comes back while still minimised",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED},
         {"device paused", "device running"}},
        {"events that change nothing", {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESIZED}, {}},
        {"hidden then shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {"device paused", "device running"}},
    };
    for (const FocusCase& c : cases) {
        // A new object for each case starts with no reason to hold the device, so one case's
        // window state cannot leak into the next.
        engine::BackgroundAudio background;
        backend->calls.clear();
        AudioListener::pause = false;
        for (Uint8 e : c.events) background.OnEvent(WindowEvent(e));
        EXPECT_EQ(backend->calls, c.calls) << c.name;
        EXPECT_FALSE(background.holding()) << c.name;
        EXPECT_FALSE(AudioListener::pause) << c.name << ": the game's own pause is the game's business";
    }

    // A game that paused its audio itself stays paused when the window comes back.
    engine::BackgroundAudio background;
    // The pause is set before the window leaves. Clearing it on return would start sounds that the
    // game itself had silenced.
    AudioListener::pause = true;
    background.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    background.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(AudioListener::pause);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen's values are static and shared by all tests in the program, so they are reset
        // before and after each one.
        ResetEngineState();
        Log::ClearRing();
    }
    void TearDown() override { ResetEngineState(); }
};

TEST_F(ScreenTest, WithoutAWindowTheSwitchOnlyChangesTheValues) {
    // What the full-screen key does: to the display's resolution and back to 1280x720.
    const Resolution desk = Screen::currentResolution();
    EXPECT_EQ(desk.width, 1280);
    EXPECT_EQ(desk.height, 720);
    Screen::SetResolution(1920, 1080, true);
    EXPECT_EQ(Screen::width, 1920);
    EXPECT_EQ(Screen::height, 1080);
    EXPECT_TRUE(Screen::fullScreen);
    EXPECT_EQ(Screen::currentResolution().width, 1280) << "the display's mode does not follow the game's choice";
    Screen::SetResolution(1280, 720, false);
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_FALSE(Screen::fullScreen);

    // One bad dimension refuses the whole request: the valid half of the size is not taken, and
    // neither is the full-screen flag, which stays false although true was asked for.
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, -1}}) {
        Screen::SetResolution(w, h, true);
        EXPECT_EQ(Screen::width, 1280);
        EXPECT_EQ(Screen::height, 720);
        EXPECT_FALSE(Screen::fullScreen);
    }
    EXPECT_TRUE(Log::Contains("is not a size; keeping 1280x720"));
}

TEST_F(ScreenTest, AnOpenDisplayTakesTheSwitch) {
    std::vector<std::string> applied;
    Screen::Display display;
    // Once a display is set, currentResolution gives this answer instead of the 1280x720 used
    // without a window.
    display.desktop = [] { return Resolution{2560, 1440, 144}; };
    // The lambda holds a reference to the local list, so it must not be called after this test
    // returns.
    display.apply = [&](int w, int h, bool full) {
        applied.push_back(std::to_string(w) + "x" + std::to_string(h) + (full ? " full" : " window"));
    };
    Screen::SetDisplay(std::move(display));
    const Resolution r = Screen::currentResolution();
    EXPECT_EQ(r.width, 2560);
    EXPECT_EQ(r.refreshRate, 144);
    Screen::SetResolution(r.width, r.height, true);
    Screen::SetResolution(1280, 720, false);
    // Each SetResolution reaches the display once, in order, with its size and mode together.
    EXPECT_EQ(applied, (std::vector<std::string>{"2560x1440 full", "1280x720 window"}));
}

}  // namespace
