#pragma once
// Owns the "music" and "sound" switches: writes their first-run defaults (both on), shows them
// on two toggles, plays or stops the menu music, and stores the player's changes. Components
// that play a click read "sound" themselves.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Toggle;
}  // namespace engine

class SoundController : public engine::MonoBehaviour {
    LS_OBJECT(SoundController, engine::MonoBehaviour)
public:
    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> sound;
    engine::Ref<engine::AudioSource> Musix;

    // Start, not Awake: the music source may sit on this same object and wake after it.
    void Start() override;

    // Bound to the toggles' change events.
    void ToggleMusic();
    void ToggleSound();
};
