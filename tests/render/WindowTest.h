#pragma once
// What the window tests share: one real window per test suite (skipped without a display;
// CI runs them under xvfb-run), frames drawn at the fixed frame time, screenshots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <SDL2/SDL.h>

#include "engine/loop/World.h"
#include "engine/platform/Files.h"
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

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        std::string error;
        open_ = engine::Window::Open(1280, 720, false, &error);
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

    static inline bool open_ = false;
    static inline std::string why_;
};

}  // namespace window_test
