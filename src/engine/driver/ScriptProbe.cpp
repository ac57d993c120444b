/*
 * Gives a test scene handlers and watched inputs whose effects can be read back from fields and
 * the log. Each handler stores its argument if it has a field for it, passes through Saw to be
 * counted and logged, and then carries out its action, if any. Update works apart from that path:
 * it polls the named key, control and axis and keeps its own counters, leaving the call count
 * alone.
 */
#include "engine/driver/ScriptProbe.h"

#include <charconv>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"

namespace engine {

LS_REGISTER(ScriptProbe)
void ScriptProbe::Reflect(TypeBuilder<ScriptProbe>& t) {
    t.LS_FIELD(calls)
        .LS_FIELD(lastNote)
        .LS_FIELD(lastValue)
        .LS_FIELD(lastFlag)
        .LS_FIELD(target)
        .LS_FIELD(key)
        .LS_FIELD(control)
        .LS_FIELD(axis)
        .LS_FIELD(keyPresses)
        .LS_FIELD(controlPresses)
        .LS_FIELD(controlHeld)
        .LS_FIELD(axisValue)
        .LS_METHOD(Note)
        .LS_METHOD(Value)
        .LS_METHOD(Flag)
        .LS_METHOD(Show)
        .LS_METHOD(Hide)
        .LS_METHOD(LoadScene)
        .LS_METHOD(Report)
        .LS_METHOD(Quit);
}

void ScriptProbe::Saw(const std::string& what) {
    ++calls;
    Log::Info("ScriptProbe " + gameObject->path() + ": " + what);
}

void ScriptProbe::Note(const std::string& text) {
    lastNote = text;
    Saw("Note " + text);
}

void ScriptProbe::Value(float v) {
    lastValue = v;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    Saw("Value " + std::string(buf, r.ptr));
}

void ScriptProbe::Flag(bool on) {
    lastFlag = on;
    Saw(std::string("Flag ") + (on ? "true" : "false"));
}

// With no target the call is still counted and logged.
void ScriptProbe::Show() {
    Saw("Show");
    if (target) target->SetActive(true);
}

void ScriptProbe::Hide() {
    Saw("Hide");
    if (target) target->SetActive(false);
}

void ScriptProbe::LoadScene(const std::string& scene) {
    Saw("LoadScene " + scene);
    SceneManager::LoadScene(std::string_view(scene));
}

void ScriptProbe::Report(const std::string& event) {
    Saw("Report " + event);
    services::EngineAnalytics::CustomEvent(event);
}

void ScriptProbe::Quit() {
    Saw("Quit");
    Platform::Quit();
}

// Names are read again every frame, so they may change during play. A key name that does not parse
// is ignored. Clearing a name stops the watching but leaves the last held state or axis value in
// place.
void ScriptProbe::Update() {
    if (!key.empty()) {
        if (const std::optional<KeyCode> k = ParseKeyCode(key); k && Input::GetKeyDown(*k)) {
            ++keyPresses;
            Log::Info("ScriptProbe " + gameObject->path() + ": key " + key);
        }
    }
    if (!control.empty()) {
        if (TouchControls::GetButtonDown(control)) ++controlPresses;
        controlHeld = TouchControls::GetButton(control);
    }
    if (!axis.empty()) axisValue = TouchControls::GetAxis(axis);
}

}  // namespace engine
