#pragma once
// Value controls dragged along an axis: the slider (a value in a range, with fill and handle)
// and the scrollbar (a 0..1 position with a handle of some size).
#include "engine/math/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class UIDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
    LS_OBJECT(Slider, Selectable)
public:
    using Direction = UIDirection;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    EventList onValueChanged;  // the new value as the dynamic argument (float)

    // Always within minValue..maxValue and whole when wholeNumbers, even if those changed
    // after the value was set.
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // The value a pointer at this screen point means (drag and press use it).
    float ValueAtPoint(Vector2 screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

protected:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    Rect DragArea() const;

    float value_ = 0.0f;
    Vector2 handleOffset_;  // where on the handle the press landed, so it does not jump
};

class Scrollbar : public Selectable, public IDragHandler {
    LS_OBJECT(Scrollbar, Selectable)
public:
    using Direction = UIDirection;

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;     // 0 or 1: continuous
    EventList onValueChanged;  // the new value (float)

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The handle's share of the track, 0..1.
    float size() const;
    void SetSize(float s);

    float ValueAtPoint(Vector2 screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

protected:
    void Set(float v, bool notify);
    float Stepped(float v) const;
    void UpdateVisuals();
    Rect Track() const;

    float value_ = 0.0f;
    float size_ = 0.2f;
    Vector2 handleOffset_;
};

}  // namespace engine
