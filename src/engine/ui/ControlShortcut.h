#pragma once
// A key or pad button for a UI button: when the named control goes down ("Pause", "Jump"),
// the button is pressed as a click on it would press it, but only while a player could click
// it (shown, not covered by a panel, interactable). So one control can pause from play and
// resume from the pause panel: only the button that shows takes it. The press counts even
// where an on-screen control publishing the same name is hidden: the shown button is what
// the key stands for here.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ControlShortcut : public MonoBehaviour {
    LS_OBJECT(ControlShortcut, MonoBehaviour)
public:
    std::string control;
    Ref<Button> button;  // the one on its own object when unset

    void Update() override;
};

}  // namespace engine
