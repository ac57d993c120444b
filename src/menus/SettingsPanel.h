#pragma once
// The settings panel's own buttons: moving the progress to and from one file in the data
// directory ("longshot-progress.txt", through ProgressTransfer) with the outcome shown in the
// panel, putting every setting back to its default, and opening the on-screen controls' part
// of the panel: a child named "ControlsSettings", whose button shows only when it is there.
// The sliders and toggles are SettingControls of their own.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SettingsPanel : public engine::MonoBehaviour {
    LS_OBJECT(SettingsPanel, engine::MonoBehaviour)
public:
    engine::Ref<engine::Text> message;          // the last outcome
    engine::Ref<engine::GameObject> controlsButton;
    engine::Ref<engine::GameObject> controls;   // the "ControlsSettings" child when unset

    static constexpr const char* kProgressFile = "longshot-progress.txt";

    void OnEnable() override;

    void ExportProgress();
    void ImportProgress();
    void ResetSettings();
    void ShowControls();

    // An outcome with the file's full path shortened to its name.
    static std::string Shown(std::string words);

private:
    void Say(const std::string& words);
    void ShowSettings();  // every control of the panel, now
};
