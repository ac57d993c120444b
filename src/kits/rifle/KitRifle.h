#pragma once
// What the weapon handler needs from a rifle. The rifle itself is a component of the game
// (it derives from its own component base as well), so this is a plain interface mixed into
// it rather than a component: the handler finds it on a rifle object with KitRifle::On.
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

class KitRifle {
public:
    virtual ~KitRifle() = default;

    // Handed over by the weapon handler at its start: the scope camera, and its field of view
    // without zoom.
    engine::Ref<engine::Camera> NormalCamera;
    float fovTemp = 60.0f;

    // The rifle becomes (or stops being) the one in hand.
    virtual void SetActive(bool active) = 0;
    virtual void Shoot() = 0;
    // Into the scope, then one zoom level further per call; past the last level out again.
    virtual void ZoomToggle() = 0;
    // One zoom level in (plus > 0) or out (plus <= 0).
    virtual void ZoomDelta(int plus) = 0;
    virtual void Reload() = 0;
    // Moves the aim correction by adj.
    virtual void OffsetAdjust(engine::Vector2 adj) = 0;
    // The rifle is in the middle of something that must play out in hand (the weapon
    // handlers wait with a switch until it is over).
    virtual bool Busy() const { return false; }

    // The rifle on an object (the first of its components that is one), or null.
    static KitRifle* On(const engine::GameObject* go) {
        if (!go) return nullptr;
        for (engine::Component* c : go->components())
            if (!c->destroyPending())
                if (auto* rifle = dynamic_cast<KitRifle*>(c)) return rifle;
        return nullptr;
    }
};
