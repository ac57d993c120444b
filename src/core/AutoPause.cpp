/*
 * Keeps a shared list of the enabled instances and presses their pause buttons once the game is in
 * the background. The first Update to see this runs PauseMissions for the whole list; after a
 * successful press, pausedLeave holds back the other instances and later frames until the leave
 * count changes.
 */
#include "core/AutoPause.h"

#include <algorithm>

#include "engine/platform/AppFocus.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

LS_REGISTER(AutoPause)
void AutoPause::Reflect(TypeBuilder<AutoPause>& t) { t.LS_FIELD(button); }

void AutoPause::OnEnable() {
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void AutoPause::OnDisable() { std::erase(live, this); }

void AutoPause::Update() {
    // The first pause button of the frame does it for all.
    if (AppFocus::InBackground() && pausedLeave != AppFocus::Leaves()) PauseMissions();
}

int AutoPause::PauseMissions() {
    int pressed = 0;
    // A press may change what is live (the pause hides the HUD): go over a copy.
    const std::vector<AutoPause*> now = live;
    for (AutoPause* a : now) {
        // An earlier press may have taken this one off the list, so the pointer is looked up
        // before it is dereferenced.
        if (std::find(live.begin(), live.end(), a) == live.end()) continue;
        Button* target = a->button ? a->button.get() : a->GetComponent<Button>();
        if (!target) {
            if (!a->warned) Log::Warning("AutoPause on " + a->gameObject->path() + " has no pause button in the inspector !");
            a->warned = true;
            continue;
        }
        if (!EventSystem::WhyNotClickable(target).empty()) continue;
        Log::Info("Auto-pause: the window went to the background; pressing " + target->gameObject->path());
        target->Press();
        ++pressed;
    }
    // Recorded only after a press, so a leave with nothing clickable is tried again next frame.
    if (pressed) pausedLeave = AppFocus::Leaves();
    return pressed;
}
