#pragma once
// Position, rotation and scale in a parent-child tree. Local values are stored; world values
// are derived and cached until something above changes.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    LS_OBJECT(Transform, Component)
public:
    ~Transform() override;

    // Local space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; MarkDirty(); }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; MarkDirty(); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; MarkDirty(); }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);

    // World space.
    const Vector3& position() const { Refresh(); return worldPosition_; }
    void SetPosition(const Vector3& p);
    const Quaternion& rotation() const { Refresh(); return worldRotation_; }
    void SetRotation(const Quaternion& q);
    const Vector3& lossyScale() const { Refresh(); return worldScale_; }
    // Goes up whenever the world position, rotation or scale may have changed (this transform
    // or one above it moved): equal counts mean the world values read in between still hold.
    uint32_t changeCount() const { return changes_; }
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& f);

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

protected:
    // Inline, so the common case (already dirty: nobody read the world values since the last
    // move) costs one test in a script's Update.
    void MarkDirty() { if (!dirty_) MarkDirtyBelow(); }

private:
    friend class World;
    friend class GameObject;
    friend class Instantiator;
    void Refresh() const { if (dirty_) Recompute(); }
    void Recompute() const;
    void MarkDirtyBelow();
    void AttachTo(Transform* newParent, int index);

    // localPosition_ and dirty_ first and side by side: moving an object each frame touches
    // them alone, so they share a cache line.
    Vector3 localPosition_;
    mutable bool dirty_ = true;
    uint32_t changes_ = 0;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 worldScale_ = Vector3::one;
};

}  // namespace engine
