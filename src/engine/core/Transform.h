#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Units: world units; Euler angles in degrees, applied about z, then x, then y.
// The world matrix and rotation are cached: a read walks up only through ancestors changed since
// the last read, and any change marks the whole subtree below it stale. A Transform belongs to
// its GameObject and dies with it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kx {

class GameObject;

class Transform final : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }

    // Local space (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuaternion(degrees)); }
    // The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;  // rotation only
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }
    Vector3 forward() const { return TransformDirection({0, 0, 1}); }

    // Hierarchy. With worldPositionStays the object keeps its world pose; otherwise its local
    // values are kept. A parent cycle is refused. Moving under a parent of another scene moves the
    // object (and its children) into that scene.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'; null if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;  // true for itself as well

    // Set by every change of position, rotation, scale or parent; whoever consumes it clears it.
    bool hasChanged = true;
    // Counts those changes (it wraps): equal counts mean no setter ran in between.
    std::uint32_t changeCount() const { return changes_; }

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    void DetachFromParent();
    void MarkChanged();
    // Marks this transform and everything under it stale (matrix, inverse and rotation). A stale
    // transform's children are all stale too (a read makes the parent fresh before the child), so
    // one already stale in both matrix and rotation stops it.
    void InvalidateWorld();
    const Matrix4& World() const;
    // The inverse of World(), kept until the next change: children placed in world coordinates
    // under one parent share it.
    const Matrix4& WorldInverse() const;

    GameObject* gameObject_;
    std::uint32_t changes_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;
    mutable Matrix4 worldInverse_{1};
    mutable bool inverseStale_ = true;
};

}  // namespace kx
