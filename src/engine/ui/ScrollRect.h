#pragma once
// A scroll view: dragging moves the content inside the viewport, kept within its bounds, and
// linked scrollbars follow (and drive it). No inertia or elastic overshoot.
#include "engine/core/Component.h"
#include "engine/reflect/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    LS_OBJECT(ScrollRect, Behaviour)
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    EventList onValueChanged;  // after the content moved (no argument)

    // 0 shows the left/bottom end of the content, 1 the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void OnEnable() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* ViewRect() const;
    void MoveContentBy(Vector2 screenDelta);
    void Clamp();
    void SyncScrollbars();
    void ContentChanged();

    Vector2 dragStartContent_;
    Vector2 dragStartPointer_;
    bool dragging_ = false;
    Vector2 lastBarValues_{-1.0f, -1.0f};
};

}  // namespace engine
