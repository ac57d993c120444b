#pragma once
// On the scope camera: an aim ray every frame. Resting on a head, body or enemy hit zone it
// turns the crosshair pure green (the lock the rifle reads at the shot); on anything that is
// not a hit zone it turns it red. Empty sky changes nothing.
#include "engine/ui/Graphic.h"
#include "kits/bulletcam/AS_ActionPreset.h"

class camRAy : public AS_ActionPreset {
    LS_OBJECT(camRAy, AS_ActionPreset)
public:
    engine::Ref<engine::Image> simpleAim;  // carries an animator that pulses while locked
    engine::Ref<engine::Text> showDistance;
    engine::Ref<engine::Text> BodyDetectiontext;

    // Every layer but 2, 4, 26, 27 and 29, which the aim sees through.
    static constexpr int ignoreWalkThru = ~((1 << 2) | (1 << 4) | (1 << 26) | (1 << 27) | (1 << 29));

    void Update() override;
};
