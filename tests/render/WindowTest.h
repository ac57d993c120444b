#pragma once
// What the window tests share: one real window per test suite (skipped without a display;
// CI runs them under xvfb-run), frames drawn at the fixed frame time, screenshots read back.
// LONGSHOT_GL_API=es runs the suite on an OpenGL ES 3.0 context instead of 3.3 core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <SDL2/SDL.h>

#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/render/Window.h"

namespace window_test {

// How many different colours a picture holds: a blank or flat frame has one or two.
inline std::size_t DistinctColours(const engine::Png::Image& img) {
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return colours.size();
}

inline engine::Window::Api RequestedApi() {
    const char* api = std::getenv("LONGSHOT_GL_API");
    return api && std::string(api) == "es" ? engine::Window::Api::Es : engine::Window::Api::Core;
}

// How far two pictures of one size are apart, per colour channel (0-255).
struct PictureDifference {
    double mean = 0;          // mean absolute difference over every channel of every pixel
    int max = 0;              // the largest one
    double offShare = 0;      // share of pixels with a channel off by more than the tolerance
};

inline PictureDifference Compare(const engine::Png::Image& a, const engine::Png::Image& b, int tolerance) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        d.mean = d.offShare = 1e9;
        d.max = 255;
        return d;
    }
    long long sum = 0, off = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        d.max = std::max(d.max, worst);
        if (worst > tolerance) ++off;
    }
    const double pixels = double(a.rgba.size() / 4);
    d.mean = double(sum) / (pixels * 3);
    d.offShare = double(off) / pixels;
    return d;
}

inline std::ostream& operator<<(std::ostream& os, const PictureDifference& d) {
    return os << "mean " << d.mean << ", max " << d.max << ", " << d.offShare * 100 << "% of pixels off";
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        std::string error;
        open_ = engine::Window::Open(1280, 720, false, &error, RequestedApi());
        if (!open_) why_ = error;
    }
    static void TearDownTestSuite() {
        engine::World::Reset();
        engine::UiDrawer::Uninstall();
        engine::Renderer::Uninstall();
        engine::Window::Close();
        SDL_Quit();
        open_ = false;
    }
    // Derived fixtures call this first and return when IsSkipped().
    void SetUp() override {
        if (!open_) GTEST_SKIP() << "no display to draw on" << (why_.empty() ? "" : ": " + why_);
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Window::PollEvents({});
            engine::World::Get().Frame(1.0 / 60.0);
            engine::Window::Present();
        }
    }
    static engine::Png::Image Shot(const char* name) {
        const std::string path = ::testing::TempDir() + name;
        std::string error;
        EXPECT_TRUE(engine::Renderer::SaveScreenshot(path, &error)) << error;
        engine::Png::Image img;
        const auto bytes = engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << "no screenshot at " << path;
        if (bytes) {
            EXPECT_TRUE(engine::Png::Decode(*bytes, img, &error)) << error;
        }
        return img;
    }

    // Draws one scene on a fresh window of the given kind and returns its picture; the suite's
    // own kind of window is back afterwards. `build` makes the scene (the world is empty, the
    // renderer and UI drawer installed, time and random numbers as at start-up).
    static engine::Png::Image DrawOn(engine::Window::Api api, const std::function<void()>& build, int frames,
                                     const char* name) {
        engine::Png::Image img;
        if (Reopen(api)) {
            EXPECT_EQ(engine::Window::IsGles(), api == engine::Window::Api::Es);
            engine::Renderer::Install();
            engine::UiDrawer::Install();
            engine::Time::Reset();
            engine::Random::InitState(1);
            build();
            Frames(frames);
            img = Shot(name);
        }
        Reopen(RequestedApi());
        return img;
    }

    static inline bool open_ = false;
    static inline std::string why_;

private:
    static bool Reopen(engine::Window::Api api) {
        engine::World::Reset();
        engine::UiDrawer::Uninstall();
        engine::Renderer::Uninstall();
        engine::Window::Close();
        std::string error;
        open_ = engine::Window::Open(1280, 720, false, &error, api);
        EXPECT_TRUE(open_) << error;
        return open_;
    }
};

}  // namespace window_test
