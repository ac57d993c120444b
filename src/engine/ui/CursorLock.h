#pragma once
// Locks the mouse cursor for mouse look while the game is played, and frees it while any of
// `panels` shows (a briefing, pause or result panel wants the mouse to click its buttons).
// Escape frees it as well, until the next left click in the game.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class CursorLock : public MonoBehaviour {
    LS_OBJECT(CursorLock, MonoBehaviour)
public:
    std::vector<Ref<GameObject>> panels;

    void Update() override;
    void OnDisable() override;

    bool locked() const;

private:
    static void Set(bool locked);
    bool freed_ = false;  // Escape pressed while playing
};

}  // namespace engine
