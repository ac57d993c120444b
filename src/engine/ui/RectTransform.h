#pragma once
// The UI's transform: a rectangle placed by anchors inside its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent rect; where they differ the rect stretches
// with the parent. sizeDelta is the size beyond the anchored span (the full size when the
// anchors meet), pivot the point of the rect (in fractions of its size) that sits at the
// anchor reference point plus anchoredPosition. Layout uses these fields and localScale;
// localPosition and rotation do not move UI rectangles.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
    LS_OBJECT(RectTransform, Transform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in its own units, relative to the pivot (x, y is its lower-left corner).
    Rect rect() const;
    // The rectangle in screen pixels, origin bottom-left, through the parents up to the
    // canvas. Not under a canvas: its own rect at the origin, one pixel per unit.
    Rect ScreenRect() const;
    // Screen pixels per unit of this rect (the canvas scale times the local scales on the way).
    Vector2 ScreenScale() const;

    enum class Axis { Horizontal, Vertical };
    // Keeps the anchors and pivot, changes sizeDelta so the rect gets that size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The root canvas this rect is drawn on, or null.
    Canvas* rootCanvas() const;
};

// The placement of a transform in screen space: where its pivot lands, how many pixels one of
// its units covers, and its rect around the pivot. Non-rect transforms on the way pass their
// parent's placement on.
struct UIFrame {
    Vector2 pivotOnScreen;
    Vector2 scale{1.0f, 1.0f};
    Rect local;
    bool onCanvas = false;

    Rect screenRect() const;
};

UIFrame ComputeUIFrame(const Transform* t);

}  // namespace engine
