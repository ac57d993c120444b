#pragma once
// The one rule for the global time scale during a mission.
//
// The game's stops *hold* the time: the pause (and help) panel, the briefing waiting for its
// OK, the result panels' freeze and an ad on screen. While any hold stands, the time scale is
// that of the latest hold, whatever else asks.
//
// Everything else that changes the speed of play (the bullet camera's slow motion and its
// recovery, the end of a bullet ride, mission 3's half speed) sets the *pace*: at once when
// nothing holds; otherwise the pace is kept and comes back when the last hold is released. So
// resuming in the middle of a bullet ride gives the ride its slow motion back.
//
// A hold belongs to an object and ends with it; a scene change ends every hold (the engine
// puts the scale back to 1 then), as does Clear.
#include <vector>

#include "engine/core/Object.h"

enum class TimeHoldReason { Pause, Briefing, Result, Ad };

class TimeHold {
public:
    // `owner` holds the time at `scale` for `why`; holding again for the same reason moves the
    // hold to the top with the new scale.
    static void Hold(const engine::Object& owner, TimeHoldReason why, float scale);
    // Ends that hold if it stands; the latest remaining hold, or else the pace, takes over.
    static void Release(const engine::Object& owner, TimeHoldReason why);
    static bool Held();
    static bool Holds(const engine::Object& owner, TimeHoldReason why);

    // The speed of play without the holds.
    static void SetPace(float scale);
    static float Pace();

    // No hold any more and play at full speed: buttons that leave the mission, a mission's start.
    static void Clear();
    // Forgets every hold without touching the time scale (scene changes, tests).
    static void Forget();

private:
    struct Entry {
        engine::Ref<engine::Object> owner;
        TimeHoldReason why;
        float scale;
    };
    // Drops holds whose owner is gone, and applies what rules after them.
    static void Prune();
    static void Apply();

    static inline std::vector<Entry> holds_;
    static inline float pace_ = 1.0f;  // meaningful while something holds
};
