#pragma once
// A volume that hurts the player on contact (enemy fire, a blast): a red flash on screen for
// a second and `DamageHealth` off the player's pool. Only while the mission runs.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class damageGiver : public engine::MonoBehaviour {
    LS_OBJECT(damageGiver, engine::MonoBehaviour)
public:
    int DamageHealth = 10;
    engine::Ref<engine::GameObject> DamageImage;

    void OnTriggerEnter(engine::Collider* other) override;
    void HideImage();
};
