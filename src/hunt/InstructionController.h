#pragma once
// The training course of "Only_de_Training": one hint and one on-screen control at a time.
// The first finger's touch-down on a control named for the current step starts a short wait
// in which the player tries it; then that hint goes and the next control and hint show. After
// the eleventh control the thank-you panel shows; Procced leaves for the map selection.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InstructionController : public engine::MonoBehaviour {
    LS_OBJECT(InstructionController, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> moveObj, moveBtn;
    engine::Ref<engine::GameObject> rotateObj, rotateBtn;
    engine::Ref<engine::GameObject> cronchObj, cronchBtn;
    engine::Ref<engine::GameObject> jumpObj, jumpBtn;
    engine::Ref<engine::GameObject> shootObj, shootBtn;
    engine::Ref<engine::GameObject> reloadObj, reloadBtn;
    engine::Ref<engine::GameObject> pickObj, pickBtn;
    engine::Ref<engine::GameObject> switchObj, switchBtn;
    engine::Ref<engine::GameObject> zoomObj, zoomBtn;
    engine::Ref<engine::GameObject> runObj, runBtn;
    engine::Ref<engine::GameObject> grenadeObj, grenadeBtn;
    engine::Ref<engine::GameObject> thanksObj;

    // One step of the course: the control's element name, the time to try it, the hint that
    // goes and what shows next.
    struct Step {
        const char* element;
        float wait;
        engine::Ref<engine::GameObject> InstructionController::*hide;
        engine::Ref<engine::GameObject> InstructionController::*showButton;  // null after the last step
        engine::Ref<engine::GameObject> InstructionController::*showHint;
    };
    static const std::array<Step, 11>& Steps();

    void Start() override;
    void Update() override;
    // Bound to the proceed button.
    void Procced();

private:
    engine::Routine Advance(std::size_t step);
};
