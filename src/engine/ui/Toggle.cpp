/*
 * Keeps each toggle's state and check mark in step, and lets a group hold its members to one that
 * is on. Changes made through the setters and clicks run through Toggle::Set, which may refuse to
 * switch off, has the group turn the others off, then updates the graphic and raises the event.
 * The group calls Set on those others in turn, so the order of steps inside Set matters. Toggles
 * join their group in OnEnable and leave it in OnDisable, so its list holds enabled members.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

namespace engine {

// --- Toggle ---

LS_REGISTER(Toggle)
void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.LS_FIELD(group)
        .LS_FIELD(graphic)
        .field<&Toggle::isOn_>("isOn")
        .LS_FIELD(onValueChanged);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) {
        // Registered before the notification: in an active group without allowSwitchOff, the
        // others agree to go off only if they find this one on in the list.
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
    group = newGroup;
    // A toggle that is not active only stores the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        if (isOn_) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group.get();
    // The group's rule applies only while both the toggle and the group are active; otherwise the
    // state changes freely.
    const bool grouped = g && isActiveAndEnabled() && g->isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        // The one that is on stays on: switching it off would leave the group empty.
        bool othersOn = false;
        for (const Ref<Toggle>& t : g->toggles())
            if (t && t.get() != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    // Set before the group is told. If A is on and B is switched on, A's own Set(false) looks for
    // another member that is on; without B's new state it would refuse and both would stay on. A's
    // event comes before B's.
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(Variant(isOn_));
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // In a group without allowSwitchOff, clicking the only one that is on changes nothing.
    SetIsOn(!isOn_);
}

// --- ToggleGroup ---

LS_REGISTER(ToggleGroup)
void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.LS_FIELD(allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Drops empty references on the way; registering the same toggle twice has no effect.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Copy: a callback may move toggles in or out of the group.
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& t : members) {
        if (!t || t.get() == toggle) continue;
        t->Set(false, sendCallback);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, since the last member still on would otherwise refuse to go off, and
    // restored afterwards.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& t : members)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff = allowed;
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (toggles_.empty()) return;
    const std::vector<Toggle*> on = ActiveToggles();
    // Registration order decides: the first member is switched on if none is, and the first one
    // found on survives if several are. Both paths raise onValueChanged on the toggles they
    // change.
    if (on.empty()) toggles_.front()->SetIsOn(true);
    else if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace engine
