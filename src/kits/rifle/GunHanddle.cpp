/*
 * Keeps one rifle of a list in hand and routes button presses to it. Start hands out the camera
 * and then calls SwitchGun, which settles `GunIndex` and tells every rifle whether it is active.
 * Each Update first records a requested switch in `pending_`, carries it out if the current rifle
 * is free, and only then reads the action buttons.
 */
#include "kits/rifle/GunHanddle.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(GunHanddle)
void GunHanddle::Reflect(TypeBuilder<GunHanddle>& t) {
    t.LS_FIELD(Guns)
        .LS_FIELD(GunIndex)
        .LS_FIELD(NormalCamera)
        .LS_FIELD(offsetStep)
        .LS_METHOD(SwitchGun);
}

KitRifle* GunHanddle::RifleAt(int index) const {
    // GunIndex can be set from outside to any value, so a bad index gives null here.
    if (index < 0 || index >= int(Guns.size())) return nullptr;
    return KitRifle::On(Guns[index].get());
}

KitRifle* GunHanddle::CurrentGun() const { return RifleAt(GunIndex); }

void GunHanddle::Start() {
    if (!NormalCamera) NormalCamera = transform->root()->gameObject->GetComponentInChildren<Camera>(true);
    if (!NormalCamera) Log::Warning("GunHanddle on " + gameObject->path() + ": no camera to give the rifles");
    for (int i = 0; i < int(Guns.size()); ++i) {
        KitRifle* rifle = RifleAt(i);
        if (!rifle) {
            Log::Warning("GunHanddle on " + gameObject->path() + ": Guns[" + std::to_string(i) + "] carries no rifle");
            continue;
        }
        rifle->NormalCamera = NormalCamera;
        // Without a camera the rifle keeps the field of view it already has.
        if (NormalCamera) rifle->fovTemp = NormalCamera->fieldOfView;
    }
    SwitchGun(GunIndex);
}

void GunHanddle::SwitchGun(int index) {
    if (Guns.empty()) return;
    GunIndex = Mathf::Clamp(index, 0, int(Guns.size()) - 1);
    // Rifles already put away are told again on every switch, so SetActive has to cope with
    // repeated calls of the same value.
    for (int i = 0; i < int(Guns.size()); ++i)
        if (KitRifle* rifle = RifleAt(i)) rifle->SetActive(i == GunIndex);
}

int GunHanddle::RequestedGun() const {
    const int count = int(Guns.size());
    if (count == 0) return -1;
    if (TouchControls::GetButtonDown("Select Next Weapon")) return (GunIndex + 1) % count;
    // Adding count first keeps the left side of % from going negative: with 3 rifles, index 0 goes
    // to 2.
    if (TouchControls::GetButtonDown("Select Previous Weapon")) return (GunIndex + count - 1) % count;
    for (int n = 1; n <= 9 && n <= count; ++n)
        if (TouchControls::GetButtonDown("Select Weapon " + std::to_string(n))) return n - 1;
    return -1;
}

void GunHanddle::Update() {
    // A newer request replaces one still waiting.
    if (const int wanted = RequestedGun(); wanted >= 0) pending_ = wanted;
    // Choosing the rifle in hand therefore also cancels a waiting switch.
    if (pending_ == GunIndex) pending_ = -1;
    // An entry without a rifle has nothing to wait for, so the switch goes through at once.
    if (pending_ >= 0 && !(CurrentGun() && CurrentGun()->Busy())) {
        SwitchGun(pending_);
        pending_ = -1;
    }

    KitRifle* rifle = CurrentGun();
    if (!rifle) return;
    // These checks are independent, so several buttons pressed in one frame all act, in this
    // order.
    if (TouchControls::GetButtonDown("Fire")) rifle->Shoot();
    if (TouchControls::GetButtonDown("Zoom")) rifle->ZoomToggle();
    if (TouchControls::GetButtonDown("Zoom In")) rifle->ZoomDelta(1);
    if (TouchControls::GetButtonDown("Zoom Out")) rifle->ZoomDelta(-1);
    if (TouchControls::GetButtonDown("Reload")) rifle->Reload();
    const struct {
        const char* name;
        Vector2 dir;
    } offsets[] = {{"Offset Up", {0, 1}}, {"Offset Down", {0, -1}}, {"Offset Right", {1, 0}}, {"Offset Left", {-1, 0}}};
    for (const auto& o : offsets)
        if (TouchControls::GetButtonDown(o.name)) rifle->OffsetAdjust(o.dir * offsetStep);
}
