#pragma once
// Progress of a background operation (a scene load). The scene manager advances it each frame;
// the game polls `progress` and `isDone`, holds activation with `allowSceneActivation`, or
// awaits it in a coroutine: `co_await op;`.
#include <functional>

namespace engine {

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    // While false, a scene load stops at progress 0.9 and the scene waits to be switched in.
    bool allowSceneActivation = true;
    int priority = 0;
    std::function<void(AsyncOperation&)> completed;
};

}  // namespace engine
