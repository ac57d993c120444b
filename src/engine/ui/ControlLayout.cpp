/*
 * Places on-screen controls where the player put them, with one size and opacity for a whole
 * layout. Remember records each control as shipped, once; Apply then rebuilds every recorded
 * control from that record and the values in PlayerPrefs. Places are stored as fractions of this
 * object's own screen rect, so they carry over to other screen sizes. The Store functions and
 * Reset write to the store alone: controls follow at the next Apply or ApplyAll.
 */
#include "engine/ui/ControlLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Holds plain pointers that it does not own: the constructor adds one and the destructor takes it
// out.
std::vector<ControlLayout*>& Live() {
    static std::vector<ControlLayout*> live;
    return live;
}

// A float the store holds under `key` inside [lo, hi], else nothing.
std::optional<float> StoredIn(const std::string& key, float lo, float hi) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // An int or string under the key reads as the caller's default: NaN, which no range holds.
    const float v = PlayerPrefs::GetFloat(key, std::nanf(""));
    // A value out of range is dropped, not clamped, so the caller falls back to its default.
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

bool IsControl(const GameObject* go) {
    return go->GetComponent<TouchButton>() || go->GetComponent<TouchJoystick>();
}

// Stretched over an area rather than placed at a point.
bool Stretched(const RectTransform* rt) { return rt->anchorMin.x != rt->anchorMax.x || rt->anchorMin.y != rt->anchorMax.y; }

}  // namespace

LS_REGISTER(ControlLayout)
void ControlLayout::Reflect(TypeBuilder<ControlLayout>& t) {
    t.LS_FIELD(layout)
        .LS_FIELD(standIns)
        .LS_METHOD(Apply);
}

ControlLayout::ControlLayout() { Live().push_back(this); }
ControlLayout::~ControlLayout() { std::erase(Live(), this); }

void ControlLayout::ApplyAll() {
    // A layout that has not recorded its controls yet is left out; its Start will apply the stored
    // values.
    for (ControlLayout* l : Live())
        if (l->remembered_) l->Apply();
}

void ControlLayout::Start() {
    Remember();
    Apply();
}

void ControlLayout::Remember() {
    // Must happen once and before any change: recording again after Apply would take the adjusted
    // scale and place for the shipped ones.
    if (remembered_) return;
    remembered_ = true;
    controls_.clear();
    auto add = [&](GameObject* go) {
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        // Moving the centre and scaling suit a control at a point; one stretched between anchors
        // is left as it is.
        if (!rt || Stretched(rt)) return;
        const auto* group = go->GetComponent<CanvasGroup>();
        controls_.push_back({go->name, Ref<RectTransform>(rt), rt->anchoredPosition, rt->localScale(), group ? group->alpha : 1.0f});
    };
    if (standIns) {
        for (Transform* child : transform->children()) add(child->gameObject);
        return;
    }
    std::vector<Transform*> open{transform};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t != transform && IsControl(t->gameObject)) add(t->gameObject);
        const auto& kids = t->children();
        // Pushed in reverse, so that the stack gives children back in their own order and the
        // controls are listed top to bottom as in the hierarchy.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) open.push_back(*it);
    }
}

void ControlLayout::Apply() {
    Remember();
    // Without a layout name there is nothing to look up, and the controls stay as shipped.
    if (layout.empty()) return;
    const float size = Size(layout), opacity = Opacity(layout);
    for (const Shipped& c : controls_) Place(c, size, opacity, StoredPlace(layout, c.name));
}

void ControlLayout::Place(const Shipped& c, float size, float opacity, std::optional<Vector2> place) {
    RectTransform* rt = c.rect.get();
    // The control may have been destroyed since it was recorded.
    if (!rt) return;
    // Starting from the shipped state makes repeated calls give the same result: size 1.5 applied
    // twice is still 1.5, not 2.25. It also has to come before the centre is measured.
    rt->anchoredPosition = c.anchoredPosition;
    rt->SetLocalScale(c.scale);
    const Vector2 shippedCentre = rt->ScreenRect().center();
    // With the pivot at the left edge, a control spanning 0 to 100 has its centre at 50; at size 2
    // it spans 0 to 200 with the centre at 100, and MoveCentre takes it back by 50.
    rt->SetLocalScale(Vector3(c.scale.x * size, c.scale.y * size, c.scale.z));
    // Scaling about a corner pivot moves the centre: put it back where it belongs.
    MoveCentre(rt, place ? ScreenPoint(*place) : shippedCentre);
    GameObject* go = rt->gameObject;
    auto* group = go->GetComponent<CanvasGroup>();
    // A group is added only when there is fading to do, but one that exists is written each time,
    // so going back to opacity 1 restores the shipped alpha: 0.8 at opacity 0.5 is 0.4, then 0.8
    // again.
    if (!group && opacity != 1.0f) group = go->AddComponent<CanvasGroup>();
    if (group) group->alpha = c.alpha * opacity;
}

