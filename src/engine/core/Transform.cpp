/*
 * Keeps a tree of transforms in which local values are stored and world values are worked out on
 * demand. A local write marks the transform and its subtree dirty, and the next world read
 * recomputes from the parent, which refreshes itself first. World setters convert their argument
 * into the parent's space and then use the local setters, so moves share one way of marking.
 * Reparenting keeps the parent pointer, the child or root lists and the scene pointer in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Transform)
void Transform::Reflect(TypeBuilder<Transform>& t) {
    // Only local values are registered, since world values follow from them and the parent.
    t.field<&Transform::localPosition_>("localPosition")
        .field<&Transform::localRotation_>("localRotation")
        .field<&Transform::localScale_>("localScale");
}

Transform::~Transform() = default;

// Stopping at a dirty child is sound because recomputing a child cleans its parent first, so a
// dirty transform has no clean ones below it. Several moves without a world read in between raise
// changes_ once.
void Transform::MarkDirtyBelow() {
    dirty_ = true;
    ++changes_;
    for (Transform* c : children_) c->MarkDirty();  // stops where a subtree is dirty already
}

void Transform::Recompute() const {
    if (parent_) {
        const Vector3& pp = parent_->position();
        const Quaternion& pr = parent_->rotation();
        const Vector3& ps = parent_->lossyScale();
        // Scale comes first, then rotation, then offset, because the local position is measured
        // along the parent's scaled axes. An unrotated parent at x = 10 with scale 2 puts a child
        // at local x = 1 at 10 + 2 * 1 = 12.
        worldPosition_ = pp + pr * Vector3::Scale(ps, localPosition_);
        worldRotation_ = pr * localRotation_;
        // A product per axis cannot express the skew that a rotated child gets under an unevenly
        // scaled parent, so this scale is an approximation there.
        worldScale_ = Vector3::Scale(ps, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

// A zero scale flattens its axis and no local value can undo that, so the axis gives 0 instead of
// infinity or NaN.
static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

// Under an unrotated parent at x = 10 with scale 2, a world x of 12 is stored as (12 - 10) / 2 =
// 1.
void Transform::SetPosition(const Vector3& p) {
    if (parent_) SetLocalPosition(parent_->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse must be multiplied on the
    // left.
    if (parent_) SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * q);
    else SetLocalRotation(q);
}

// Neither step reads this transform's own world values, so the second finds it dirty already and
// the subtree is walked at most once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
// Swapping the order would swap the two meanings.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then adds the point back. Half a turn about y around x = 1
    // takes x = 3 to 1 - 2 = -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is left as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes TransformPoint in reverse order: offset, rotation, then scale.
    return SafeDivide(Quaternion::Inverse(rotation()) * (p - position()), lossyScale());
}

// Directions take the rotation alone. Vectors take scale as well, and neither takes the position.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return rotation() * Vector3::Scale(lossyScale(), v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return SafeDivide(Quaternion::Inverse(rotation()) * v, lossyScale());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of " + gameObject->name);
        return nullptr;
    }
    return children_[std::size_t(index)];
}

// Goes down one level per name and takes the first child that matches, without backtracking: with
// two children "a" of which only the second has a "b", "a/b" gives null. An empty path gives null
// too, while a trailing slash changes nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject->name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return int(std::find(list.begin(), list.end(), this) - list.begin());
    }
    if (const Scene* s = gameObject->scene()) {
        const auto& list = s->roots;
        return int(std::find(list.begin(), list.end(), gameObject) - list.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        // Clamped after the removal, so the index is the place in the finished list: moving A to 2
        // in A, B, C gives B, C, A.
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* s = gameObject->scene()) {
        auto& list = s->roots;
        auto it = std::find(list.begin(), list.end(), gameObject);
        if (it == list.end()) return;
        list.erase(it);
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, gameObject);
    }
}

void Transform::SetAsLastSibling() {
    // The count is one past the last place once this entry is taken out, and SetSiblingIndex
    // clamps it to the end.
    const int count = parent_ ? int(parent_->children_.size()) : (gameObject->scene() ? int(gameObject->scene()->roots.size()) : 0);
    SetSiblingIndex(count);
}

// The bare relinking step: it does not check for cycles, keep world values or update the scene of
// descendants, which SetParent does around it. An index that is negative or past the end appends,
// and a new root ignores it.
void Transform::AttachTo(Transform* newParent, int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
    } else {
        World::Get().DetachRoot(gameObject);
    }
    parent_ = newParent;
    if (newParent) {
        auto& list = newParent->children_;
        if (index < 0 || index > int(list.size())) list.push_back(this);
        else list.insert(list.begin() + index, this);
        gameObject->scene_ = newParent->gameObject->scene_;
    } else {
        World::Get().AttachRoot(gameObject, gameObject->scene_ ? gameObject->scene_ : World::Get().activeScene());
    }
    // Clearing the flag first makes MarkDirty run in full, so changes_ rises even if the transform
    // was dirty before.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make " + gameObject->name + " a child of its own descendant " + newParent->gameObject->name);
        return;
    }
    // These must be copies: the getters return references to the cached values, which the next
    // read after AttachTo overwrites.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* oldScene = gameObject->scene_;
    AttachTo(newParent, -1);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        if (parent_) SetLocalScale(SafeDivide(worldScale, parent_->lossyScale()));
        else SetLocalScale(worldScale);
    }
    if (gameObject->scene_ != oldScene) {
        // Children follow their parent into its scene.
        std::vector<Transform*> stack(children_.begin(), children_.end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject->scene_ = gameObject->scene_;
            stack.insert(stack.end(), t->children_.begin(), t->children_.end());
        }
    }
    World::Get().RefreshActivity(gameObject);
}

// SetParent takes the child out of children_, which is what ends the loop. Working from the back
// avoids shifting the rest.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
