#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Raycasting

struct Drawn {
    Graphic* graphic;
    int sortingOrder;
};

// Every drawn graphic in hierarchy order, then stably by canvas order: bottom first.
std::vector<Drawn> CollectDrawn() {
    std::vector<Drawn> out;
    World::Get().ForEachLive([&](GameObject* go) {
        if (go->destroyPending() || !dynamic_cast<RectTransform*>(go->transform())) return true;
        for (Component* c : go->components()) {
            if (c->destroyPending() || !c->isActiveAndEnabled() || !c->type().IsA(Graphic::StaticType())) continue;
            if (!Canvas::CanvasesShow(go->transform())) break;
            out.push_back({static_cast<Graphic*>(c), Canvas::SortingOrderAt(go->transform())});
        }
        return true;
    });
    std::stable_sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Event delivery

template <class I>
bool HasHandler(const GameObject* go) {
    for (Component* c : go->components())
        if (!c->destroyPending() && c->isActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    return false;
}

// The first object from `start` upwards with an enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject)) return t->gameObject;
    return nullptr;
}

// Calls f on every enabled component of go implementing I; each call is guarded like any
// other callback.
template <class I, class F>
void Execute(GameObject* go, F&& f) {
    if (!go) return;
    const std::vector<Ref<Component>> targets(go->components().begin(), go->components().end());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(c)) World::Guard(c, "UI event", [&] { f(*handler); });
    }
}

struct Pointer {
    PointerEventData data;
    bool down = false;
    std::vector<Ref<GameObject>> hovered;  // objects it is inside of: the target and its parents
};

struct EventState {
    std::map<int, Pointer> pointers;
    Ref<GameObject> lastPress;
    Vector2 lastMouse;
};

EventState& E() {
    static EventState s;
    return s;
}

GameObject* TopmostAt(Vector2 point, PointerEventData& d) {
    const std::vector<Graphic*> hits = UIRaycaster::Raycast(point);
    d.hit = hits.empty() ? nullptr : hits.front();
    return hits.empty() ? nullptr : hits.front()->gameObject;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
}

// Exits what the pointer left and enters what it is now over (the target and its parents).
void UpdateHover(Pointer& p, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject);
    const std::vector<Ref<GameObject>> old = p.hovered;
    p.hovered = chain;
    p.data.pointerEnter = target;
    for (const Ref<GameObject>& r : old)
        if (GameObject* go = r.get(); go && !Contains(chain, go))
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (const Ref<GameObject>& r : chain)
        if (GameObject* go = r.get(); go && !Contains(old, go))
            Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        const float threshold = EventSystem::pixelDragThreshold;
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Dragging something other than what was pressed (a scroll view under a button) cancels
    // the press: no click at the release.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    if (d.pointerDrag) Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

Pointer& PointerFor(int id, Vector2 point, bool resetDelta) {
    Pointer& p = E().pointers[id];
    p.data.pointerId = id;
    p.data.delta = resetDelta ? Vector2::zero : point - p.data.position;
    p.data.position = point;
    return p;
}

class UISystem final : public EngineSystem {
public:
    void Animate() override { Graphic::AdvanceAllFades(Time::deltaTime, Time::unscaledDeltaTime); }
};

UISystem& System() {
    static UISystem system;
    return system;
}

