/*
 * Sets up the current Forest level and runs its timed infrared view. Awake reads the target total
 * and the clock seconds and switches on the level object for low indices; Start collects the
 * positions and, for indices above 9, copies the animals, relying on the total from Awake.
 * Infra_Active turns the view on, Update runs its time down and ends it, and CoolDown gives the
 * button back. The picture itself is changed in ApplyView, which follows the static isInfrared, so
 * the flag must be set before that call.
 */
#include "sniper/LevelsContoller.h"

#include <algorithm>
#include <string>

#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sniper/GlobalScripts.h"
#include "sniper/MissionController.h"
#include "sniper/Timer.h"

using namespace engine;

LS_REGISTER(LevelsContoller)
void LevelsContoller::Reflect(TypeBuilder<LevelsContoller>& t) {
    t.LS_FIELD(AllLevels)
        .LS_FIELD(TargetCount)
        .LS_FIELD(TimeCount)
        .LS_FIELD(Targets_Root)
        .LS_FIELD(Player_Root)
        .LS_FIELD(TargetsObject)
        .LS_FIELD(PlayerPosNo)
        .LS_FIELD(infraimg)
        .LS_FIELD(infraTime)
        .LS_FIELD(TempinfraTime)
        .LS_FIELD(Total_TargetCount)
        .LS_FIELD(RandomPostions)
        .LS_FIELD(PlayerPostions)
        .LS_FIELD(isallocated)
        .LS_FIELD(Animals)
        .LS_FIELD(MainPlayer)
        .LS_FIELD(infra_btn)
        .LS_METHOD(Infra_Active)
        .LS_METHOD(ActiveMainPlayer);
}

namespace {

void MissingEntry(const char* list, int index) {
    Log::Error("LevelsContoller has no " + std::string(list) + " entry " + std::to_string(index) + " in the inspector !");
}

// Gives null for an unset root or an index outside the children, so callers need only one test.
GameObject* ChildAt(const Ref<GameObject>& root, int index) {
    if (!root || index < 0 || index >= root->transform()->childCount()) return nullptr;
    return root->transform()->GetChild(index)->gameObject;
}

}  // namespace

void LevelsContoller::Awake() {
    // Keeps the full duration, because Update counts infraTime itself down; this overrides an
    // inspector value of TempinfraTime.
    TempinfraTime = infraTime;
    instance = this;
    // A level left with the view on must not start this one in infrared.
    isInfrared = false;

    const int i = GlobalScripts::CurrLevelIndex;
    if (i >= 0 && i < int(TargetCount.size())) {
        Total_TargetCount = TargetCount[size_t(i)];
    } else {
        MissingEntry("TargetCount", i);
    }
    if (i >= 0 && i < int(TimeCount.size())) {
        ClockTime = TimeCount[size_t(i)];
        if (Timer* clock = Timer::timemanager.get()) clock->time = ClockTime;
    } else {
        MissingEntry("TimeCount", i);
    }
    // Higher indices have no level object here; Start builds their targets from templates instead.
    if (i <= 9) {
        if (GameObject* level = ChildAt(AllLevels, i)) {
            level->SetActive(true);
        } else {
            MissingEntry("AllLevels child", i);
        }
    }
}

void LevelsContoller::Start() {
    PlayerPrefs::GetInt(PrefsKeys::Pressed);
    // Brings cameras and fog into line with the flag that Awake cleared.
    ApplyView();
    RandomPostions = MissionController::Children(Targets_Root);
    // One flag per target position, at the same index as in RandomPostions: 0 is free, 1 is taken.
    isallocated.assign(RandomPostions.size(), 0);
    PlayerPostions = MissionController::Children(Player_Root);
    if (GlobalScripts::CurrLevelIndex > 9) {
        // Sized for the full total up front, so entries stay null if the loop stops early. With 3
        // positions and a total of 5, k = 0 to 2 get copies, k = 3 logs the error, and two entries
        // stay empty. The max keeps a negative total from becoming a huge size.
        Animals.assign(size_t(std::max(Total_TargetCount, 0)), Ref<GameObject>{});
        for (int k = 0; k < Total_TargetCount; ++k) {
            if (!ChildAt(TargetsObject, GlobalScripts::CurrLevelIndex)) {
                MissingEntry("TargetsObject child", GlobalScripts::CurrLevelIndex);
                break;
            }
            if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) {
                Log::Error("LevelsContoller asks for " + std::to_string(Total_TargetCount) + " targets but has " +
                           std::to_string(RandomPostions.size()) + " target positions in the inspector !");
                break;
            }
            CreateTarget(k);
        }
    }
}

// Expects k to be inside Animals. The position is marked as taken before the template is tested,
// so Start checks for the template first.
void LevelsContoller::CreateTarget(int k) {
    const int at = MissionController::TakeFreePosition(isallocated);
    GameObject* original = ChildAt(TargetsObject, GlobalScripts::CurrLevelIndex);
    if (at < 0 || !original) return;
    const Transform* spot = RandomPostions[size_t(at)]->transform();
    Animals[size_t(k)] = Object::Instantiate(original, spot->position(), spot->rotation());
}

void LevelsContoller::Update() {
    if (!isInfrared) return;
    infraTime -= Time::deltaTime;
    // Each frame removes its share of the full duration: at 5 seconds, a frame of 0.1 seconds
    // takes 0.02 off the fill. The test keeps the division away from zero.
    if (infraimg && TempinfraTime > 0.0f) infraimg->SetFillAmount(infraimg->fillAmount() - Time::deltaTime / TempinfraTime);
    if (infraTime < 0.0f) {
        // Refilled now for the next use, although the button still has its cool-down to wait out.
        infraTime = TempinfraTime;
        isInfrared = false;
        ApplyView();
        StartCoroutine(CoolDown());
    }
}

Routine LevelsContoller::CoolDown() {
    // Waits as long as the view lasted, so with 5 seconds the button returns about 10 seconds
    // after the press.
    co_await WaitForSeconds{TempinfraTime};
    if (infra_btn) infra_btn->interactable = true;
}

void LevelsContoller::Infra_Active(Button* btn) {
    infra_btn = btn;
    if (btn) {
        // Must come before isInfrared is set below: a press with the view off reads false here and
        // locks the button.
        btn->interactable = isInfrared;
        if (auto* attention = btn->gameObject->GetComponent<Animation>()) attention->Stop();
    }
    PlayerPrefs::SetInt(PrefsKeys::Pressed, 1);
    isInfrared = true;
    ApplyView();
    if (infraimg) infraimg->SetFillAmount(1.0f);
}

// Looks both cameras up by name on every call. One that is not found is skipped, while the fog is
// switched regardless.
void LevelsContoller::ApplyView() {
    if (GameObject* fps = GameObject::Find("FPSCamera")) {
        if (auto* filter = fps->GetComponent<RgbFilter>()) filter->SetEnabled(isInfrared);
    }
    if (GameObject* animals = GameObject::Find("AnimalCamera")) {
        if (auto* camera = animals->GetComponent<Camera>()) camera->SetEnabled(isInfrared);
    }
    RenderSettings::fog = !isInfrared;
}

void LevelsContoller::ActiveMainPlayer(GameObject* player) {
    // MainPlayer changes only when the placement succeeded.
    if (MissionController::PlacePlayer(player, PlayerPostions, PlayerPosNo, "LevelsContoller")) MainPlayer = player;
}
