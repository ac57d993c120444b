#pragma once
// One control of the settings panel: a slider or a toggle on the same object showing one of
// the player's settings (GameSettings, named by its store key) with its read-out. It shows the
// value in effect whenever it is enabled and whenever a setting changes elsewhere (F5, a
// reset, an import); the player's change is applied at once.
//
// Bind the slider's change to Changed and the toggle's to Switched, both with the event's own
// value.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class SettingControl : public engine::MonoBehaviour {
    LS_OBJECT(SettingControl, engine::MonoBehaviour)
public:
    std::string setting;            // the store key, e.g. "LookSensitivity"
    engine::Ref<engine::Text> readout;
    std::string format = "times";   // "times" 1.25x, "degrees" 60 DEG, "percent" 80%, "onoff" ON/OFF

    void OnEnable() override;
    void Update() override;

    void Changed(float value);
    void Switched(bool on);
    // Shows the value in effect now.
    void Show();

    // The read-out of `value` in `format`.
    static std::string Format(const std::string& format, float value);

private:
    int shown_ = -1;  // GameSettings::revision() last shown
    bool warned_ = false;
};
