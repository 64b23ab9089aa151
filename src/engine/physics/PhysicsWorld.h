#pragma once
// The 2D physics of the course plane over Box2D (1 world unit = 1 metre). Created and plugged into
// the engine loop on first use; each physics step (Time::fixedDeltaTime of scaled time, which may
// change at any moment, slow motion included) it
//   1. pushes what the game changed into the bodies (transforms, MovePosition, kinematic moves),
//   2. steps the solver,
//   3. writes the bodies' poses back into their transforms,
//   4. delivers the contacts of the step: OnTriggerEnter / OnTriggerExit and OnCollisionEnter to
//      every enabled component of each collider's object and, when different, of its Rigidbody's
//      object. Callbacks may disable colliders, deactivate objects or move bodies; contacts whose
//      collider went away meanwhile are skipped.
// Up to kMaxEventsPerStep contacts are delivered per step; the rest are dropped with a warning.
// Nothing here allocates in steady state.
//
// Trap: change detection reads Transform::hasChanged of each body's and collider's transform and
// of their parents. Physics clears the flag of its own transforms after each step; a parent's flag
// that stays set costs a pose comparison per step but is otherwise harmless.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace kx {

class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kMaxEventsPerStep = 1024;

    // The one world; created and added to the engine on first call.
    static PhysicsWorld& Instance();

    // Default (0, -9.81, 0); z is ignored.
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // Whether shapes on layers a and b meet (solid contacts and triggers alike). Default: all meet.
    // Layers outside 0..31 are refused with an error.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static bool LayersCollide(int a, int b);
    // The fastest a kinematic body is driven toward the game's pose (defaults 50 units/s and
    // 1440 degrees/s); the rest of a faster move is a teleport at the end of the step. Obstacles
    // that the game moves by a fixed amount per frame would otherwise strike with the speed of
    // that move in slowed game time (in slow motion at 0.02, fifty times their usual speed).
    static void SetMaxKinematicSpeed(float unitsPerSecond, float degreesPerSecond);
    static float maxKinematicSpeed() { return Instance().maxKinematicSpeed_; }
    static float maxKinematicAngularSpeed() { return Instance().maxKinematicTurn_ * 57.29578f; }
    // Solver iterations per step (>= 1).
    static void SetIterations(int velocityIterations, int positionIterations);

    // For tests and diagnostics.
    static int bodyCount();      // every body in the solver, the static bodies of static colliders included
    static int droppedEvents();  // contacts dropped over capacity since the last reset
    static std::uint64_t stepCount();

    // Subsystem.
    void FixedStep(float dt) override;
    void Reset() override;

    ~PhysicsWorld() override;

private:
    friend class Rigidbody;
    friend class Collider;
    struct Impl;

    PhysicsWorld();
    b2World& world();
    b2Body& ground();
    bool inStep() const;

    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddStatic(Collider& c);
    void RemoveStatic(Collider& c);
    int RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    std::uint64_t NextSerial() { return ++serialCounter_; }
    // Puts an enabled collider where it belongs: on its Rigidbody, static, or nowhere (its
    // Rigidbody is disabled). `exclude` is a Rigidbody on its way out.
    void AttachCollider(Collider& c, const Rigidbody* exclude = nullptr);
    void DetachCollider(Collider& c);
    void RefilterLayers(int a, int b);
    Collider* LiveCollider(int slot, std::uint64_t serial) const;

    // From inside the solver: record only.
    void RecordContact(b2Contact& contact, bool begin);
    bool ShouldCollide(const b2Fixture& a, const b2Fixture& b) const;

    void PreSync(float dt);
    void PostSync();
    void Dispatch();
    void RecreateWorld();

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;
    std::vector<Collider*> slots_;
    std::vector<int> freeSlots_;
    std::uint64_t serialCounter_ = 0;
    std::uint64_t steps_ = 0;
    std::array<std::uint32_t, kLayerCount> layerMasks_{};
    Vector3 gravity_{0, -9.81f, 0};
    float maxKinematicSpeed_ = 50.0f;
    float maxKinematicTurn_ = 25.132741f;  // radians per second
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace kx
