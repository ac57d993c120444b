#pragma once
// A fresh world on a 1280x720 screen with one overlay canvas, and helpers that place UI
// rectangles in screen pixels (lower-left corner and size, relative to the parent's corner).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace uitest {

inline engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = new engine::GameObject(name, &engine::RectTransform::StaticType());
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// A rect with its lower-left corner at (x, y) of the parent's lower-left corner.
inline engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, float x, float y, float w,
                                    float h) {
    auto* go = new engine::GameObject(name, &engine::RectTransform::StaticType());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = engine::Vector2(0, 0);
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return go;
}

inline engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, float x, float y, float w,
                                    float h) {
    return MakeRect(parent, name, x, y, w, h)->AddComponent<engine::Image>();
}

template <class T = engine::Button>
T* MakeControl(engine::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    engine::GameObject* go = MakeRect(parent, name, x, y, w, h);
    go->AddComponent<engine::Image>();
    return go->AddComponent<T>();
}

inline engine::RectTransform* RT(engine::GameObject* go) {
    return static_cast<engine::RectTransform*>(go->transform());
}
inline engine::RectTransform* RT(engine::Component* c) { return RT(c->gameObject); }

// Names of the objects hit at a point, topmost first.
inline std::vector<std::string> HitNames(engine::Vector2 p) {
    std::vector<std::string> out;
    for (engine::Graphic* g : engine::UIRaycaster::Raycast(p)) out.push_back(g->gameObject->name);
    return out;
}

inline void Frame(double seconds = 1.0 / 60.0) { engine::World::Get().Frame(seconds); }

}  // namespace uitest

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::EventSystem::readDeviceInput = false;  // tests feed the pointer themselves
        engine::Log::ClearRing();
        canvas = uitest::MakeCanvas("Canvas", 0);
    }
    void TearDown() override { engine::ResetEngineState(); }

    engine::GameObject* canvas = nullptr;
};
