/*
 * Turns pointer events on a touch button or stick into named button and axis values in
 * TouchControls. A button gathers the pointers on it, going down with the first and up with the
 * last; a stick follows one pointer and ignores the others. Both remember the control names at the
 * press, so the release reaches the same names even if the fields change meanwhile. Disabling
 * either one ends the hold without waiting for the finger to lift.
 */
#include "engine/ui/OnScreenControls.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Templates, scenes still loading and objects on their way out publish nothing.
bool InRunningScene(const Component* c) {
    const GameObject* go = c->gameObject;
    if (c->destroyPending() || !go || go->destroyPending()) return false;
    const Scene* scene = go->scene();
    return scene && scene->live;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TouchButton

LS_REGISTER(TouchButton)
void TouchButton::Reflect(TypeBuilder<TouchButton>& t) { t.LS_FIELD(control); }

// Registering happens before the button has a game object, so the queries below must cope with a
// null one.
TouchButton::TouchButton() { TouchControls::AddPublisher(this); }
TouchButton::~TouchButton() { TouchControls::RemovePublisher(this); }

// An empty control matches nothing, not even an empty name.
bool TouchButton::Publishes(std::string_view name) const { return !control.empty() && control == name; }
bool TouchButton::InLiveScene() const { return !dying_ && InRunningScene(this); }
std::string TouchButton::WhyNotUsable() const { return EventSystem::WhyNotUsable(this); }
std::string TouchButton::Where() const { return gameObject ? gameObject->path() : "(a touch button)"; }

void TouchButton::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable() || control.empty()) return;
    // A pointer is listed once at most; a second entry would survive the single erase in Let and
    // keep the button held.
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
    if (pointers_.empty()) {
        heldName_ = control;
        TouchControls::SetButton(heldName_, true, source_);
        Selectable::OnPointerDown(e);
    }
    pointers_.push_back(e.pointerId);
}

void TouchButton::OnPointerUp(PointerEventData& e) { Let(e.pointerId); }

void TouchButton::OnPointerExit(PointerEventData& e) {
    Selectable::OnPointerExit(e);
    // Sliding back on does not press again, and the later pointer up finds nothing to let go.
    Let(e.pointerId);
}

void TouchButton::Let(int pointerId) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    // With fingers 0 and 1 down, lifting 0 leaves the button held; lifting 1 releases it.
    if (!pointers_.empty()) return;
    TouchControls::SetButton(heldName_, false, source_);
    // Let knows only the pointer's id, so the selectable gets an event whose other fields are
    // defaults.
    PointerEventData e;
    e.pointerId = pointerId;
    Selectable::OnPointerUp(e);
}

void TouchButton::OnDisable() {
    // Emptied first, so a pointer up that arrives after the disable does nothing.
    pointers_.clear();
    TouchControls::Release(source_);
    Selectable::OnDisable();
}

void TouchButton::OnDestroy() { TouchControls::Release(source_); }

// ---------------------------------------------------------------------------------------------
// TouchJoystick

LS_REGISTER(TouchJoystick)
void TouchJoystick::Reflect(TypeBuilder<TouchJoystick>& t) {
    t.LS_FIELD(xAxis)
        .LS_FIELD(yAxis)
        .LS_FIELD(radius)
        .LS_FIELD(knob);
}

TouchJoystick::TouchJoystick() { TouchControls::AddPublisher(this); }
TouchJoystick::~TouchJoystick() { TouchControls::RemovePublisher(this); }

bool TouchJoystick::Publishes(std::string_view name) const {
    return (!xAxis.empty() && xAxis == name) || (!yAxis.empty() && yAxis == name);
}
bool TouchJoystick::InLiveScene() const { return !dying_ && InRunningScene(this); }
std::string TouchJoystick::WhyNotUsable() const { return EventSystem::WhyNotUsable(this); }
std::string TouchJoystick::Where() const { return gameObject ? gameObject->path() : "(a touch stick)"; }

float TouchJoystick::Radius() const {
    if (radius > 0.0f) return radius;
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    if (!rt) return 1.0f;
    const Rect r = rt->rect();
    // With radius 0 a 200 by 120 rect gives 60. The floor of 1 keeps Follow from dividing by zero
    // on an empty rect.
    return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
}

void TouchJoystick::OnPointerDown(PointerEventData& e) {
    if (isHeld()) return;  // another finger has it
    // Asked at the press only: a stick already held keeps working when its group gets locked.
    if (!CanvasGroup::EffectiveInteractable(gameObject)) return;
    pointer_ = e.pointerId;
    // The home must be read before Follow moves the knob, since Centre puts the knob back there.
    if (RectTransform* k = knob.get()) knobHome_ = k->anchoredPosition;
    xHeld_ = xAxis;
    yHeld_ = yAxis;
    // A press away from the centre moves the stick at once, before any drag.
    Follow(e.position);
}

void TouchJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointer_) Centre();
}

void TouchJoystick::Follow(Vector2 screenPoint) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    if (!rt) return;
    const Vector2 scale = rt->ScreenScale();
    // A rect scaled to nothing has no usable offset; the stick keeps its last value.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // Measured from the middle of the rect, wherever its pivot is.
    const Vector2 fromCentre = screenPoint - rt->ScreenRect().center();
    Vector2 offset(fromCentre.x / scale.x, fromCentre.y / scale.y);
    const float r = Radius();
    // Shortens both parts alike, so the direction stays. At scale 2 a point 180 right and 240 up
    // in pixels is (90, 120) units, 150 long; with radius 60 it becomes (36, 48) and publishes
    // (0.6, 0.8).
    if (const float m = offset.magnitude(); m > r) offset = offset * (r / m);
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobHome_ + offset;
    Publish(offset / r);
}

void TouchJoystick::Publish(Vector2 v) {
    value_ = v;
    TouchControls::SetAxis(xHeld_, v.x, source_);
    TouchControls::SetAxis(yHeld_, v.y, source_);
}

void TouchJoystick::Centre() {
    // Without this test, disabling a stick that was never pressed would move its knob to a home
    // that was never recorded.
    if (!isHeld()) return;
    pointer_ = kNoPointer;
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobHome_;
    Publish(Vector2::zero);
}

// Ends a hold as a lift does: the knob goes home and both axes read 0.
void TouchJoystick::OnDisable() { Centre(); }

void TouchJoystick::OnDestroy() { TouchControls::Release(source_); }

}  // namespace engine
