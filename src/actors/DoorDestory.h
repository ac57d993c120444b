#pragma once
// The door breach of mission 5 with the friendly soldier. Its shared flag tells the control
// layout that the partner follows the player and the full controls may be shown.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"

namespace engine {
class AudioSource;
}

class DoorDestory : public engine::MonoBehaviour {
    LS_OBJECT(DoorDestory, engine::MonoBehaviour)
public:
    static inline bool play = false;

    engine::Ref<engine::GameObject> NPCGOOD;  // the object named "SoldierGoodNPC" when the scene has one
    engine::Ref<engine::GameObject> bomb;
    engine::Asset<engine::AudioClip> follow;
    engine::Asset<engine::AudioClip> lead;
    engine::Asset<engine::AudioClip> letsgo;
    engine::Ref<engine::AudioSource> otherfx;  // found at start

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Say(const engine::Asset<engine::AudioClip>& line);
    engine::Routine CallPartner();
    engine::Routine Breach();
};
