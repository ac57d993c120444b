/*
 * Scrolls by changing the content's anchoredPosition: view and content are measured as screen
 * rects, and the resulting shift is converted back to the parent's units. A drag goes through
 * OnDrag, a call from code or a moved scrollbar through the normalized setters, and both paths end
 * in MoveContentBy followed by ContentChanged, which refreshes the bars and raises onValueChanged.
 * LateUpdate compares each bar with lastBarValues_ to tell a bar moved from outside from one set
 * here, so code that writes to a bar must record its value as well.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/reflect/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
// The initialiser runs during static initialisation, so the names are registered once; they follow
// the order of the enumerators.
const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(ScrollRect::MovementType), {"Unrestricted", "Clamped"});
    return true;
}();
}  // namespace

LS_REGISTER(ScrollRect)
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    (void)kEnumNames;
    t.LS_FIELD(content)
        .LS_FIELD(viewport)
        .LS_FIELD(horizontal)
        .LS_FIELD(vertical)
        .LS_FIELD(movementType)
        .LS_FIELD(horizontalScrollbar)
        .LS_FIELD(verticalScrollbar)
        .LS_FIELD(onValueChanged);
}

// Null when no viewport is set and this object's transform is not a RectTransform, so callers
// check the result.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform);
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = ViewRect();
    const RectTransform* c = content.get();
    if (!view || !c) return Vector2::zero;
    const Rect v = view->ScreenRect(), r = c->ScreenRect();
    Vector2 n;
    for (int i = 0; i < 2; ++i) {
        const float hidden = r.size()[i] - v.size()[i];
        // With a view of 0..100 and content of -50..250, 200 is hidden and n is (0 + 50) / 200 =
        // 0.25. Content that fits has nothing hidden and reads 0. The result is not clamped, so
        // Unrestricted content dragged past an end gives a value outside 0..1.
        n[i] = hidden > 0.0f ? (v.min()[i] - r.min()[i]) / hidden : 0.0f;
    }
    return n;
}

// Each axis is applied on its own and ends in ContentChanged, so listeners can be called twice for
// one call.
void ScrollRect::SetNormalizedPosition(Vector2 n) {
    SetHorizontalNormalizedPosition(n.x);
    SetVerticalNormalizedPosition(n.y);
}

// The move of the content that shows normalized position n along one axis.
static void SetAxisPosition(RectTransform* view, RectTransform* content, int axis, float n, Vector2& delta) {
    const Rect v = view->ScreenRect(), r = content->ScreenRect();
    const float hidden = r.size()[axis] - v.size()[axis];
    if (hidden <= 0.0f) return;
    // The inverse of normalizedPosition: with a view starting at 0 and 200 hidden, n = 0.25 asks
    // for a content minimum of -50. Clamping n keeps the content's edges from coming inside the
    // view.
    const float wantMin = v.min()[axis] - Mathf::Clamp01(n) * hidden;
    delta[axis] = wantMin - r.min()[axis];
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    // Only the scrolled axis is filled in below, so this relies on a default Vector2 being zero to
    // keep the other axis still.
    Vector2 delta;
    SetAxisPosition(view, content.get(), 0, x, delta);
    MoveContentBy(delta);
    ContentChanged();
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    Vector2 delta;
    SetAxisPosition(view, content.get(), 1, y, delta);
    MoveContentBy(delta);
    ContentChanged();
}

void ScrollRect::MoveContentBy(Vector2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    // anchoredPosition is in the parent's units.
    const Vector2 scale = ComputeUIFrame(c->parent()).scale;
    // At a scale of 2, a screen move of 30 becomes 15 units. An axis scaled to zero is skipped, as
    // the division would have no usable result.
    if (scale.x != 0.0f) c->anchoredPosition.x += screenDelta.x / scale.x;
    if (scale.y != 0.0f) c->anchoredPosition.y += screenDelta.y / scale.y;
}

void ScrollRect::Clamp() {
    if (movementType != MovementType::Clamped) return;
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    const Rect v = view->ScreenRect(), r = content->ScreenRect();
    Vector2 delta;
    for (int i = 0; i < 2; ++i) {
        // In a view of 0..100, larger content at 10..310 is pulled back by -10, and at -250..50 it
        // is pushed on by 50. Smaller content at -5..35 is moved by 5, back inside.
        const bool larger = r.size()[i] > v.size()[i];
        // Larger content may not leave a gap inside the view; smaller content may not leave it.
        if (larger ? r.min()[i] > v.min()[i] : r.min()[i] < v.min()[i]) delta[i] = v.min()[i] - r.min()[i];
        else if (larger ? r.max()[i] < v.max()[i] : r.max()[i] > v.max()[i]) delta[i] = v.max()[i] - r.max()[i];
    }
    MoveContentBy(delta);
}

void ScrollRect::SyncScrollbars() {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    const Rect v = view->ScreenRect(), r = content->ScreenRect();
    const Vector2 n = normalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int i = 0; i < 2; ++i) {
        if (!bars[i]) continue;
        // A view of 100 over content of 400 gives a handle a quarter of the track long; content
        // that fits, or has no size, fills the track.
        bars[i]->SetSize(r.size()[i] > 0.0f ? Mathf::Clamp01(v.size()[i] / r.size()[i]) : 1.0f);
        bars[i]->SetValueWithoutNotify(n[i]);
        // Read back from the bar rather than copied from n: a bar with 5 steps turns 0.3 into
        // 0.25, and remembering 0.3 would look like a move by the player in the next LateUpdate.
        lastBarValues_[i] = bars[i]->value();
    }
}

void ScrollRect::ContentChanged() {
    SyncScrollbars();
    onValueChanged.Invoke();
}

void ScrollRect::OnEnable() { SyncScrollbars(); }

void ScrollRect::LateUpdate() {
    // A scrollbar the player moved drives the content; otherwise the bars follow the content.
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        // Never synced yet (negative): the content's place decides, not the bar's default.
        if (!bars[i] || lastBarValues_[i] < 0.0f || bars[i]->value() == lastBarValues_[i]) continue;
        if (i == 0) SetHorizontalNormalizedPosition(bars[i]->value());
        else SetVerticalNormalizedPosition(bars[i]->value());
        moved = true;
    }
    // Refreshing while no bar has moved picks up content or a viewport changed by other code,
    // without raising onValueChanged.
    if (!moved) SyncScrollbars();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    dragStartContent_ = content->anchoredPosition;
    // From where the press began: the content keeps up with the finger from the first move.
    dragStartPointer_ = e.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vector2 delta = e.position - dragStartPointer_;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Start again from the recorded place, because delta is the whole distance since the press and
    // not the step since the last event. A pointer pulled 30 past a clamped end must therefore
    // come back 30 before the content moves again.
    c->anchoredPosition = dragStartContent_;
    MoveContentBy(delta);
    // Clamping comes first so that the bars and the listeners see the final place.
    Clamp();
    ContentChanged();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
