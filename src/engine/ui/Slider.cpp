/*
 * Converts between a pointer's place along one axis, a stored value and the anchors of a handle or
 * fill, for both the slider and the scrollbar. A press or drag passes through ValueAtPoint into
 * Set, which corrects the value, stores it, redraws through UpdateVisuals and notifies only on a
 * change. Reading a value corrects it again, so limits or steps changed after it was stored apply
 * at once, while the visuals wait for the next update. Pointer places are measured in the parent
 * rect of the moving part, the same rect its anchors refer to.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(UIDirection), {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    return true;
}();

// The result indexes a Vector2: 0 is x, 1 is y.
int AxisOf(UIDirection d) { return d == UIDirection::LeftToRight || d == UIDirection::RightToLeft ? 0 : 1; }
bool Reversed(UIDirection d) { return d == UIDirection::RightToLeft || d == UIDirection::TopToBottom; }

// The rect a handle or fill moves in: its parent's.
RectTransform* ContainerOf(const Ref<RectTransform>& r) {
    if (!r) return nullptr;
    return dynamic_cast<RectTransform*>(r->parent());
}

// Where on the handle a press landed, so grabbing it off-centre does not make it jump.
bool GrabOffset(const Ref<RectTransform>& handle, Vector2 point, Vector2& offset) {
    // Cleared even when the press misses, so an offset from an earlier grab cannot shift the drag
    // that follows.
    offset = Vector2::zero;
    if (!handle) return false;
    const Rect r = handle->ScreenRect();
    if (!r.Contains(point)) return false;
    // A handle spanning 40..60 and pressed at 57 gives 7; drags subtract it, so the centre stays 7
    // behind the pointer.
    offset = point - r.center();
    return true;
}

}  // namespace

// --- Slider ---

LS_REGISTER(Slider)
void Slider::Reflect(TypeBuilder<Slider>& t) {
    (void)kEnumNames;
    t.LS_FIELD(fillRect)
        .LS_FIELD(handleRect)
        .LS_FIELD(direction)
        .LS_FIELD(minValue)
        .LS_FIELD(maxValue)
        .LS_FIELD(wholeNumbers)
        .field<&Slider::value_>("value")
        .LS_FIELD(onValueChanged);
}

float Slider::Clamped(float v) const {
    // Sorting the limits allows minValue to be above maxValue: with 10 and 0 the slider runs
    // downwards.
    v = Mathf::Clamp(v, Mathf::Min(minValue, maxValue), Mathf::Max(minValue, maxValue));
    return wholeNumbers ? Mathf::Round(v) : v;
}

float Slider::value() const { return Clamped(value_); }

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // Compared with the corrected value, not the raw value_: if 8 is stored and maxValue drops to
    // 5, setting 8 again gives 5 on both sides and raises no event.
    const bool changed = next != value();
    // Stored before the event, so a listener that reads value() gets the new one. The visuals are
    // redrawn even without a change, because the limits or direction may differ.
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(Variant(next));
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        Image* image = fill->GetComponent<Image>();
        // A Filled image keeps its full rect and shows the value by its fill amount; any other
        // fill is resized through its anchors. At n = 0.3 it spans 0..0.3, or 0.7..1 when
        // reversed.
        if (image && image->imageType == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reversed) {
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        // Equal anchors pin the handle to one point along the axis, 0.3 or reversed 0.7, while it
        // still spans the other axis.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

Rect Slider::DragArea() const {
    // The handle's parent comes first, since that is the rect the handle travels in; the fill's
    // parent and then the control's own rect stand in for it.
    if (RectTransform* c = ContainerOf(handleRect)) return c->ScreenRect();
    if (RectTransform* c = ContainerOf(fillRect)) return c->ScreenRect();
    const RectTransform* own = rectTransform();
    return own ? own->ScreenRect() : Rect();
}

float Slider::ValueAtPoint(Vector2 screenPoint) const {
    const int axis = AxisOf(direction);
    const Rect area = DragArea();
    const float length = area.size()[axis];
    if (length <= 0.0f) return value();
    // In an area of 100..300 a point at 160 gives 0.3, or 0.7 when reversed; with limits 0 and 10
    // that means 3 or 7.
    float n = Mathf::Clamp01((screenPoint[axis] - area.min()[axis]) / length);
    if (Reversed(direction)) n = 1.0f - n;
    return Clamped(Mathf::Lerp(minValue, maxValue, n));
}

void Slider::UpdateDrag(const PointerEventData& e) { Set(ValueAtPoint(e.position - handleOffset_), true); }

// The reflected "value" is bound to value_ itself and bypasses Set, so what was stored that way is
// corrected here.
void Slider::Awake() { value_ = Clamped(value_); }
void Slider::OnEnable() {
    Selectable::OnEnable();
    // Draws the stored value on enabling without telling listeners.
    Set(value_, false);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Called before the check so that pointerDown_ is tracked even while the slider is not
    // interactable.
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Grabbing the handle keeps the value; pressing elsewhere jumps there.
    if (!GrabOffset(handleRect, e.position, handleOffset_)) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

// --- Scrollbar ---

LS_REGISTER(Scrollbar)
void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    t.LS_FIELD(handleRect)
        .LS_FIELD(direction)
        .field<&Scrollbar::value_>("value")
        .field<&Scrollbar::size_>("size")
        .LS_FIELD(numberOfSteps)
        .LS_FIELD(onValueChanged);
}

float Scrollbar::Stepped(float v) const {
    v = Mathf::Clamp01(v);
    // N steps make N - 1 intervals: with 5, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. A single
    // step would divide by zero, hence the test for more than one.
    if (numberOfSteps > 1) {
        const float steps = float(numberOfSteps - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    return v;
}

float Scrollbar::value() const { return Stepped(value_); }
float Scrollbar::size() const { return Mathf::Clamp01(size_); }

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    // Stepping before comparing keeps a drag within one step silent: with 5 steps, 0.26 and 0.3
    // are both 0.25.
    const float next = Stepped(v);
    const bool changed = next != value();
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(Variant(next));
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int axis = AxisOf(direction);
    // The handle can travel only what its size leaves free. Value 0.5 with size 0.2 moves it by
    // 0.4, so it spans 0.4..0.6, and value 1 ends exactly at 1. Reversed, the span is mirrored.
    const float movement = value() * (1.0f - size());
    Vector2 lo = Vector2::zero, hi = Vector2::one;
    if (Reversed(direction)) {
        lo[axis] = 1.0f - movement - size();
        hi[axis] = 1.0f - movement;
    } else {
        lo[axis] = movement;
        hi[axis] = movement + size();
    }
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

Rect Scrollbar::Track() const {
    if (RectTransform* c = ContainerOf(handleRect)) return c->ScreenRect();
    const RectTransform* own = rectTransform();
    return own ? own->ScreenRect() : Rect();
}

float Scrollbar::ValueAtPoint(Vector2 screenPoint) const {
    const int axis = AxisOf(direction);
    const Rect track = Track();
    const float length = track.size()[axis];
    const float handleLength = length * size();
    const float travel = length - handleLength;
    // A handle as long as its track has nowhere to go, as when a ScrollRect's content fits its
    // view; the value is kept.
    if (travel <= 0.0f) return value();
    // The point stands for the handle's centre, so half its length comes off. On a track of 0..200
    // with size 0.2 the handle is 40 long and travels 160, and a point at 100 gives (100 - 20) /
    // 160 = 0.5.
    float v = Mathf::Clamp01((screenPoint[axis] - track.min()[axis] - handleLength / 2.0f) / travel);
    if (Reversed(direction)) v = 1.0f - v;
    return Stepped(v);
}

void Scrollbar::Awake() {
    value_ = Stepped(value_);
    size_ = Mathf::Clamp01(size_);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A press beside the handle moves the handle's centre there (no paging).
    if (!GrabOffset(handleRect, e.position, handleOffset_)) Set(ValueAtPoint(e.position), true);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // After a press beside the handle the offset is zero, and the centre follows the pointer
    // itself.
    Set(ValueAtPoint(e.position - handleOffset_), true);
}

}  // namespace engine
