/*
 * Drives a Box2D world once per fixed step and turns its contacts into component callbacks.
 * FixedStep pushes game changes into the bodies, steps the solver, writes poses back and then
 * delivers what was recorded. While the solver runs, the listener only copies contacts into a
 * fixed buffer, because Box2D is locked then and bodies or shapes may not be created or destroyed.
 * Enabled colliders sit in a slot table, and each buffered contact names its two sides by slot and
 * fixture serial, which Dispatch checks again before and between callbacks. Layer masks decide,
 * through the contact filter, which shapes may pair.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace kx {

namespace {

enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

// One contact of the step, by collider slot and fixture serial so that it can be checked after
// callbacks ran (the collider may be gone, or its shape rebuilt).
struct ContactEvent {
    EventKind kind;
    // How many entries of points and separations are set; the rest keep values from earlier
    // events. Zero for triggers.
    std::uint8_t pointCount;
    int slotA, slotB;
    std::uint64_t serialA, serialB;
    b2Vec2 normal;  // from A toward B
    b2Vec2 points[Collision::kMaxContacts];
    float separations[Collision::kMaxContacts];
    b2Vec2 relativeVelocity;  // A minus B at the first point
};

}  // namespace

struct PhysicsWorld::Impl {
    class Recorder final : public b2ContactListener {
    public:
        explicit Recorder(PhysicsWorld& w) : world(w) {}
        void BeginContact(b2Contact* contact) override { world.RecordContact(*contact, true); }
        void EndContact(b2Contact* contact) override { world.RecordContact(*contact, false); }
        PhysicsWorld& world;
    };
    // Takes the place of Box2D's default category, mask and group test, so filter data set on a
    // fixture has no effect here.
    class Filter final : public b2ContactFilter {
    public:
        explicit Filter(PhysicsWorld& w) : world(w) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world.ShouldCollide(*a, *b); }
        PhysicsWorld& world;
    };

    explicit Impl(PhysicsWorld& w) : recorder(w), filter(w) {}

    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    Recorder recorder;
    Filter filter;
    // Filled from the front and reused each step; entries from eventCount on are leftovers.
    std::array<ContactEvent, kMaxEventsPerStep> events;
    int eventCount = 0;
    int droppedThisStep = 0;
    int droppedTotal = 0;
    bool inStep = false;
};

PhysicsWorld& PhysicsWorld::Instance() {
    // Never freed: components may still leave the world while statics are torn down at exit.
    static PhysicsWorld* instance = [] {
        auto* w = new PhysicsWorld();
        Engine::AddSubsystem(w);
        return w;
    }();
    return *instance;
}

// Runs inside the initialisation of Instance()'s static, so nothing called from here may go
// through Instance().
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // The header zero-initialises the masks, which would let nothing meet; all bits set means
    // every layer meets every layer.
    layerMasks_.fill(0xFFFFFFFFu);
    // Sized for a run's pools, so the lists do not grow when many objects first stand at once.
    bodies_.reserve(512);
    statics_.reserve(512);
    slots_.reserve(1024);
    freeSlots_.reserve(1024);
    RecreateWorld();
}

PhysicsWorld::~PhysicsWorld() = default;

// Destroying the old world frees all its bodies and fixtures, so pointers to them in Rigidbody and
// Collider must be cleared first, as Reset does. The listener and filter have to be set again
// because they belong to the world object, not to this class.
void PhysicsWorld::RecreateWorld() {
    impl_->world.reset();
    impl_->world = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
    impl_->world->SetContactListener(&impl_->recorder);
    impl_->world->SetContactFilter(&impl_->filter);
    b2BodyDef def;
    def.type = b2_staticBody;
    impl_->ground = impl_->world->CreateBody(&def);
    impl_->eventCount = 0;
}

b2World& PhysicsWorld::world() { return *impl_->world; }
b2Body& PhysicsWorld::ground() { return *impl_->ground; }
bool PhysicsWorld::inStep() const { return impl_->inStep; }

Vector3 PhysicsWorld::gravity() { return Instance().gravity_; }

void PhysicsWorld::SetGravity(Vector3 g) {
    if (!IsFinite(g)) {
        Logger::Error("Physics: gravity must be finite; it stays as it was");
        return;
    }
    PhysicsWorld& w = Instance();
    // Kept beside the solver's own copy because RecreateWorld builds the next world from it.
    w.gravity_ = {g.x, g.y, 0};
    w.world().SetGravity(b2Vec2(g.x, g.y));
    // Resting bodies would otherwise ignore the new pull until something woke them.
    for (b2Body* b = w.world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }
}  // namespace

// Clears or sets the bit in both rows, so the table stays symmetric and a lookup may use either
// order. Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5; with a == b both writes
// hit the same bit.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Logger::Error("Physics: IgnoreLayerCollision needs layers 0..31, got " + std::to_string(a) + " and " +
                      std::to_string(b));
        return;
    }
    PhysicsWorld& w = Instance();
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        w.layerMasks_[a] &= ~bitB;
        w.layerMasks_[b] &= ~bitA;
    } else {
        w.layerMasks_[a] |= bitB;
        w.layerMasks_[b] |= bitA;
    }
    // Pairs that already exist were filtered under the old masks and would keep them without this.
    w.RefilterLayers(a, b);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Logger::Error("Physics: GetIgnoreLayerCollision needs layers 0..31");
        return false;
    }
    return (Instance().layerMasks_[a] & (1u << b)) == 0;
}

// Bad layers give false here without an error. GetIgnoreLayerCollision also answers false for
// them, so the two are opposites only for layers 0..31.
bool PhysicsWorld::LayersCollide(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Instance().layerMasks_[a] & (1u << b)) != 0;
}

void PhysicsWorld::SetMaxKinematicSpeed(float unitsPerSecond, float degreesPerSecond) {
    // Written as !(x > 0) so that NaN is refused too; infinity needs the separate test.
    if (!(unitsPerSecond > 0) || !(degreesPerSecond > 0) || !std::isfinite(unitsPerSecond) ||
        !std::isfinite(degreesPerSecond)) {
        Logger::Error("Physics: kinematic speed limits must be finite and > 0");
        return;
    }
    Instance().maxKinematicSpeed_ = unitsPerSecond;
    // Stored in radians per second: 180 degrees becomes about 3.14.
    Instance().maxKinematicTurn_ = degreesPerSecond * Deg2Rad;
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    if (velocityIterations < 1 || positionIterations < 1) {
        Logger::Error("Physics: solver iterations must be at least 1");
        return;
    }
    Instance().velocityIterations_ = velocityIterations;
    Instance().positionIterations_ = positionIterations;
}

int PhysicsWorld::bodyCount() { return Instance().world().GetBodyCount() - 1; }  // without the ground
int PhysicsWorld::droppedEvents() { return Instance().impl_->droppedTotal; }
std::uint64_t PhysicsWorld::stepCount() { return Instance().steps_; }

// Box2D only marks the contacts here and asks ShouldCollide again in the next step. A trigger pair
// separated this way therefore ends inside the step and still reports its exit. Free slots are
// null and are skipped.
void PhysicsWorld::RefilterLayers(int a, int b) {
    for (Collider* c : slots_)
        if (c && c->fixture_ && (c->cachedLayer_ == a || c->cachedLayer_ == b)) c->fixture_->Refilter();
}

// Called by the solver for candidate pairs. It reads the cached layers, not the objects' current
// ones, so a layer change counts only once the cache is refreshed and the fixture refiltered. One
// row is enough because the masks are symmetric.
bool PhysicsWorld::ShouldCollide(const b2Fixture& a, const b2Fixture& b) const {
    // Box2D 2.4 offers the user data only through a non-const accessor.
    const auto* ca = reinterpret_cast<const Collider*>(const_cast<b2Fixture&>(a).GetUserData().pointer);
    const auto* cb = reinterpret_cast<const Collider*>(const_cast<b2Fixture&>(b).GetUserData().pointer);
    if (!ca || !cb) return false;
    return (layerMasks_[ca->cachedLayer_] & (1u << cb->cachedLayer_)) != 0;
}

// ---- registries ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
}

// Constant-time removal: the last body moves into the gap, so list order is not kept. With [A, B,
// C], removing A gives [C, B] and C gets index 0. A body that is not listed has index -1 and is
// left alone.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.index_ < 0) return;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<size_t>(rb.index_)] = last;
    last->index_ = rb.index_;
    bodies_.pop_back();
    // Has to come last: when rb is itself the last entry, the line that updates last->index_
    // writes to the same field.
    rb.index_ = -1;
}

void PhysicsWorld::AddStatic(Collider& c) {
    c.listIndex_ = static_cast<int>(statics_.size());
    statics_.push_back(&c);
}

// Same swap with the last entry as RemoveBody, on listIndex_. That field also serves as the index
// in a body's list, so this may only be called for a static collider.
void PhysicsWorld::RemoveStatic(Collider& c) {
    if (c.listIndex_ < 0) return;
    Collider* last = statics_.back();
    statics_[static_cast<size_t>(c.listIndex_)] = last;
    last->listIndex_ = c.listIndex_;
    statics_.pop_back();
    c.listIndex_ = -1;
}

// Reuses the most recently freed slot before growing the table. The caller has to keep the result
// in slot_, which UnregisterCollider and RecordContact read.
int PhysicsWorld::RegisterCollider(Collider& c) {
    if (!freeSlots_.empty()) {
        const int slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[static_cast<size_t>(slot)] = &c;
        return slot;
    }
    slots_.push_back(&c);
    return static_cast<int>(slots_.size()) - 1;
}

void PhysicsWorld::UnregisterCollider(Collider& c) {
    if (c.slot_ < 0) return;
    // The entry is emptied, not erased, so the slots of the other colliders stay valid.
    slots_[static_cast<size_t>(c.slot_)] = nullptr;
    freeSlots_.push_back(c.slot_);
    c.slot_ = -1;
}

// Resolves a recorded side to its collider, or null when that fixture is gone. The slot alone is
// not enough: if slot 7 was recorded with serial 41 and now holds a collider with serial 42, the
// event is stale.
Collider* PhysicsWorld::LiveCollider(int slot, std::uint64_t serial) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    Collider* c = slots_[static_cast<size_t>(slot)];
    return c && c->serial_ == serial && c->fixture_ ? c : nullptr;
}

namespace {
// The nearest Rigidbody on the collider's object or above it, other than `exclude`.
Rigidbody* FindRigidbody(Collider& c, const Rigidbody* exclude) {
    // The walk passes over an excluded Rigidbody and continues upward, so a collider losing its
    // body can join one higher in the hierarchy.
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb != exclude) return rb;
    }
    return nullptr;
}
}  // namespace

void PhysicsWorld::AttachCollider(Collider& c, const Rigidbody* exclude) {
    Rigidbody* rb = FindRigidbody(c, exclude);
    if (rb) {
        // A nearest Rigidbody without a body stops the search: the collider neither joins a body
        // further up nor becomes static, and its owner stays None.
        if (rb->body_) rb->AddCollider(c);  // otherwise it waits until its Rigidbody is enabled
        return;
    }
    Transform& tr = c.transform();
    Vector3 p = tr.position();
    Quaternion q = tr.rotation();
    if (!IsFinite(p) || !IsFinite(q)) {
        Logger::Error("Physics: '" + c.gameObject().name() +
                      "' has a non-finite pose; its collider starts at the origin");
        p = {0, 0, 0};
        // Both the body and staticPose_ get this substitute, since a NaN position or angle is not
        // valid input for Box2D.
        q = Quaternion(1, 0, 0, 0);
    }
    const PlanarPose pose = ProjectPose(p, q);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    c.staticBody_ = world().CreateBody(&def);
    c.staticPose_ = pose;
    c.owner_ = Collider::Owner::Static;
    c.CreateFixture(*c.staticBody_, pose);
    AddStatic(c);
}

// Takes the shape out of the simulation but leaves its slot, so the collider can be attached
// again. Must not run during the solver step, where Box2D forbids destroying bodies.
void PhysicsWorld::DetachCollider(Collider& c) {
    switch (c.owner_) {
        case Collider::Owner::Body:
            c.body_->RemoveCollider(c);
            break;
        case Collider::Owner::Static:
            c.fixture_ = nullptr;  // goes with its body
            c.serial_ = 0;
            world().DestroyBody(c.staticBody_);
            c.staticBody_ = nullptr;
            RemoveStatic(c);
            break;
        case Collider::Owner::None:
            break;
    }
    c.owner_ = Collider::Owner::None;
    c.body_ = nullptr;
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
    // NaN fails the comparison and is refused as well; a refused step is not counted and delivers
    // nothing.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++steps_;
    PreSync(dt);
    Impl& im = *impl_;
    im.eventCount = 0;
    im.droppedThisStep = 0;
    im.inStep = true;
    im.world->Step(dt, velocityIterations_, positionIterations_);
    im.inStep = false;
    if (im.droppedThisStep > 0)
        Logger::Warning("Physics: " + std::to_string(im.droppedThisStep) + " contacts over the limit of " +
                        std::to_string(kMaxEventsPerStep) + " per step were dropped");
    // Poses are written back before any callback runs, so callbacks see transforms from after the
    // step. It also means the walk over bodies_ is finished before callbacks can add or remove
    // bodies.
    PostSync();
    Dispatch();
}

void PhysicsWorld::PreSync(float dt) {
    // bodies_ and statics_ must not change during these loops, as that would invalidate the
    // iteration.
    for (Rigidbody* rb : bodies_) rb->PreStep(dt);
    for (Collider* c : statics_) c->PreStepStatic();
    // Flags are consumed only now: several shapes may hang on one transform.
    for (Rigidbody* rb : bodies_) {
        rb->tr_->hasChanged = false;
        for (Collider* c : rb->colliders_) c->tr_->hasChanged = false;
    }
    for (Collider* c : statics_) c->tr_->hasChanged = false;
}

void PhysicsWorld::PostSync() {
    for (Rigidbody* rb : bodies_) rb->PostStep();
}

// Copies one contact into the buffer while the solver is running; no game code is called from
// here. Sensor contacts give an enter or exit without geometry, solid ones give their start with
// points, normal and velocity.
void PhysicsWorld::RecordContact(b2Contact& contact, bool begin) {
    Impl& im = *impl_;
    if (!im.inStep) return;  // contacts dropped by removing shapes or bodies report nothing
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    auto* ca = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    // Stands before the capacity test so that ignored ends neither take an entry nor count as
    // dropped.
    if (!begin && !trigger) return;  // solid contacts report their start only
    if (im.eventCount >= kMaxEventsPerStep) {
        ++im.droppedThisStep;
        ++im.droppedTotal;
        return;
    }
    ContactEvent& e = im.events[static_cast<size_t>(im.eventCount++)];
    e.kind = trigger ? (begin ? EventKind::TriggerEnter : EventKind::TriggerExit) : EventKind::CollisionEnter;
    e.slotA = ca->slot_;
    e.slotB = cb->slot_;
    e.serialA = ca->serial_;
    e.serialB = cb->serial_;
    e.pointCount = 0;
    e.normal.SetZero();
    e.relativeVelocity.SetZero();
    if (trigger) return;
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    // Caps the count at the size of the event's arrays.
    const int n = std::min(contact.GetManifold()->pointCount, Collision::kMaxContacts);
    e.pointCount = static_cast<std::uint8_t>(n);
    e.normal = wm.normal;
    for (int i = 0; i < n; ++i) {
        e.points[i] = wm.points[i];
        e.separations[i] = wm.separations[i];
    }
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Without a manifold point, the midpoint between the two centres of mass stands in.
    const b2Vec2 at = n > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    // Read now because the solver will have changed the velocities by the time Dispatch runs. Spin
    // is included, since each velocity is taken at the contact point. Without spin, A at (3, 0)
    // and B at (-2, 0) give (5, 0).
    e.relativeVelocity = ba->GetLinearVelocityFromWorldPoint(at) - bb->GetLinearVelocityFromWorldPoint(at);
}

namespace {

// Calls `call(component)` on every enabled component of the collider's object and of its
// Rigidbody's object whose `hook` is not known to be empty; stops as soon as `alive()` says a
// callback removed one of the two sides.
template <class Call, class Alive>
bool Deliver(Collider& self, std::uint8_t hook, Call&& call, Alive&& alive) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // The second target stays null when the Rigidbody is on the collider's own object, so its
    // components are not called twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* object : targets) {
        if (!object) continue;
        // The count is read anew each round because a callback may add or remove components.
        for (int i = 0; i < object->componentCount(); ++i) {
            Component* component = object->GetComponentAt(i);
            if (!component->isActiveAndEnabled() || component->IsIdle(hook)) continue;
            call(*component);
            if (!alive()) return false;
        }
    }
    return true;
}

Vector3 V3(b2Vec2 v) { return {v.x, v.y, 0}; }

}  // namespace

void PhysicsWorld::Dispatch() {
    Impl& im = *impl_;
    const int n = im.eventCount;
    for (int i = 0; i < n; ++i) {
        // A copy, like n, so that neither the loop nor the callback data depends on the shared
        // buffer while game code runs.
        const ContactEvent e = im.events[static_cast<size_t>(i)];
        Collider* a = LiveCollider(e.slotA, e.serialA);
        Collider* b = LiveCollider(e.slotB, e.serialB);
        if (!a || !b) continue;
        // Looks both sides up again after each callback. When either is gone or its shape was
        // rebuilt, the rest of this event is dropped, including the whole delivery to b if a's
        // callbacks caused it.
        auto alive = [&] { return LiveCollider(e.slotA, e.serialA) && LiveCollider(e.slotB, e.serialB); };
        switch (e.kind) {
            case EventKind::TriggerEnter:
                if (Deliver(
                        *a, Component::kIdleTriggerEnter, [&](Component& c) { c.OnTriggerEnter(*b); }, alive))
                    Deliver(
                        *b, Component::kIdleTriggerEnter, [&](Component& c) { c.OnTriggerEnter(*a); }, alive);
                break;
            case EventKind::TriggerExit:
                if (Deliver(
                        *a, Component::kIdleTriggerExit, [&](Component& c) { c.OnTriggerExit(*b); }, alive))
                    Deliver(
                        *b, Component::kIdleTriggerExit, [&](Component& c) { c.OnTriggerExit(*a); }, alive);
                break;
            case EventKind::CollisionEnter: {
                Collision::Contact forA[Collision::kMaxContacts], forB[Collision::kMaxContacts];
                for (int k = 0; k < e.pointCount; ++k) {
                    // The stored normal points from A to B, but a receiver expects it to point
                    // toward itself, so A gets it negated. For A resting on B the stored normal is
                    // (0, -1): A sees (0, 1) and B sees (0, -1).
                    forA[k] = {V3(e.points[k]), V3(-e.normal), e.separations[k]};
                    forB[k] = {V3(e.points[k]), V3(e.normal), e.separations[k]};
                }
                Collision seenByA(*a, *b, V3(e.relativeVelocity), forA, e.pointCount);
                // B's view swaps the colliders and flips the velocity: if A falls at (0, -5) onto
                // a static B, A sees (0, -5) and B sees (0, 5).
                Collision seenByB(*b, *a, V3(-e.relativeVelocity), forB, e.pointCount);
                if (Deliver(
                        *a, Component::kIdleCollisionEnter, [&](Component& c) { c.OnCollisionEnter(seenByA); }, alive))
                    Deliver(
                        *b, Component::kIdleCollisionEnter, [&](Component& c) { c.OnCollisionEnter(seenByB); }, alive);
                break;
            }
        }
    }
    im.eventCount = 0;
}

// ---- reset ----

void PhysicsWorld::Reset() {
    // Every object is gone by now; anything still registered lost its world with the reset.
    if (!bodies_.empty() || !statics_.empty()) {
        Logger::Warning("Physics: bodies were still registered at reset; they are dropped");
        // The pointers are only cleared, not destroyed one by one, because RecreateWorld frees the
        // whole old world. With the indices at -1, a later RemoveBody or RemoveStatic returns at
        // once.
        for (Rigidbody* rb : bodies_) {
            for (Collider* c : rb->colliders_) {
                c->fixture_ = nullptr;
                c->serial_ = 0;
                c->owner_ = Collider::Owner::None;
                c->body_ = nullptr;
                c->listIndex_ = -1;
            }
            rb->colliders_.clear();
            rb->body_ = nullptr;
            rb->joint_ = nullptr;
            rb->index_ = -1;
        }
        for (Collider* c : statics_) {
            c->fixture_ = nullptr;
            c->serial_ = 0;
            c->staticBody_ = nullptr;
            c->owner_ = Collider::Owner::None;
            c->listIndex_ = -1;
        }
    }
    // Also reaches colliders that are enabled but wait for a disabled Rigidbody, which are in
    // neither list. A late UnregisterCollider then does not write into the emptied table.
    for (Collider* c : slots_)
        if (c) c->slot_ = -1;
    bodies_.clear();
    statics_.clear();
    slots_.clear();
    freeSlots_.clear();
    layerMasks_.fill(0xFFFFFFFFu);
    // These defaults repeat the member initialisers in the header and have to be changed together
    // with them. serialCounter_ is left running, so a serial from before the reset cannot match a
    // new fixture.
    gravity_ = {0, -9.81f, 0};
    velocityIterations_ = 8;
    positionIterations_ = 3;
    maxKinematicSpeed_ = 50.0f;
    maxKinematicTurn_ = 1440.0f * Deg2Rad;
    steps_ = 0;
    impl_->droppedTotal = 0;
    impl_->droppedThisStep = 0;
    impl_->inStep = false;
    // Comes after gravity_ is restored, which the new world reads, and after the old body and
    // fixture pointers are cleared.
    RecreateWorld();
}

}  // namespace kx
