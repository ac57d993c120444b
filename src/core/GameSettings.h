#pragma once
// The player's settings: look and scope sensitivity, invert Y, the unzoomed field of view,
// music and effects volumes, resolution scale and full screen. Each lives in the store under
// its own key (PrefsKeys), with a default and a range.
//
// The values in effect are read from the store once at each scene start (Load) and changed
// through Set, which writes the store and applies the change at once: volumes to the audio
// groups, the resolution scale to the renderer, full screen to the window; the look values
// go to engine::LookSettings, which every player reads as it turns. A stored value that is
// damaged (not a number), of the wrong type or out of range reads as the default, and is
// logged once.
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/LookSettings.h"

class GameSettings {
public:
    static constexpr int kZoomLevels = engine::LookSettings::kZoomLevels;  // scope levels with a sensitivity of their own

    enum class Id {
        LookSensitivity,
        ScopeSensitivity1,  // ... one per zoom level, up to kZoomLevels
        InvertY = ScopeSensitivity1 + kZoomLevels,
        FieldOfView,
        MusicVolume,
        EffectsVolume,
        ResolutionScale,
        FullScreen,
        Count
    };
    static constexpr int kCount = int(Id::Count);

    struct Spec {
        std::string key;
        bool toggle = false;  // stored as an int 0/1; else as a float
        float defaultValue = 0.0f;
        float min = 0.0f;
        float max = 1.0f;
    };
    static const Spec& Describe(Id id);
    // The setting stored under `key`, if any.
    static std::optional<Id> Find(std::string_view key);
    static Id Scope(int level);  // the sensitivity setting of zoom level 1..kZoomLevels (held in range)

    // The value in effect (a toggle reads 0 or 1).
    static float Get(Id id);
    static bool On(Id id) { return Get(id) != 0.0f; }
    // Holds the value in range, writes it and applies it now. A value that is not a number is
    // refused (false) and changes nothing.
    static bool Set(Id id, float value);
    // Reads every setting from the store and applies them.
    static void Load();
    // Every setting back to its default (their keys removed from the store).
    static void ResetAll();
    // Forgets the values read (the store is left as it is): the next Get reads it again, and
    // damaged values are logged again.
    static void Forget();
    // Counts changes of the values in effect, so a component can tell it must apply them again.
    static int revision() { return revision_; }

    // Installs the reading at each scene start (the app calls it once).
    static void Install();

private:
    static void Apply(Id id);
    static inline float values_[kCount] = {};
    static inline bool loaded_ = false;
    static inline int revision_ = 0;
};
