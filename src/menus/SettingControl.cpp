/*
 * Ties a slider or toggle and its read-out to one stored setting, looked up by key at each use.
 * Show does the drawing: OnEnable calls it, Update calls it when GameSettings::revision() differs
 * from the one last drawn, and Changed calls it after storing the player's value. Switched turns a
 * toggle's state into 1 or 0 and goes through Changed.
 */
#include "menus/SettingControl.h"

#include <cmath>
#include <cstdio>

#include "core/GameSettings.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

LS_REGISTER(SettingControl)
void SettingControl::Reflect(TypeBuilder<SettingControl>& t) {
    t.LS_FIELD(setting)
        .LS_FIELD(readout)
        .LS_FIELD(format)
        .LS_METHOD(Changed)
        .LS_METHOD(Switched);
}

std::string SettingControl::Format(const std::string& format, float value) {
    char buf[32];
    // Percent scales before rounding, so 0.456 reads 46%. An unlisted format falls through to the
    // two-decimal multiplier.
    if (format == "degrees") std::snprintf(buf, sizeof buf, "%d DEG", int(std::lround(value)));
    else if (format == "percent") std::snprintf(buf, sizeof buf, "%d%%", int(std::lround(value * 100.0f)));
    else if (format == "onoff") return value != 0.0f ? "ON" : "OFF";
    else std::snprintf(buf, sizeof buf, "%.2fx", value);
    return buf;
}

void SettingControl::OnEnable() { Show(); }

void SettingControl::Update() {
    if (shown_ != GameSettings::revision()) Show();
}

void SettingControl::Show() {
    // Recorded before the lookup, so an unknown key is retried when the revision moves, not every
    // frame.
    shown_ = GameSettings::revision();
    const std::optional<GameSettings::Id> id = GameSettings::Find(setting);
    if (!id) {
        if (!warned_) Log::Warning("SettingControl on " + gameObject->path() + ": no setting \"" + setting + "\"");
        warned_ = true;
        return;
    }
    const float value = GameSettings::Get(*id);
    // Quiet setters, because a change event would reach Changed, which calls Show again.
    if (Slider* s = GetComponent<Slider>()) s->SetValueWithoutNotify(value);
    if (Toggle* t = GetComponent<Toggle>()) t->SetIsOnWithoutNotify(value != 0.0f);
    if (readout) readout->text = Format(format, value);
}

void SettingControl::Changed(float value) {
    if (const std::optional<GameSettings::Id> id = GameSettings::Find(setting)) GameSettings::Set(*id, value);
    Show();
}

void SettingControl::Switched(bool on) { Changed(on ? 1.0f : 0.0f); }
