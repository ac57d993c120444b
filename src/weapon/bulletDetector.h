#pragma once
// The scene's link between the rifle, the bullet camera kit and slow motion: the rifle and
// the bullets reach the time manager through `instance`, and the kit's presets look for this
// component to know the bullet camera is wanted.
#include "engine/core/Component.h"
#include "kits/bulletcam/AS_ActionPreset.h"
#include "weapon/SlowMoTimeManager.h"

class bulletDetector : public engine::MonoBehaviour {
    LS_OBJECT(bulletDetector, engine::MonoBehaviour)
public:
    engine::Ref<AS_ActionPreset> ActionPresets;
    engine::Ref<SlowMoTimeManager> time;
    bool folowChkSecond = false;

    static inline engine::Ref<bulletDetector> instance;

    void Start() override;

    void slowMotionNow(float timeValue, float duration);
    // For animation events and buttons.
    void TimeReset();
    void Inetialize();
    void chkFunction();
};
