#pragma once
// A warning line played once as the player walks into the volume.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Asset.h"

namespace engine {
class AudioSource;
}

class soundscript : public engine::MonoBehaviour {
    LS_OBJECT(soundscript, engine::MonoBehaviour)
public:
    engine::Asset<engine::AudioClip> whosethre;
    engine::Ref<engine::AudioSource> otherfx;

    void OnTriggerEnter(engine::Collider* other) override;
};
