/*
 * Derives a control's selection state from its pointer events and interactable flags, and offers
 * the matching tint to a Graphic. OnEnable installs this object as the graphic's tint source and
 * OnDisable withdraws it. The state is not stored but worked out on each request, so a changed
 * flag or canvas group shows in the next answer. Button adds Press, the common path for clicks and
 * bound calls.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(Selectable::Transition), {"None", "ColorTint"});
    return true;
}();
}  // namespace

const char* SelectionStateName(SelectionState s) {
    switch (s) {
        case SelectionState::Normal: return "normal";
        case SelectionState::Highlighted: return "highlighted";
        case SelectionState::Pressed: return "pressed";
        case SelectionState::Disabled: return "disabled";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

LS_REGISTER(Selectable)
void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    (void)kEnumNames;
    t.LS_FIELD(interactable)
        .LS_FIELD(transition)
        .LS_FIELD(normalColor)
        .LS_FIELD(highlightedColor)
        .LS_FIELD(pressedColor)
        .LS_FIELD(disabledColor)
        .LS_FIELD(colorMultiplier)
        .LS_FIELD(targetGraphic);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(gameObject); }

SelectionState Selectable::currentSelectionState() const {
    // The order decides: disabled wins over any pointer. A press that slides off the control reads
    // Normal, and Pressed again if it returns before the release, since pointerDown_ stays set.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && isPointerInside()) return SelectionState::Pressed;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TintColor() const {
    // With None even a disabled control stays white, and colorMultiplier has no effect.
    if (transition == Transition::None) return Color::white;
    Color c = normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = normalColor; break;
        case SelectionState::Highlighted: c = highlightedColor; break;
        case SelectionState::Pressed: c = pressedColor; break;
        case SelectionState::Disabled: c = disabledColor; break;
    }
    return c * colorMultiplier;
}

Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

void Selectable::OnEnable() {
    if (Graphic* g = tintTarget()) g->SetTintSource(this);
}

void Selectable::OnDisable() {
    // An exit or release that does not arrive while disabled would otherwise leave the control
    // highlighted or pressed when it is enabled again.
    pointerInside_ = 0;
    pointerDown_ = false;
    // Another control may have become the source of the same graphic since; its claim is left
    // alone.
    if (Graphic* g = tintTarget(); g && g->tintSource() == this) g->SetTintSource(nullptr);
}

// A count rather than a flag: when one of two fingers leaves, 2 becomes 1 and the control is still
// inside.
void Selectable::OnPointerEnter(PointerEventData&) { ++pointerInside_; }
void Selectable::OnPointerExit(PointerEventData&) {
    // An exit that follows the reset in OnDisable must not reach -1, or the next enter would only
    // bring the count to 0.
    if (pointerInside_ > 0) --pointerInside_;
}
void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

LS_REGISTER(Button)
void Button::Reflect(TypeBuilder<Button>& t) { t.LS_FIELD(onClick).LS_METHOD(Press); }

void Button::Press() {
    // Checked here because Press is also registered as a method and can be called without a
    // pointer.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A "dynamic" call gets the pressed button, for handlers that act on the button itself.
    onClick.Invoke(Variant(Ref<Object>(this)));
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
