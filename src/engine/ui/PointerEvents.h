#pragma once
// What the event system tells UI components about a pointer (the mouse or one finger). A
// component receives an event by implementing its handler interface; the event system finds
// the receiver by walking up from the topmost graphic under the pointer to the first object
// with an enabled component that implements it.
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = -1;          // -1 the mouse; touches use their finger id
    Vector2 position;            // screen pixels, origin bottom-left
    Vector2 delta;               // since the previous event of this pointer
    Vector2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Ref<Graphic> hit;              // topmost graphic under the pointer now
    Ref<GameObject> pointerEnter;  // the object the pointer is over
    Ref<GameObject> pointerPress;  // receiver of the press
    Ref<GameObject> pointerClick;  // the click receiver found at the press
    Ref<GameObject> pointerDrag;   // receiver of drags
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A click: pressed and released over the same receiver without dragging something else.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    // Sliders follow the pointer at once; scroll views wait until it moved a few pixels so a
    // tap on a button inside stays a tap.
    virtual bool UseDragThreshold() const { return true; }
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
