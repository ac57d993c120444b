#pragma once
// Controls the player presses: the shared state machine (normal, highlighted, pressed,
// disabled) with its colour tints, and the plain button.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class RectTransform;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
const char* SelectionStateName(SelectionState s);

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    LS_OBJECT(Selectable, Behaviour)
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white;
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    // The graphic tinted by the state; unset means the graphic on this object.
    Ref<Graphic> targetGraphic;

    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The tint for the current state (white when transition is None).
    Color TintColor() const;
    Graphic* tintTarget() const;
    RectTransform* rectTransform() const;

    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    int pointerInside_ = 0;  // pointers over it (mouse and fingers)
    bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
    LS_OBJECT(Button, Selectable)
public:
    EventList onClick;

    // What a click does: the bound calls, when the button is active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
