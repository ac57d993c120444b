/*
 * Runs the mission countdown on static flags in GlobalScripts. Awake holds time, Start loads the
 * level's seconds, and Update then counts down once GameStarted is set. Reaching zero sets
 * timeOver, which stops later updates, so the failure is reported once.
 */
#include "sniper/Timer.h"

#include <cmath>

#include "core/TimeHold.h"
#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(Timer)
void Timer::Reflect(TypeBuilder<Timer>& t) {
    t.LS_FIELD(timerText)
        .LS_FIELD(timelevel_wise)
        .LS_FIELD(time)
        .LS_FIELD(Timeup)
        .LS_FIELD(minutes)
        .LS_FIELD(seconds);
}

namespace {

// Whole seconds left, never below 0.
long WholeSeconds(float secondsLeft) { return secondsLeft > 0.0f ? std::lround(secondsLeft) : 0; }

}  // namespace

std::string Timer::Format(float secondsLeft) {
    // For 125.4 s whole is 125, which gives "2:5".
    const long whole = WholeSeconds(secondsLeft);
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void Timer::Awake() {
    timemanager = this;
    // The scene stands still until the task line lets it go.
    TimeHold::Hold(*this, TimeHoldReason::Briefing, 0.0000001f);
}

void Timer::Start() {
    const int index = GlobalScripts::CurrLevelIndex;
    // A level outside the table keeps whatever value time already had.
    if (index < 0 || index >= int(timelevel_wise.size())) {
        Log::Warning("Timer: no time for level " + std::to_string(index) + " in timelevel_wise, set it in the inspector !");
        return;
    }
    time = timelevel_wise[std::size_t(index)];
}

void Timer::Update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    // One rounding for both parts, so 59.6 s reads 1:0 and never 0:60.
    const long whole = WholeSeconds(time);
    minutes = std::to_string(whole / 60);
    seconds = std::to_string(whole % 60);
    // The text is written before this frame's time is taken off. Because of the rounding, 0.4 s
    // left already reads 0:0 although the mission has not failed yet.
    if (timerText) timerText->text = minutes + ":" + seconds;
    time -= Time::deltaTime;
    // Nothing here turns the text back from red, so a longer time set later would stay red.
    if (time < 10.0f && timerText) timerText->color = Color::red;
    if (time <= 0.0f && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->SetActive(true);
        if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Level_Failed();
    }
}