const bool kInstalled = [] {
    EventSystem::InstallSystem();
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------

std::vector<Graphic*> UIRaycaster::Raycast(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    // No finger or cursor can be off the screen, so nothing is hit there.
    if (screenPoint.x < 0.0f || screenPoint.y < 0.0f || screenPoint.x >= float(Screen::width) ||
        screenPoint.y >= float(Screen::height))
        return hits;
    const std::vector<Drawn> drawn = CollectDrawn();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (it->graphic->raycastTarget && it->graphic->RaycastAccepts(screenPoint)) hits.push_back(it->graphic);
    return hits;
}

std::vector<Graphic*> UIRaycaster::DrawOrder() {
    std::vector<Graphic*> out;
    for (const Drawn& d : CollectDrawn()) out.push_back(d.graphic);
    return out;
}

void EventSystem::InstallSystem() {
    (void)kInstalled;
    // The input roll hands this frame's presses to the UI before the named touch controls
    // roll, so on-screen controls pressed now count in this frame.
    Input::InstallSystem();
    Input::SetPointerHook(&EventSystem::ProcessDeviceInput);
    World::Get().AddSystem(&System(), SystemSlot::Ui);
}

void EventSystem::PointerDown(Vector2 screenPoint, int pointerId) {
    if (E().pointers.count(pointerId) && E().pointers[pointerId].down) PointerUp(screenPoint, pointerId);
    Pointer& p = PointerFor(pointerId, screenPoint, true);
    PointerEventData& d = p.data;
    GameObject* over = TopmostAt(screenPoint, d);
    UpdateHover(p, over);

    p.down = true;
    d.pressPosition = screenPoint;
    d.eligibleForClick = true;
    d.dragging = false;
    GameObject* press = FindHandler<IPointerDownHandler>(over);
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else press = FindHandler<IPointerClickHandler>(over);
    d.pointerPress = press;
    d.pointerClick = FindHandler<IPointerClickHandler>(over);
    d.pointerDrag = FindHandler<IDragHandler>(over);
    d.useDragThreshold = true;
    if (GameObject* drag = d.pointerDrag.get())
        for (Component* c : drag->components())
            if (auto* h = dynamic_cast<IDragHandler*>(c); h && c->isActiveAndEnabled() && !h->UseDragThreshold())
                d.useDragThreshold = false;
    E().lastPress = press;
}

void EventSystem::PointerMove(Vector2 screenPoint, int pointerId) {
    const bool known = E().pointers.count(pointerId) != 0;
    // A finger only exists while it touches; the mouse hovers without a button.
    if (pointerId != kMousePointer && (!known || !E().pointers[pointerId].down)) return;
    Pointer& p = PointerFor(pointerId, screenPoint, !known);
    UpdateHover(p, TopmostAt(screenPoint, p.data));
    if (p.down) ProcessDrag(p);
}

void EventSystem::PointerUp(Vector2 screenPoint, int pointerId) {
    auto it = E().pointers.find(pointerId);
    if (it == E().pointers.end() || !it->second.down) {
        if (pointerId == kMousePointer) PointerMove(screenPoint, pointerId);
        return;
    }
    Pointer& p = PointerFor(pointerId, screenPoint, false);
    PointerEventData& d = p.data;
    GameObject* over = TopmostAt(screenPoint, d);
    UpdateHover(p, over);

    if (GameObject* press = d.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHere = FindHandler<IPointerClickHandler>(over);
    if (d.eligibleForClick && clickHere && d.pointerClick.get() == clickHere)
        Execute<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag)
        Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    p.down = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerClick = nullptr;
    d.pointerDrag = nullptr;
    // A finger leaves the screen with its release; the mouse stays where it is.
    if (pointerId != kMousePointer) {
        UpdateHover(p, nullptr);
        E().pointers.erase(pointerId);
    }
}

GameObject* EventSystem::ObjectUnderPointer(int pointerId) {
    Vector2 point;
    if (auto it = E().pointers.find(pointerId); it != E().pointers.end()) {
        point = it->second.data.position;
    } else if (pointerId == kMousePointer) {
        const Vector3 m = Input::mousePosition();
        point = {m.x, m.y};
    } else {
        return nullptr;
    }
    const std::vector<Graphic*> hits = UIRaycaster::Raycast(point);
    return hits.empty() ? nullptr : hits.front()->gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) { return ObjectUnderPointer(pointerId) != nullptr; }

namespace {

// The topmost graphic taking a hit at p among the drawn ones, or null.
Graphic* TopmostHit(const std::vector<Drawn>& drawn, Vector2 p) {
    if (p.x < 0.0f || p.y < 0.0f || p.x >= float(Screen::width) || p.y >= float(Screen::height)) return nullptr;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (it->graphic->raycastTarget && it->graphic->RaycastAccepts(p)) return it->graphic;
    return nullptr;
}

GameObject* ReceiverOf(GameObject* top) {
    GameObject* receiver = FindHandler<IPointerDownHandler>(top);
    return receiver ? receiver : FindHandler<IPointerClickHandler>(top);
}

// The one set of rules for "could a finger work this now", for selectables and for any other
// component that takes presses (the on-screen sticks). A click lands at the centre, so only
// the centre counts for it; a control worked anywhere on it (a look pad under a few buttons)
// counts when a finger can reach some of it.
std::string WhyNotPressable(const Behaviour* control, bool interactable, bool onScreenControl) {
    if (!control) return "missing";
    const GameObject* go = control->gameObject;
    if (!go->activeInHierarchy() || !control->isActiveAndEnabled()) return "inactive";
    const auto* rt = dynamic_cast<const RectTransform*>(control->transform);
    if (!rt || !Canvas::RootCanvasOf(control->transform)) return "not on a canvas";
    if (!Canvas::CanvasesShow(control->transform)) return "inactive";
    if (!interactable) return "not interactable";
    if (onScreenControl && CanvasGroup::EffectiveAlpha(go) <= 0.0f) return "invisible";
    const Rect r = rt->ScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return "zero size";
    const Vector2 c = r.center();
    if (c.x < 0.0f || c.y < 0.0f || c.x >= float(Screen::width) || c.y >= float(Screen::height)) return "off screen";
    const std::vector<Drawn> drawn = CollectDrawn();
    Graphic* centreHit = TopmostHit(drawn, c);
    if (centreHit && ReceiverOf(centreHit->gameObject) == go) return {};
    Graphic* firstHit = centreHit;
    if (onScreenControl) {
        static constexpr float kAt[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
        for (float fy : kAt)
            for (float fx : kAt) {
                Graphic* hit = TopmostHit(drawn, {r.x + r.width * fx, r.y + r.height * fy});
                if (!hit) continue;
                if (ReceiverOf(hit->gameObject) == go) return {};
                if (!firstHit) firstHit = hit;
            }
    }
    if (!firstHit) return "not raycastable";
    return "covered by " + firstHit->gameObject->path();
}

}  // namespace

std::string EventSystem::WhyNotClickable(const Selectable* control) {
    return WhyNotPressable(control, control && control->IsInteractable(), false);
}

std::string EventSystem::WhyNotUsable(const Behaviour* control) {
    if (!control) return "missing";
    const auto* selectable = dynamic_cast<const Selectable*>(control);
    const bool interactable = selectable ? selectable->IsInteractable() : CanvasGroup::EffectiveInteractable(control->gameObject);
    return WhyNotPressable(control, interactable, true);
}

bool EventSystem::Click(Selectable* control) {
    if (!control || !control->rectTransform()) return false;
    const bool interactable = control->IsInteractable();
    const Vector2 c = control->rectTransform()->ScreenRect().center();
    Ref<GameObject> target(control->gameObject);
    E().lastPress = nullptr;
    PointerDown(c, kDriverPointer);
    const bool reached = target && E().lastPress.get() == target.get();
    PointerUp(c, kDriverPointer);
    return reached && interactable;
}

void EventSystem::ProcessDeviceInput() {
    if (!readDeviceInput) return;
    for (const Touch& t : Input::touches()) {
        // The mouse's own touch: the mouse pointer below already presses for it.
        if (t.fingerId == Input::kMouseFingerId) continue;
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.position, t.fingerId); break;
            case TouchPhase::Moved: PointerMove(t.position, t.fingerId); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: PointerUp(t.position, t.fingerId); break;
        }
    }
    // A locked cursor aims the weapon; its clicks are not meant for the UI.
    if (Cursor::lockState == CursorLockMode::Locked) return;
    const Vector3 m3 = Input::mousePosition();
    const Vector2 m{m3.x, m3.y};
    EventState& s = E();
    // Only a mouse that moved hovers: a headless run's resting cursor at the origin does not.
    if (m != s.lastMouse) PointerMove(m, kMousePointer);
    s.lastMouse = m;
    if (Input::GetMouseButtonDown(0)) PointerDown(m, kMousePointer);
    if (Input::GetMouseButtonUp(0)) PointerUp(m, kMousePointer);
}

void EventSystem::Reset() { E() = EventState{}; }

}  // namespace engine