std::vector<std::string> ControlLayout::ControlNames() const {
    std::vector<std::string> names;
    for (const Shipped& c : controls_) names.push_back(c.name);
    return names;
}

RectTransform* ControlLayout::Control(std::string_view name) const {
    // The first match wins. The store is keyed by name too, so controls need distinct names to
    // keep separate places.
    for (const Shipped& c : controls_)
        if (c.name == name) return c.rect.get();
    return nullptr;
}

Vector2 ControlLayout::ToPlace(Vector2 screenPoint) const {
    const auto* own = dynamic_cast<const RectTransform*>(transform);
    if (!own) return {};
    const Rect r = own->ScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return {};
    // In a rect from 0 to 800, x = 600 gives 0.75. A point outside gives a value below 0 or above
    // 1, which StorePlace and ScreenPoint clamp.
    return {(screenPoint.x - r.x) / r.width, (screenPoint.y - r.y) / r.height};
}

std::optional<Vector2> ControlLayout::PlaceOf(std::string_view name) const {
    const RectTransform* rt = Control(name);
    if (!rt) return std::nullopt;
    return ToPlace(rt->ScreenRect().center());
}

Vector2 ControlLayout::ScreenPoint(Vector2 place) const {
    const auto* own = dynamic_cast<const RectTransform*>(transform);
    if (!own) return {};
    const Rect r = own->ScreenRect();
    return {r.x + std::clamp(place.x, 0.0f, 1.0f) * r.width, r.y + std::clamp(place.y, 0.0f, 1.0f) * r.height};
}

void ControlLayout::MoveCentre(RectTransform* rt, Vector2 screenPoint) {
    const auto* parent = dynamic_cast<const RectTransform*>(rt->parent());
    const Vector2 scale = parent ? parent->ScreenScale() : Vector2(1, 1);
    // A parent scaled to nothing has no usable conversion from pixels, so the control stays put.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    const Vector2 d = screenPoint - rt->ScreenRect().center();
    // anchoredPosition is in the parent's units: a move of 30 pixels under a scale of 1.5 adds 20.
    rt->anchoredPosition = rt->anchoredPosition + Vector2(d.x / scale.x, d.y / scale.y);
}

void ControlLayout::MoveTo(std::string_view name, Vector2 place) {
    // Moves without storing: the next Apply undoes it unless StorePlace was called.
    if (RectTransform* rt = Control(name)) MoveCentre(rt, ScreenPoint(place));
}

// ---------------------------------------------------------------------------------------------
// The store

std::string ControlLayout::Key(std::string_view layout, std::string_view control, std::string_view field) {
    // Gives "controls.<layout>.size" for the whole layout and "controls.<layout>.<control>.x" for
    // one control.
    std::string key = "controls.";
    key += layout;
    if (!control.empty()) {
        key += '.';
        key += control;
    }
    key += '.';
    key += field;
    return key;
}

float ControlLayout::Size(std::string_view layout) {
    return StoredIn(Key(layout, "", "size"), kMinSize, kMaxSize).value_or(1.0f);
}

float ControlLayout::Opacity(std::string_view layout) {
    return StoredIn(Key(layout, "", "opacity"), kMinOpacity, kMaxOpacity).value_or(1.0f);
}

std::optional<Vector2> ControlLayout::StoredPlace(std::string_view layout, std::string_view control) {
    const std::optional<float> x = StoredIn(Key(layout, control, "x"), 0.0f, 1.0f);
    const std::optional<float> y = StoredIn(Key(layout, control, "y"), 0.0f, 1.0f);
    // Half a place is no place.
    if (!x || !y) return std::nullopt;
    return Vector2(*x, *y);
}

void ControlLayout::StorePlace(std::string_view layout, std::string_view control, Vector2 place) {
    // Clamped to the range StoredPlace accepts, so a place dragged off the edge is kept at the
    // edge instead of being ignored when read.
    PlayerPrefs::SetFloat(Key(layout, control, "x"), std::clamp(place.x, 0.0f, 1.0f));
    PlayerPrefs::SetFloat(Key(layout, control, "y"), std::clamp(place.y, 0.0f, 1.0f));
}

void ControlLayout::StoreSize(std::string_view layout, float size) {
    PlayerPrefs::SetFloat(Key(layout, "", "size"), std::clamp(size, kMinSize, kMaxSize));
}

void ControlLayout::StoreOpacity(std::string_view layout, float opacity) {
    PlayerPrefs::SetFloat(Key(layout, "", "opacity"), std::clamp(opacity, kMinOpacity, kMaxOpacity));
}

void ControlLayout::Reset(std::string_view layout) {
    // The closing dot keeps a layout "left" from clearing the keys of "left2".
    const std::string prefix = "controls." + std::string(layout) + ".";
    for (const PlayerPrefs::Item& item : PlayerPrefs::Entries())
        if (item.key.starts_with(prefix)) PlayerPrefs::DeleteKey(item.key);
}

}  // namespace engine
