#pragma once
// A body of the 2D simulation in the course plane z = 0: it moves in x and y and turns about z.
// The body lives while the component is enabled and its object active: deactivating removes it
// from the world (its velocity is lost), reactivating brings it back at rest where the transform
// is. Shapes come from the colliders on this object and its children.
//
// Units: world units (1 unit = 1 metre), seconds, kilograms. Angles and angular velocity are in
// DEGREES (per second) about +z, counter-clockwise seen from +z, like the transform's Euler angles;
// torque is in newton metres. Vector3 arguments ignore z (a world z given to MovePosition is kept
// for the transform).
//
// Sync with the transform: before each physics step a transform the game changed (hasChanged on it
// or a parent) teleports the body there, keeping the velocity; after the step the body's pose is
// written back (z and the transform's tilt about x and y stay as the game set them) and hasChanged
// is cleared. A kinematic body is different: transform changes and MovePosition/MoveRotation become
// a velocity for the next step, so it pushes dynamic bodies on its way, and its pose is then set
// exactly to the target. A kinematic move of more than 2 units or 90 degrees in one step, or in the
// first step after the body appears, is a teleport instead; the drive speed is capped
// (PhysicsWorld::SetMaxKinematicSpeed).
//
// Traps:
// - Forces and impulses act on dynamic bodies in the world only; otherwise they are ignored.
// - AddForce lasts one physics step: call it from FixedUpdate for a steady push.
// - SetVelocity on a kinematic body is ignored: kinematic bodies move only by the game's moves.
//   Becoming kinematic stops the body; becoming dynamic starts it at rest.
// - Switching kinematic on or off rebuilds the body's contacts: a trigger it is inside reports
//   OnTriggerEnter again in the next step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PlanarPose.h"
#include "engine/physics/TransformWatch.h"

class b2Body;
class b2Joint;

namespace kx {

class Collider;
class PhysicsWorld;

class Rigidbody : public Cloneable<Rigidbody> {
public:
    // Freeze flags. Freezing a position axis holds the body on a line (or, with both, on its
    // pivot: it can still turn, which makes a swinging paddle); the pivot is the transform's
    // position and moves with every teleport.
    enum Constraints : std::uint8_t {
        None = 0,
        FreezePositionX = 1,
        FreezePositionY = 2,
        FreezePosition = 3,
        FreezeRotation = 4,
        FreezeAll = 7,
    };

    Rigidbody() { colliders_.reserve(kCollidersReserved); }
    Rigidbody(const Rigidbody& other);  // configuration only
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Total mass in kilograms (> 0, default 1), whatever the shapes' areas.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    // Linear damping per second (>= 0, default 0): v *= 1 / (1 + dt * drag) each step.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    // Angular damping per second (>= 0, default 0.05).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    std::uint8_t constraints() const { return constraints_; }
    void SetConstraints(std::uint8_t constraints);
    // Continuous collision against every other body (for fast, small bodies such as the gun).
    // Without it, a dynamic body is still swept against static and kinematic shapes.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    bool sleepAllowed() const { return sleepAllowed_; }
    void SetSleepAllowed(bool allowed);

    // Units per second, z = 0. Set while the body is out of the world, it is applied when it appears.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Degrees per second about z in the z component (x and y are 0 and ignored).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);

    // Centre of mass in the object's local space. By default the centroid of the solid shapes
    // (the body origin when there are none); setting it keeps the rotational inertia about the
    // centre of mass as the shapes give it.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Rotational inertia about the centre of mass, kg m^2 (0 while rotation is frozen or the body
    // is not dynamic). A body without solid shapes gets that of a unit square of its mass.
    float inertia() const;

    // The body's pose; the transform's while the body is out of the world or the game has moved
    // the transform since the last step (that is where the next step starts from).
    Vector3 position() const;
    Quaternion rotation() const;
    // The transform's Euler z for the body's current turn, in [0, 360).
    float rotationZDegrees() const;

    // Takes effect at the next physics step. A dynamic body is placed there keeping its velocity;
    // a kinematic body travels there during the step. Out of the world, the transform is set at once.
    void MovePosition(Vector3 worldPosition);
    // The transform's Euler z to reach at the next step (x and y Euler angles are kept).
    void MoveRotation(float zDegrees);

    // Newtons, for the next step, at the centre of mass or at a world point.
    void AddForce(Vector3 force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint);
    // Instantaneous change of momentum (kg units/s). Off the centre of mass it also spins the body.
    void AddImpulse(Vector3 impulse);
    void AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint);
    // Newton metres about z, for the next step.
    void AddTorque(float torque);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool inWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Destroys the body (and its joint); the colliders wait for it to come back.
    void LeaveWorld();
    friend class PhysicsWorld;
    friend class Collider;

    bool IsDynamic() const;
    void AdoptColliders();
    void AdoptIn(GameObject& object);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ApplyMass();
    void UpdateJoint();
    void DestroyJoint();
    Quaternion RotationFor(float bodyAngle) const;
    PlanarPose FramePose() const;  // the pose of the transform, projected
    void WriteTransform(const PlanarPose& pose);
    void PreStep(float dt);
    void ReadTransformChange(PlanarPose& target, bool& moved, bool& rescaled);
    bool TakeMoveRequests(PlanarPose& target);
    bool SteerKinematic(const PlanarPose& target, bool moved, bool viaMove, float dt);
    bool PlaceDynamic(const PlanarPose& target, bool moved, bool viaMove);
    void RefreshShapes(bool rescaled, bool teleported);
    void PostStep();
    void Teleport(const PlanarPose& pose);

    // Settings.
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    bool sleepAllowed_ = true;
    bool customCenter_ = false;
    std::uint8_t constraints_ = None;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vector3 centerLocal_{0, 0, 0};
    Vector3 pendingVelocity_{0, 0, 0};
    float pendingAngularVelocity_ = 0;  // radians per second

    // Moves requested for the next step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    float moveRotationZ_ = 0;  // degrees

    // Simulation state while in the world.
    b2Body* body_ = nullptr;
    b2Joint* joint_ = nullptr;
    // Reserved when the body is made (pooled bodies: at set-up), so shapes joining it mid-run do
    // not allocate; a body with more shapes grows the list once.
    static constexpr std::size_t kCollidersReserved = 8;
    std::vector<Collider*> colliders_;
    int index_ = -1;                  // in the world's body list
    PlanarPose synced_;               // where body and transform last agreed
    Quaternion baseRot_{1, 0, 0, 0};  // world rotation of the transform at body angle baseAngle_
    float baseAngle_ = 0;
    float z_ = 0;              // world z kept for the transform
    Vector3 scale_{1, 1, 1};   // the transform's scale the shapes were built for
    TransformWatch parents_;   // the transform's parents, as of the last sync
    Transform* tr_ = nullptr;  // this object's transform, kept for the per-step loops
    bool fresh_ = false;       // appeared since the last step
    bool snap_ = false;        // kinematic: set the pose to synced_ after the step
    bool writeBack_ = false;   // write synced_ into the transform after the step
    bool badPoseLogged_ = false;
};

}  // namespace kx
