#pragma once
// The rifle kit's weapon handler: holds the player's rifles, gives each the scope camera at
// start, keeps one in hand and passes the player's controls to it.
//
// Controls (touch-controls names, each acting on the frame it is pressed):
//   "Fire" Shoot, "Zoom" ZoomToggle, "Reload" Reload,
//   "Zoom In" ZoomDelta(+1), "Zoom Out" ZoomDelta(-1),
//   "Offset Up" / "Offset Down" / "Offset Right" / "Offset Left": OffsetAdjust by
//     `offsetStep` along that axis (the aim correction),
//   "Select Next Weapon" / "Select Previous Weapon" (wrapping), "Select Weapon 1".."9":
//     another rifle in hand; choosing the one already in hand does nothing.
// A switch comes before the other controls of the same frame, which then go to the new rifle.
// While the rifle in hand is busy (KitRifle::Busy) a switch waits and happens once it is free.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "kits/rifle/KitRifle.h"

class GunHanddle : public engine::MonoBehaviour {
    LS_OBJECT(GunHanddle, engine::MonoBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Guns;  // objects carrying a rifle
    int GunIndex = 0;                                   // the rifle in hand
    // The scope camera given to every rifle; the first camera under the handler's root if unset.
    engine::Ref<engine::Camera> NormalCamera;
    float offsetStep = 1.0f;

    void Start() override;
    void Update() override;

    // Puts rifle `index` in hand (clamped to the list) and every other one away.
    void SwitchGun(int index);
    // The rifle in hand, or null.
    KitRifle* CurrentGun() const;

private:
    KitRifle* RifleAt(int index) const;
    int RequestedGun() const;  // the index a selection control asks for, or -1

    int pending_ = -1;  // a switch waiting for the rifle in hand to be free
};
