#pragma once
// The click of the menu buttons: a button's onClick calls Play, which sounds the clip only
// while the player has "sound" on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

class ButtonSound : public engine::MonoBehaviour {
    LS_OBJECT(ButtonSound, engine::MonoBehaviour)
public:
    // The source whose clip is the click; unset means the one on this object.
    engine::Ref<engine::AudioSource> source;

    void Play();
};
