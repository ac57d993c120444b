/*
 * Holds the settings in effect in values_, indexed by Id, beside a table of specs with each key,
 * kind, default and range. Load fills the array through Stored, and Set writes PlayerPrefs before
 * changing one entry; both pass values to Apply, which hands them to the audio, renderer, screen
 * or look settings. Get loads on first use, so callers need not call Load themselves.
 */
#include "core/GameSettings.h"

#include <array>
#include <bitset>
#include <climits>
#include <cmath>
#include <limits>

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Each row reads key, toggle, default, minimum, maximum. A new Id needs a row here, or its key
// stays empty.
std::array<GameSettings::Spec, GameSettings::kCount> MakeSpecs() {
    using Id = GameSettings::Id;
    std::array<GameSettings::Spec, GameSettings::kCount> s;
    s[int(Id::LookSensitivity)] = {PrefsKeys::LookSensitivity, false, 1.0f, 0.2f, 3.0f};
    // Level 1 takes the slot of ScopeSensitivity1 itself and level n the slot n - 1 further on.
    for (int level = 1; level <= GameSettings::kZoomLevels; ++level)
        s[int(Id::ScopeSensitivity1) + level - 1] = {PrefsKeys::ScopeSensitivity(level), false, 1.0f, 0.2f, 3.0f};
    s[int(Id::InvertY)] = {PrefsKeys::InvertY, true, 0.0f, 0.0f, 1.0f};
    s[int(Id::FieldOfView)] = {PrefsKeys::FieldOfView, false, 60.0f, 50.0f, 90.0f};
    s[int(Id::MusicVolume)] = {PrefsKeys::MusicVolume, false, 1.0f, 0.0f, 1.0f};
    s[int(Id::EffectsVolume)] = {PrefsKeys::EffectsVolume, false, 1.0f, 0.0f, 1.0f};
    s[int(Id::ResolutionScale)] = {PrefsKeys::ResolutionScale, false, 1.0f, 0.5f, 1.0f};
    s[int(Id::FullScreen)] = {PrefsKeys::FullScreen, true, 0.0f, 0.0f, 1.0f};
    return s;
}

const std::array<GameSettings::Spec, GameSettings::kCount>& Specs() {
    // Built on the first call, so the table does not depend on the order in which statics of
    // different files are initialised.
    static const auto specs = MakeSpecs();
    return specs;
}

std::bitset<GameSettings::kCount> warned;  // damaged values already logged

// The stored value, or the default when it is absent or unusable.
float Stored(int i) {
    const GameSettings::Spec& spec = Specs()[std::size_t(i)];
    if (!PlayerPrefs::HasKey(spec.key)) return spec.defaultValue;
    float value;
    // The key is known to exist by now, so getting INT_MIN back from GetInt is reported below as
    // "not an int".
    int toggle = INT_MIN;
    if (spec.toggle) {
        toggle = PlayerPrefs::GetInt(spec.key, INT_MIN);
        // NaN stands for an unusable value of either kind and fails the check below: a toggle
        // stored as 2 becomes NaN and reads as the default.
        value = toggle == 0 || toggle == 1 ? float(toggle) : std::numeric_limits<float>::quiet_NaN();
    } else {
        value = PlayerPrefs::GetFloat(spec.key, std::numeric_limits<float>::quiet_NaN());
    }
    // Out of range values are not clamped here: a stored field of view of 120 lies outside 50 to
    // 90 and reads as 60, while the store keeps 120. A good value clears the warned flag, so later
    // damage is logged again.
    if (std::isfinite(value) && value >= spec.min && value <= spec.max) {
        warned.reset(std::size_t(i));
        return value;
    }
    if (!warned.test(std::size_t(i))) {
        warned.set(std::size_t(i));
        const std::string shown = spec.toggle ? (toggle == INT_MIN ? "not an int" : std::to_string(toggle))
                                              : (std::isnan(value) ? "not a number" : std::to_string(value));
        Log::Warning("Settings: \"" + spec.key + "\" holds " + shown + ", outside its range; using the default");
    }
    return spec.defaultValue;
}

}  // namespace

const GameSettings::Spec& GameSettings::Describe(Id id) { return Specs()[std::size_t(id)]; }

std::optional<GameSettings::Id> GameSettings::Find(std::string_view key) {
    for (int i = 0; i < kCount; ++i)
        if (Specs()[std::size_t(i)].key == key) return Id(i);
    return std::nullopt;
}

