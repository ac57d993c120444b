#pragma once
// Forest levels: switches on the level object, hands the level's seconds to the clock, places
// the level's animals on distinct random target positions, and runs the infrared view (red
// picture, animals highlighted, no fog) for a few seconds with a cool-down on its button.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class Button;
class Image;
}

class LevelsContoller : public engine::MonoBehaviour {
    LS_OBJECT(LevelsContoller, engine::MonoBehaviour)
public:
    static inline engine::Ref<LevelsContoller> instance;
    // The infrared view is on.
    static inline bool isInfrared = false;
    // The seconds this level gives the mission clock (written into the scene's `Timer` too);
    // -1 until a level has written them. The clock's own start-up value replaces them.
    static inline float ClockTime = -1.0f;

    engine::Ref<engine::GameObject> AllLevels;  // children: the level objects of indices 0..9
    std::vector<int> TargetCount;               // per level index
    std::vector<float> TimeCount;               // mission seconds per level index
    engine::Ref<engine::GameObject> Targets_Root;
    engine::Ref<engine::GameObject> Player_Root;
    engine::Ref<engine::GameObject> TargetsObject;  // children: one target template per level index
    int PlayerPosNo = 0;
    engine::Ref<engine::Image> infraimg;  // remaining infrared time
    float infraTime = 5.0f;
    float TempinfraTime = 5.0f;  // full infrared duration, also the button's cool-down

    // Run time.
    int Total_TargetCount = 0;
    std::vector<engine::Ref<engine::GameObject>> RandomPostions;
    std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
    std::vector<int> isallocated;
    std::vector<engine::Ref<engine::GameObject>> Animals;
    engine::Ref<engine::GameObject> MainPlayer;
    engine::Ref<engine::Button> infra_btn;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to the infrared button, which passes itself.
    void Infra_Active(engine::Button* btn);
    void ActiveMainPlayer(engine::GameObject* player);

private:
    void ApplyView();
    void CreateTarget(int k);
    engine::Routine CoolDown();
};
