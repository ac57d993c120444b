/*
 * Handles the settings panel's buttons and reports each transfer or reset in one message line.
 * Export and import hand ProgressTransfer the same data path, then pass its message through Shown
 * and on to Say. Import and reset also change GameSettings, so they finish by redrawing the
 * SettingControls through ShowSettings.
 */
#include "menus/SettingsPanel.h"

#include "core/GameSettings.h"
#include "core/ProgressTransfer.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "menus/SettingControl.h"

using namespace engine;

LS_REGISTER(SettingsPanel)
void SettingsPanel::Reflect(TypeBuilder<SettingsPanel>& t) {
    t.LS_FIELD(message)
        .LS_FIELD(controlsButton)
        .LS_FIELD(controls)
        .LS_METHOD(ExportProgress)
        .LS_METHOD(ImportProgress)
        .LS_METHOD(ResetSettings)
        .LS_METHOD(ShowControls);
}

void SettingsPanel::OnEnable() {
    // An object assigned beforehand wins; the child is looked up only when the field is empty. The
    // button's visibility then follows the result.
    if (!controls) {
        if (Transform* child = transform->Find("ControlsSettings")) controls = child->gameObject;
    }
    if (controlsButton) controlsButton->SetActive(bool(controls));
    // Clears the outcome left from an earlier visit.
    Say("");
}

void SettingsPanel::Say(const std::string& words) {
    if (message) message->text = words;
}

// The outcome as the player reads it: the file by its name (the log keeps the whole path).
std::string SettingsPanel::Shown(std::string words) {
    // Built by the same call that gives export and import their path, so a path quoted in the
    // message matches. Words without it come back unchanged.
    const std::string path = Platform::DataPath(kProgressFile);
    for (std::size_t at = words.find(path); at != std::string::npos; at = words.find(path, at))
        words.replace(at, path.size(), kProgressFile);
    return words;
}

void SettingsPanel::ExportProgress() { Say(Shown(ProgressTransfer::Export(Platform::DataPath(kProgressFile)).message)); }

void SettingsPanel::ImportProgress() {
    const ProgressTransfer::Result r = ProgressTransfer::Import(Platform::DataPath(kProgressFile));
    // The settings travel with the progress: the imported ones take effect now.
    if (r.ok) {
        // Load has to come before ShowSettings, since the controls read their values from
        // GameSettings.
        GameSettings::Load();
        ShowSettings();
    }
    Say(Shown(r.message));
}

void SettingsPanel::ShowSettings() {
    for (SettingControl* c : gameObject->GetComponentsInChildren<SettingControl>(true)) c->Show();
}

void SettingsPanel::ResetSettings() {
    GameSettings::ResetAll();
    ShowSettings();
    Say("Every setting is back to its default");
}

void SettingsPanel::ShowControls() {
    if (GameObject* c = controls.get()) c->SetActive(true);
}
