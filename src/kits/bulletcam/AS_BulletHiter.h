#pragma once
// A hit zone of the bullet-camera kit: the part of a target a bullet can strike (head, body,
// a vital organ). Game zones derive from it, override OnHit for their own effect and end with
// AddAudio and the base OnHit, which plays the impact effects and pushes a rigid body.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Asset.h"

class AS_Bullet;

class AS_BulletHiter : public engine::MonoBehaviour {
    LS_OBJECT(AS_BulletHiter, engine::MonoBehaviour)
public:
    // The character the zone belongs to; the zone's root object when left empty (filled in
    // Awake, so zones that override Awake call this one first).
    engine::Ref<engine::GameObject> RootObject;
    std::vector<engine::Asset<engine::AudioClip>> HitSounds;  // one is picked per AddAudio
    float SoundVolume = 1.0f;
    // Templates copied at the impact point, facing out of the surface.
    std::vector<engine::Ref<engine::GameObject>> HitEffects;
    float EffectLifeTime = 3.0f;  // game seconds before a copied effect goes; 0 keeps it
    bool AttachEffects = true;    // effects ride on the object that was hit

    void Awake() override;

    // Called by the bullet on impact, after the preset heard of it.
    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet);
    // Plays one of HitSounds at the point.
    void AddAudio(engine::Vector3 point);
};