GameSettings::Id GameSettings::Scope(int level) {
    const int l = level < 1 ? 1 : level > kZoomLevels ? kZoomLevels : level;
    return Id(int(Id::ScopeSensitivity1) + l - 1);
}

float GameSettings::Get(Id id) {
    if (!loaded_) Load();
    return values_[int(id)];
}

bool GameSettings::Set(Id id, float value) {
    if (!std::isfinite(value)) return false;
    // Loading first lets the comparison below meet the stored value, not the array's initial
    // zeros.
    if (!loaded_) Load();
    const Spec& spec = Describe(id);
    // Unlike Stored, this clamps: a field of view of 120 is saved as 90. Toggles are then rounded,
    // so 7 becomes 1 and 0.4 becomes 0.
    value = value < spec.min ? spec.min : value > spec.max ? spec.max : value;
    if (spec.toggle) value = value >= 0.5f ? 1.0f : 0.0f;
    if (spec.toggle) PlayerPrefs::SetInt(spec.key, int(value));
    else PlayerPrefs::SetFloat(spec.key, value);
    warned.reset(std::size_t(id));
    // The store has been written even if the value is the same, which gives an explicitly chosen
    // default its key. Only a real change raises the revision and is applied.
    if (values_[int(id)] != value) {
        values_[int(id)] = value;
        ++revision_;
        Apply(id);
    }
    return true;
}

void GameSettings::Load() {
    // Set before the loop, so a Get during Apply reads the array and does not start another Load.
    loaded_ = true;
    for (int i = 0; i < kCount; ++i) {
        const float value = Stored(i);
        // Full screen follows the store only when the player chose it; else the window stays
        // as the command line opened it.
        if (Id(i) == Id::FullScreen && !PlayerPrefs::HasKey(Describe(Id::FullScreen).key)) {
            values_[i] = Screen::fullScreen ? 1.0f : 0.0f;
            continue;
        }
        values_[i] = value;
        Apply(Id(i));
    }
    // Raised even if no value differs, so components apply their settings again after each load.
    ++revision_;
}

void GameSettings::ResetAll() {
    // With the keys gone, Stored returns the defaults; full screen instead takes the window's
    // present state in Load.
    for (const Spec& spec : Specs()) PlayerPrefs::DeleteKey(spec.key);
    warned.reset();
    Load();
}

void GameSettings::Forget() {
    // Only the array returns to defaults. Apply is not called, so the audio, renderer and look
    // values stay until the next Load.
    for (int i = 0; i < kCount; ++i) values_[i] = Describe(Id(i)).defaultValue;
    loaded_ = false;
    warned.reset();
}

void GameSettings::Apply(Id id) {
    const float v = values_[int(id)];
    switch (id) {
        case Id::MusicVolume: AudioSource::SetGroupVolume(AudioGroup::Music, v); break;
        case Id::EffectsVolume: AudioSource::SetGroupVolume(AudioGroup::Effects, v); break;
        case Id::ResolutionScale: Renderer::SetResolutionScale(v); break;
        case Id::FullScreen:
            // Compared first, so the window is not resized when it is already in the wanted mode.
            if ((v != 0.0f) != Screen::fullScreen) {
                if (v != 0.0f) {
                    const Resolution display = Screen::currentResolution();
                    Screen::SetResolution(display.width, display.height, true);
                } else {
                    Screen::SetResolution(1280, 720, false);
                }
            }
            break;
        case Id::LookSensitivity: LookSettings::sensitivity = v; break;
        case Id::InvertY: LookSettings::invertY = v != 0.0f; break;
        case Id::FieldOfView: LookSettings::fieldOfView = v; break;
        // The scope levels have no case labels because their number follows kZoomLevels; the
        // offset from ScopeSensitivity1 is the array index, 0 for level 1.
        default:
            if (int(id) >= int(Id::ScopeSensitivity1) && int(id) < int(Id::ScopeSensitivity1) + kZoomLevels)
                LookSettings::zoomSensitivity[int(id) - int(Id::ScopeSensitivity1)] = v;
            break;
    }
}

void GameSettings::Install() {
    static int token = 0;
    // Once a token is held, further calls add no second handler, which would load everything twice
    // per scene.
    if (token) return;
    token = SceneManager::AddSceneLoaded([](Scene&) { Load(); });
}
