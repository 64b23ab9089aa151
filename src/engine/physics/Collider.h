#pragma once
// Base of the 2D shapes (BoxCollider, CircleCollider). A collider belongs to the nearest
// Rigidbody on its object or above it; with none, it is static and follows its transform when
// that moves (rare: moving a static shape costs a teleport). Units: world units; the shape lies
// in the course plane z = 0, so z of size and centre is ignored. The transform's scale scales
// the shape.
//
// Enabling and disabling the component (or its object) adds and removes the shape at once; a
// disabled collider neither collides nor triggers, and no exit callback follows its removal.
// The object's layer (0..31) picks what it meets (PhysicsWorld::IgnoreLayerCollision).
//
// Traps:
// - A body turns into one unit: colliders on child objects are shapes of the parent's body.
//   Moving such a child relative to its body rebuilds the shape, it does not push anything.
// - Two triggers meet only when one of them belongs to a dynamic body; kinematic and static
//   shapes never meet each other (the solver only pairs shapes when a dynamic body is involved).
// - Reparenting a collider's object under another Rigidbody takes effect when it is next enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PlanarPose.h"
#include "engine/physics/TransformWatch.h"

class b2Body;
class b2Fixture;

namespace kx {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter / OnTriggerExit) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 localCenter);
    // Surface values of solid shapes. Two touching shapes use sqrt(f1 * f2) for friction and the
    // larger bounciness. Friction >= 0 (default 0.6), bounciness in [0, 1] (default 0).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this shape is part of; null for a static shape, and while the shape is not in the
    // world (disabled, inactive, or its Rigidbody component is disabled).
    Rigidbody* attachedRigidbody() const;
    // True while the shape is part of the simulation.
    bool inWorld() const { return fixture_ != nullptr; }

protected:
    enum class Kind : std::uint8_t { Box, Circle };
    explicit Collider(Kind kind) : kind_(kind) {}
    Collider(const Collider& other);  // configuration only

    void OnEnable() override;
    void OnDisable() override;

    // For the shape classes.
    Vector3 boxSize_{1, 1, 1};
    float radius_ = 0.5f;
    void MarkShapeDirty() { shapeDirty_ = true; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class Owner : std::uint8_t { None, Body, Static };

    // Builds the fixture on `body`, placed in the frame `frame` (the body's pose in the plane).
    void CreateFixture(b2Body& body, const PlanarPose& frame);
    void DestroyFixture();
    // Rewrites the shape of the existing fixture in place (contacts survive) when its placement in
    // `frame` changed or a setter asked for it; true when it did.
    bool UpdateShape(const PlanarPose& frame);
    bool RefreshFilterIfLayerChanged();
    void CacheLayer();  // the object's layer now, and the layer changes it has seen
    // Each physics step, for a static collider: follow the transform.
    void PreStepStatic();
    // Records the transforms the shape's placement depends on (up to its body, or all parents).
    void Watch();

    Kind kind_;
    bool isTrigger_ = false;
    bool shapeDirty_ = false;
    Owner owner_ = Owner::None;
    std::uint8_t cachedLayer_ = 0;
    std::uint32_t layersSeen_ = 0;  // GameObject::layerChanges() when cachedLayer_ was read
    Vector3 center_{0, 0, 0};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;  // the collider's own static body, for Owner::Static
    Rigidbody* body_ = nullptr;     // for Owner::Body
    int slot_ = -1;                 // index in the world's collider table while enabled
    int listIndex_ = -1;            // index in the owner's list (body's colliders or world's statics)
    std::uint64_t serial_ = 0;      // identifies the current fixture; 0 when there is none
    PlanarPose staticPose_;         // static colliders: pose of their own body
    ShapePlacement placement_;      // the placement last written into the shape
    TransformWatch watch_;
    Transform* tr_ = nullptr;  // this object's transform, kept for the per-step loops
};

}  // namespace kx
