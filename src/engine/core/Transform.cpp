/*
 * Holds a local position, rotation and scale, and derives world values from them on demand. The
 * local setters go through MarkChanged, which makes the caches of the subtree stale; a read
 * rebuilds what it needs, asking the parent first. The world setters convert into the parent's
 * space and then call the local ones. The hierarchy is a parent pointer plus the parent's ordered
 * child list, and the two must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace kx {

void Transform::MarkChanged() {
    // The flag and counter change on this transform alone; its descendants only get stale caches.
    hasChanged = true;
    ++changes_;
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    // Both flags are needed to stop: if just the rotation was read since the last change, a
    // child's rotation may be fresh as well and must still be reached.
    if (worldStale_ && rotationStale_) return;
    worldStale_ = true;
    rotationStale_ = true;
    inverseStale_ = true;  // only ever fresh after the world matrix was
    for (Transform* child : children_) child->InvalidateWorld();
}

const Matrix4& Transform::World() const {
    if (worldStale_) {
        // Applies scale, then rotation, then translation, so the scale does not stretch the offset
        // itself. Unrotated at x = 5 with scale 2, the local point x = 1 lands at 2 * 1 + 5 = 7.
        const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                              glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ != nullptr ? parent_->World() * local : local;
        worldStale_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    // The matrix conversion expects a unit quaternion; another length would distort the result.
    localRotation_ = glm::normalize(q);
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Matrix4 Transform::localToWorldMatrix() const { return World(); }

Matrix4 Transform::worldToLocalMatrix() const { return WorldInverse(); }

const Matrix4& Transform::WorldInverse() const {
    const Matrix4& world = World();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;  // the parent's cache serves
}

// Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as the local x (14 -
// 10) / 2 = 2.
void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (parent_ == nullptr) {
        rotationStale_ = false;  // read: a change must reach the children's rotations again
        return localRotation_;
    }
    // Kept apart from the matrix: the physics reads rotations every step, and a product of
    // quaternions costs a fraction of building the matrices.
    if (rotationStale_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStale_ = false;
    }
    return worldRotation_;
}

// Solves parent * local = q for the local rotation; the inverse has to stand on the left because
// quaternion products do not commute.
void Transform::SetRotation(Quaternion q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(World() * Vector4(local, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return Vector3(WorldInverse() * Vector4(world, 1.0f)); }

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Siblings may share a name, so a match on the first part is not final: for "a/b" each child
// called "a" is searched in turn until one has a "b". Without a slash the whole path is the name.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the index counts places among the other siblings: with four
    // children, asking for 9 gives 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
    InvalidateWorld();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read while the old parent is still attached, since the local values
    // mean something else under the new one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        // Runs with the new parent already in place, because the setters convert through parent_.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of 2 gives a local 3. An axis the parent
        // flattens to 0 cannot be divided, so its local scale becomes 0.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0});
    }
    // Without worldPositionStays no setter has run, yet the new parent changes the world pose, so
    // the caches must be made stale here.
    MarkChanged();
    gameObject_->OnParentChanged();
}

}  // namespace kx
