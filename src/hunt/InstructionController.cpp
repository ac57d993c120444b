/*
 * Runs a tutorial from a fixed table of steps. Start shows the first hint and control and hides
 * the controls of later steps; Update matches a new touch against the table's element names and
 * starts Advance for the matching row, which waits and then reveals the next control and hint. No
 * current step is stored: the order comes from later controls staying hidden until the row before
 * them has run. Procced ends the course and loads the next scene.
 */
#include "hunt/InstructionController.h"

#include <string>
#include <utility>
#include <vector>

#include "core/PrefsKeys.h"
#include "engine/input/Input.h"
#include "engine/loop/Coroutine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(InstructionController)
void InstructionController::Reflect(TypeBuilder<InstructionController>& t) {
    using C = InstructionController;
    t.LS_FIELD(moveObj).LS_FIELD(moveBtn)
        .LS_FIELD(rotateObj).LS_FIELD(rotateBtn)
        .LS_FIELD(cronchObj).LS_FIELD(cronchBtn)
        .LS_FIELD(jumpObj).LS_FIELD(jumpBtn)
        .LS_FIELD(shootObj).LS_FIELD(shootBtn)
        .LS_FIELD(reloadObj).LS_FIELD(reloadBtn)
        .LS_FIELD(pickObj).LS_FIELD(pickBtn)
        .LS_FIELD(switchObj).LS_FIELD(switchBtn)
        .LS_FIELD(zoomObj).LS_FIELD(zoomBtn)
        .LS_FIELD(runObj).LS_FIELD(runBtn)
        .LS_FIELD(grenadeObj).LS_FIELD(grenadeBtn)
        .LS_FIELD(thanksObj)
        .method<&C::Procced>("Procced");
}

// Each row hides the hint that the row before it showed, so the rows form a chain and a new step
// means editing its neighbours too. The entries are pointers to members, which lets one static
// table serve any instance through `this->*`.
const std::array<InstructionController::Step, 11>& InstructionController::Steps() {
    using C = InstructionController;
    // Element names as the scene has them: "Move" and "Rotate" capitalised, the rest not.
    static const std::array<Step, 11> kSteps{{
        {"Move", 3.0f, &C::moveObj, &C::rotateBtn, &C::rotateObj},
        {"Rotate", 4.0f, &C::rotateObj, &C::cronchBtn, &C::cronchObj},
        {"cronch", 2.0f, &C::cronchObj, &C::jumpBtn, &C::jumpObj},
        {"jump", 2.0f, &C::jumpObj, &C::shootBtn, &C::shootObj},
        {"shoot", 3.0f, &C::shootObj, &C::reloadBtn, &C::reloadObj},
        {"reload", 2.0f, &C::reloadObj, &C::pickBtn, &C::pickObj},
        {"pick", 2.0f, &C::pickObj, &C::switchBtn, &C::switchObj},
        {"switch", 2.0f, &C::switchObj, &C::zoomBtn, &C::zoomObj},
        {"zoom", 2.0f, &C::zoomObj, &C::runBtn, &C::runObj},
        {"run", 2.0f, &C::runObj, &C::grenadeBtn, &C::grenadeObj},
        {"grenade", 2.0f, &C::grenadeObj, nullptr, &C::thanksObj},
    }};
    return kSteps;
}

namespace {

// Accepts an empty reference, which is why a step with an unassigned object can still run through
// Advance.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void InstructionController::Start() {
    // While this is 0, HuntHooks::ReportKill counts nothing. Procced sets it back to 1.
    PlayerPrefs::SetInt(PrefsKeys::Instr, 0);
    // A step whose hint or control is missing still passes; the author hears of it once.
    using C = InstructionController;
    static const std::pair<const char*, Ref<GameObject> C::*> kFields[] = {
        {"moveObj", &C::moveObj},       {"moveBtn", &C::moveBtn},       {"rotateObj", &C::rotateObj},
        {"rotateBtn", &C::rotateBtn},   {"cronchObj", &C::cronchObj},   {"cronchBtn", &C::cronchBtn},
        {"jumpObj", &C::jumpObj},       {"jumpBtn", &C::jumpBtn},       {"shootObj", &C::shootObj},
        {"shootBtn", &C::shootBtn},     {"reloadObj", &C::reloadObj},   {"reloadBtn", &C::reloadBtn},
        {"pickObj", &C::pickObj},       {"pickBtn", &C::pickBtn},       {"switchObj", &C::switchObj},
        {"switchBtn", &C::switchBtn},   {"zoomObj", &C::zoomObj},       {"zoomBtn", &C::zoomBtn},
        {"runObj", &C::runObj},         {"runBtn", &C::runBtn},         {"grenadeObj", &C::grenadeObj},
        {"grenadeBtn", &C::grenadeBtn}, {"thanksObj", &C::thanksObj},
    };
    std::string missing;
    for (const auto& [name, field] : kFields)
        if (!(this->*field)) missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        Log::Error("InstructionController on '" + gameObject->name + "' has no " + missing + " in the inspector !");
    Show(moveObj, true);
    Show(moveBtn, true);
    Show(rotateObj, false);
    // Hides the ten controls that later steps reveal. `moveBtn` is no row's `showButton`, so the
    // control shown above stays visible for the first step.
    for (const Step& s : Steps())
        if (s.showButton) Show(this->*s.showButton, false);
}

void InstructionController::Update() {
    // Only the first finger's touch-down counts: a second finger while the first is held
    // (moving and turning at once) does not advance the course.
    if (Input::touchCount() < 1) return;
    const Touch first = Input::GetTouch(0);
    if (first.phase != TouchPhase::Began) return;
    // The ray may pass through several stacked graphics, so each is compared by name; those
    // matching no row are ignored.
    for (Graphic* hit : UIRaycaster::Raycast(first.position)) {
        const std::string& name = hit->gameObject->name;
        for (std::size_t i = 0; i < Steps().size(); ++i)
            if (name == Steps()[i].element) StartCoroutine(Advance(i));
    }
}

// For row 0, a touch on "Move" waits 3 seconds, hides `moveObj`, then shows `rotateBtn` and
// `rotateObj`. Only the hint goes; the control just tried stays on screen. The last row has no
// next control, hence the null test before its member pointer is used.
Routine InstructionController::Advance(std::size_t step) {
    const Step& s = Steps()[step];
    co_await WaitForSeconds{s.wait};
    Show(this->*s.hide, false);
    if (s.showButton) Show(this->*s.showButton, true);
    Show(this->*s.showHint, true);
}

void InstructionController::Procced() {
    PlayerPrefs::SetInt(PrefsKeys::Instr, 1);
    SceneManager::LoadScene("Endless_Selection");
}
