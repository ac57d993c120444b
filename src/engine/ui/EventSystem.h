#pragma once
// Pointer hits and the pointer flow of the UI.
//
// UIRaycaster lists the graphics under a screen point, topmost first: a higher canvas
// sortingOrder first, then later in the hierarchy first (later siblings draw on top). A
// graphic takes part when it is active and enabled on a shown canvas, has raycastTarget, its
// rect contains the point, no canvas group on the way has blocksRaycasts off, and no raycast
// filter on it or above it says no. Alpha does not matter: an invisible image still catches
// touches. Points off the screen hit nothing.
//
// EventSystem turns pointer downs, moves and ups (from the devices each frame, or from the
// driver) into enter/exit, press, release, click and drag events for UI components.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Behaviour;
class Graphic;
class Selectable;

class UIRaycaster {
public:
    static std::vector<Graphic*> Raycast(Vector2 screenPoint);
    // Every graphic that draws, bottom first: the renderer's order.
    static std::vector<Graphic*> DrawOrder();
};

class EventSystem {
public:
    static constexpr int kMousePointer = -1;
    // The pointer Click() uses; it behaves like a finger (it leaves on release).
    static constexpr int kDriverPointer = 1000;

    // Pixels a pointer must move before a drag starts (for handlers that want a threshold).
    static inline float pixelDragThreshold = 10.0f;
    // When on, the UI system reads the mouse's left button and the touches from Input at the
    // start of every frame. Tests and the driver that push pointer events directly may turn
    // it off.
    static inline bool readDeviceInput = true;

    static void PointerDown(Vector2 screenPoint, int pointerId = kMousePointer);
    static void PointerMove(Vector2 screenPoint, int pointerId = kMousePointer);
    static void PointerUp(Vector2 screenPoint, int pointerId = kMousePointer);

    // True when the pointer is over a graphic that takes hits: game code uses it to ignore
    // touches that landed on the UI.
    static bool IsPointerOverGameObject(int pointerId = kMousePointer);
    // The object under the pointer, or null.
    static GameObject* ObjectUnderPointer(int pointerId = kMousePointer);

    // Empty when a player could press the control now; else why not: "inactive", "not on a
    // canvas", "not interactable", "zero size", "off screen", "not raycastable" (nothing of it
    // takes hits at its centre) or "covered by <path>" (the topmost hit at its centre belongs
    // to something else).
    static std::string WhyNotClickable(const Selectable* control);
    // The same for an on-screen control a finger works (a touch button or stick, any
    // component taking pointer presses), which must also be seen: "invisible" when a canvas
    // group above it is faded out to alpha 0. A stick is "not interactable" in a locked group.
    static std::string WhyNotUsable(const Behaviour* control);
    // Presses and releases at the centre of the control's screen rect through the same path a
    // finger takes. True when the click reached that control.
    static bool Click(Selectable* control);

    // Reads Input (mouse, touches) and sends the pointer events; the input roll calls this.
    static void ProcessDeviceInput();
    // Forgets every pointer (tests, scene changes).
    static void Reset();
    // Makes sure the UI system (device input, fades) is hooked into the frame.
    static void InstallSystem();
};

}  // namespace engine
