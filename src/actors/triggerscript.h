#pragma once
// A trigger volume whose object name says what the player's touch does: coins and
// checkpoints, the falling bridge, the planks, the fire openers. One script serves every such
// volume of a level, so a name may carry several keys.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

class triggerscript : public engine::MonoBehaviour {
    LS_OBJECT(triggerscript, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> bridgeAnimator;
    engine::Ref<engine::GameObject> downPlank;
    engine::Ref<engine::GameObject> upPlank;
    engine::Ref<engine::GameObject> Hitparticle;
    engine::Ref<engine::GameObject> Hitparticle1;
    engine::Ref<engine::AudioSource> checkpointClip;
    engine::Ref<engine::AudioSource> coinAudio;
    std::vector<engine::Ref<engine::GameObject>> fireOpeners;

    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine DropBridge();
};
