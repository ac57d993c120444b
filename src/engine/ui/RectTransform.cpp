/*
 * Places UI rectangles on the screen by recursing from a transform up to its root canvas and
 * combining the frames on the way back down. Nothing is cached: each query walks the parents
 * again, so changed anchors, scales or screen size show in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"

namespace engine {

LS_REGISTER(RectTransform)
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.LS_FIELD(anchorMin)
        .LS_FIELD(anchorMax)
        .LS_FIELD(anchoredPosition)
        .LS_FIELD(sizeDelta)
        .LS_FIELD(pivot);
}

Rect UIFrame::screenRect() const {
    // With the pivot at x 100, scale -1 and local x from -20 to 80, the ends land at 120 and 20,
    // so the result runs from 20 to 120.
    const Vector2 a = pivotOnScreen + scale * local.min();
    const Vector2 b = pivotOnScreen + scale * local.max();
    // A negative scale mirrors the rect; the screen rect stays min-to-max.
    return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
}

UIFrame ComputeUIFrame(const Transform* t) {
    // Past the top of a hierarchy without a root canvas: scale 1 and onCanvas false.
    if (!t) return {};
    const auto* rt = dynamic_cast<const RectTransform*>(t);
    if (Canvas* canvas = t->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        // The root canvas covers the screen; its units are pixels divided by the scale.
        const float s = canvas->scaleFactor();
        const float w = float(Screen::width), h = float(Screen::height);
        const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
        UIFrame f;
        f.onCanvas = true;
        f.scale = {s, s};
        // A 1920 by 1080 screen at scale 2 with a centred pivot gives a 960 by 540 rect from
        // (-480, -270). The canvas's own anchors, sizeDelta and localScale are not read.
        f.local = Rect(-pivot.x * w / s, -pivot.y * h / s, w / s, h / s);
        f.pivotOnScreen = {pivot.x * w, pivot.y * h};
        return f;
    }
    UIFrame parent = ComputeUIFrame(t->parent());
    if (!rt) return parent;  // a plain transform passes its parent's placement on

    const Rect& pr = parent.local;
    const Vector2 anchorLo = pr.min() + Vector2::Scale(pr.size(), rt->anchorMin);
    const Vector2 anchorHi = pr.min() + Vector2::Scale(pr.size(), rt->anchorMax);
    // In a parent spanning x -200 to 200, anchors 0.25 and 0.75 span -100 to 100; a sizeDelta of
    // -20 makes the width 180.
    const Vector2 size = (anchorHi - anchorLo) + rt->sizeDelta;
    const Vector2 pivotInParent = anchorLo + Vector2::Scale(anchorHi - anchorLo, rt->pivot) + rt->anchoredPosition;

    UIFrame f;
    f.onCanvas = parent.onCanvas;
    f.local = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    f.scale = Vector2::Scale(parent.scale, Vector2(rt->localScale().x, rt->localScale().y));
    // The pivot is placed in parent units, so only the parent's scale applies; the rect's own
    // scale grows it around a pivot that stays put.
    f.pivotOnScreen = parent.pivotOnScreen + Vector2::Scale(parent.scale, pivotInParent);
    return f;
}

Rect RectTransform::rect() const { return ComputeUIFrame(this).local; }
Rect RectTransform::ScreenRect() const { return ComputeUIFrame(this).screenRect(); }
Vector2 RectTransform::ScreenScale() const { return ComputeUIFrame(this).scale; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = ComputeUIFrame(parent()).local;
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula of ComputeUIFrame for sizeDelta: 300 wide in a 400 wide parent with
    // anchors 0 and 1 gives -100. With anchors apart, the size changes again when the parent's
    // does.
    sizeDelta[i] = size - pr.size()[i] * (anchorMax[i] - anchorMin[i]);
}

Canvas* RectTransform::rootCanvas() const { return Canvas::RootCanvasOf(this); }

}  // namespace engine
