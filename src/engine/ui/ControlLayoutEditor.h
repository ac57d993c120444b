#pragma once
// The layout editor: the controls of one layout (stand-ins under a ControlLayout with
// `standIns`) over a dimmed screen. A finger pressed on a control drags it; where it is let
// go is stored at once (ControlLayout.h) and every live layout follows. The size and opacity
// sliders store and apply as they move; ResetLayout goes back to the shipped layout.
//
// It sits on the editor's full-screen backdrop, which takes the presses the stand-ins (no
// raycast targets of their own) do not.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class ControlLayout;
class Slider;
class Text;

class ControlLayoutEditor : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IDragHandler {
    LS_OBJECT(ControlLayoutEditor, Behaviour)
public:
    Ref<ControlLayout> stage;
    Ref<Slider> sizeSlider;     // kMinSize..kMaxSize
    Ref<Slider> opacitySlider;  // kMinOpacity..kMaxOpacity
    Ref<Text> sizeText;         // "100%"
    Ref<Text> opacityText;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

    void SizeChanged(float size);
    void OpacityChanged(float opacity);
    void ResetLayout();

    const std::string& dragged() const { return dragged_; }

private:
    void Show();
    void Drop();

    std::string dragged_;  // the control a finger holds, or empty
    int pointer_ = 0;
    Vector2 grab_;         // from the finger to the control's centre
};

}  // namespace engine
