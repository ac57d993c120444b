#pragma once
// On/off controls, optionally grouped so that one of a group is on at a time.
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    LS_OBJECT(Toggle, Selectable)
public:
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;      // the check mark: shown while on
    EventList onValueChanged;  // the new state as the dynamic argument (bool)

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* newGroup);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

class ToggleGroup : public Behaviour {
    LS_OBJECT(ToggleGroup, Behaviour)
public:
    // Whether the last toggle that is on may be switched off.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other member off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void Start() override;
    // With allowSwitchOff false, exactly one member is on afterwards (the first if none was).
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
