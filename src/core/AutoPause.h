#pragma once
// Pauses the running mission when the player leaves the game (the window loses focus or is
// minimised): at the next frame it presses the mission's own pause button, as the player
// would, so the mission pauses through its pause panel and stays paused on return until the
// player resumes.
//
// Each mission scene puts one on its pause button (or points `button` at it). Only a button a
// player could press now is pressed: hidden (an end panel is up), covered (already paused, a
// briefing) or not interactable means there is nothing to pause now. A pause still owed while
// the window is away is made as soon as the button can be pressed (the HUD back after a
// bullet camera), at most once per leave. Menus have none, so there the game only mutes (the
// sound device holds with the window).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

class AutoPause : public engine::MonoBehaviour {
    LS_OBJECT(AutoPause, engine::MonoBehaviour)
public:
    engine::Ref<engine::Button> button;  // the one on its own object when unset

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Presses every live pause button that can be pressed now; returns how many were.
    static int PauseMissions();

private:
    static inline std::vector<AutoPause*> live;
    static inline int pausedLeave = 0;  // the last leave of the window (AppFocus::Leaves) that paused
    bool warned = false;
};
