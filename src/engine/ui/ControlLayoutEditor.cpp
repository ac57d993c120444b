/*
 * Turns presses, drags and slider moves into stored values of one layout. A press picks a control
 * and keeps its finger and offset, drags move it through the stage, and Drop stores its place on
 * release or when the editor is disabled. What is stored reaches the screen through ApplyAll,
 * which therefore comes after the store.
 */
#include "engine/ui/ControlLayoutEditor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/ui/ControlLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Rounds to the nearest whole percent: 1.256 gives "126%", where the cast alone would cut it to
// 125.
std::string Percent(float v) { return std::to_string(int(std::lround(v * 100.0f))) + "%"; }

}  // namespace

LS_REGISTER(ControlLayoutEditor)
void ControlLayoutEditor::Reflect(TypeBuilder<ControlLayoutEditor>& t) {
    t.LS_FIELD(stage)
        .LS_FIELD(sizeSlider)
        .LS_FIELD(opacitySlider)
        .LS_FIELD(sizeText)
        .LS_FIELD(opacityText)
        .LS_METHOD(SizeChanged)
        .LS_METHOD(OpacityChanged)
        .LS_METHOD(ResetLayout);
}

void ControlLayoutEditor::OnEnable() { Show(); }

void ControlLayoutEditor::OnDisable() { Drop(); }

// The stored layout on the stand-ins and sliders, as the missions will show it.
void ControlLayoutEditor::Show() {
    ControlLayout* l = stage.get();
    if (!l) return;
    l->Apply();
    const float size = ControlLayout::Size(l->layout), opacity = ControlLayout::Opacity(l->layout);
    // Set without notifying, so filling in the sliders does not itself report a change.
    if (Slider* s = sizeSlider.get()) s->SetValueWithoutNotify(size);
    if (Slider* s = opacitySlider.get()) s->SetValueWithoutNotify(opacity);
    if (Text* t = sizeText.get()) t->text = Percent(size);
    if (Text* t = opacityText.get()) t->text = Percent(opacity);
}

void ControlLayoutEditor::OnPointerDown(PointerEventData& e) {
    ControlLayout* l = stage.get();
    // One finger drags at a time: further presses are ignored until dragged_ is empty again.
    if (!l || !dragged_.empty()) return;
    // The topmost stand-in under the finger: the last drawn.
    const std::vector<std::string> names = l->ControlNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const RectTransform* rt = l->Control(*it);
        if (!rt || !rt->gameObject->activeInHierarchy() || !rt->ScreenRect().Contains(e.position)) continue;
        dragged_ = *it;
        pointer_ = e.pointerId;
        // Keeps the control from jumping to the finger: with its centre at (300, 200) and a press
        // at (310, 190), grab_ is (-10, 10), so a drag to (400, 250) asks for the centre at (390,
        // 260).
        grab_ = rt->ScreenRect().center() - e.position;
        return;
    }
}

void ControlLayoutEditor::OnDrag(PointerEventData& e) {
    ControlLayout* l = stage.get();
    if (!l || dragged_.empty() || e.pointerId != pointer_) return;
    l->MoveTo(dragged_, l->ToPlace(e.position + grab_));
}

void ControlLayoutEditor::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    // The release point counts as a last drag step, so Drop stores the place for where the finger
    // lifted.
    OnDrag(e);
    Drop();
}

// Where the control was let go is the player's choice from now on.
void ControlLayoutEditor::Drop() {
    ControlLayout* l = stage.get();
    if (l && !dragged_.empty())
        if (const std::optional<Vector2> place = l->PlaceOf(dragged_)) {
            ControlLayout::StorePlace(l->layout, dragged_, *place);
            ControlLayout::ApplyAll();
        }
    dragged_.clear();
}

void ControlLayoutEditor::SizeChanged(float size) {
    ControlLayout* l = stage.get();
    if (!l) return;
    ControlLayout::StoreSize(l->layout, size);
    ControlLayout::ApplyAll();
    // Read back from the store, so the label shows the size the layouts use.
    if (Text* t = sizeText.get()) t->text = Percent(ControlLayout::Size(l->layout));
}

void ControlLayoutEditor::OpacityChanged(float opacity) {
    ControlLayout* l = stage.get();
    if (!l) return;
    ControlLayout::StoreOpacity(l->layout, opacity);
    ControlLayout::ApplyAll();
    if (Text* t = opacityText.get()) t->text = Percent(ControlLayout::Opacity(l->layout));
}

void ControlLayoutEditor::ResetLayout() {
    ControlLayout* l = stage.get();
    if (!l) return;
    // Emptied first, so the release of a finger still down cannot store a place over the reset
    // layout.
    dragged_.clear();
    ControlLayout::Reset(l->layout);
    ControlLayout::ApplyAll();
    Show();
}

}  // namespace engine
