/*
 * Ties one Box2D body to a transform and to the colliders found under its object. OnEnable creates
 * the body from the projected pose and takes over the colliders; LeaveWorld undoes that. Around a
 * solver step, PreStep turns transform changes and move requests into a teleport or a drive
 * velocity and rebuilds changed shapes, and PostStep carries the result back. synced_ is the pose
 * both sides last agreed on, while baseRot_, baseAngle_ and z_ keep the tilt and depth that the
 * plane cannot express. Mass follows from the shapes and the joint's pivot from the position, so
 * both are redone when those change.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace kx {

namespace {

constexpr float kAncestorTolerance = 1e-4f;
// The solver clamps one step's travel to these; a larger kinematic move cannot be a velocity.
constexpr float kMaxKinematicTravel = b2_maxTranslation;
constexpr float kMaxKinematicTurn = b2_maxRotation;
// Body angles are brought back near 0 past this, so that float precision does not wear away.
constexpr float kAngleWrap = 64.0f;
constexpr float kSnapTolerance = 1e-4f;

b2Vec2 B2(Vector3 v) { return b2Vec2(v.x, v.y); }
b2Vec2 B2(Vector2 v) { return b2Vec2(v.x, v.y); }

bool Check(Vector3 v, const char* what) {
    if (IsFinite(v)) return true;
    Logger::Error(std::string("Physics: ") + what + " must be finite; the call is ignored");
    return false;
}

bool Check(float v, const char* what) {
    if (std::isfinite(v)) return true;
    Logger::Error(std::string("Physics: ") + what + " must be finite; the call is ignored");
    return false;
}

// Calls f(collider) for every collider of `object` and its children that belongs to a body
// there, stopping at children that carry a Rigidbody of their own.
template <class F>
void ForEachColliderOfBody(GameObject& object, const Rigidbody* self, F&& f) {
    for (int i = 0; i < object.componentCount(); ++i)
        if (auto* c = ComponentCast<Collider>(object.GetComponentAt(i))) f(*c);
    Transform& tr = object.transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        GameObject& child = tr.GetChild(i)->gameObject();
        Rigidbody* own = child.GetComponent<Rigidbody>();
        // Skipping the child skips its whole subtree, so colliders further down stay with the
        // nearer body.
        if (own && own != self) continue;
        ForEachColliderOfBody(child, self, f);
    }
}

}  // namespace

// Pending velocity, move requests and the live body's state keep their defaults: a copy must never
// share body_ or joint_, since both objects would then destroy them.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Cloneable(o),
      kinematic_(o.kinematic_),
      useGravity_(o.useGravity_),
      continuous_(o.continuous_),
      sleepAllowed_(o.sleepAllowed_),
      customCenter_(o.customCenter_),
      constraints_(o.constraints_),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      centerLocal_(o.centerLocal_) {
    colliders_.reserve(kCollidersReserved);
}

Rigidbody::~Rigidbody() {
    // OnDisable has normally run; this only guards against a world reset in between.
    if (body_) LeaveWorld();
}

void Rigidbody::LeaveWorld() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    // The shapes go with the body; the colliders wait for it to come back.
    for (Collider* c : colliders_) {
        // Box2D frees the fixtures together with the body, so these pointers would dangle. slot_
        // is left alone: AdoptColliders and OnDestroy recognise a collider waiting for an owner by
        // slot_ >= 0.
        c->fixture_ = nullptr;
        c->serial_ = 0;
        c->owner_ = Collider::Owner::None;
        c->body_ = nullptr;
        c->listIndex_ = -1;
    }
    colliders_.clear();
    w.world().DestroyBody(body_);  // takes its joint along
    body_ = nullptr;
    // DestroyBody has already freed the joint. Clearing the pointer keeps a later DestroyJoint
    // from freeing it a second time.
    joint_ = nullptr;
    w.RemoveBody(*this);
}

// ---- life in the world ----

void Rigidbody::OnEnable() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    tr_ = &transform();
    Transform& tr = *tr_;
    Vector3 p = tr.position();
    Quaternion q = tr.rotation();
    if (!IsFinite(p) || !IsFinite(q)) {
        Logger::Error("Physics: '" + gameObject().name() + "' has a non-finite pose; its body starts at the origin");
        p = {0, 0, 0};
        q = Quaternion(1, 0, 0, 0);
    }
    const PlanarPose pose = ProjectPose(p, q);
    b2BodyDef def;
    def.type = kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = B2(pose.position);
    def.angle = pose.angle;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = useGravity_ ? 1.0f : 0.0f;
    def.bullet = continuous_;
    def.fixedRotation = (constraints_ & FreezeRotation) != 0;
    def.allowSleep = sleepAllowed_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (!kinematic_) {
        def.linearVelocity = B2(pendingVelocity_);
        def.angularVelocity = pendingAngularVelocity_;
    }
    // Cleared for a kinematic body too, which did not use them, so that an old value cannot turn
    // up at a later enable.
    pendingVelocity_ = {0, 0, 0};
    pendingAngularVelocity_ = 0;
    body_ = w.world().CreateBody(&def);
    synced_ = pose;
    // The reference pair for RotationFor: at body angle baseAngle_ the transform has exactly the
    // rotation q, tilt included.
    baseRot_ = q;
    baseAngle_ = pose.angle;
    z_ = p.z;
    scale_ = tr.lossyScale();
    parents_.Capture(tr.parent(), nullptr);
    fresh_ = true;
    snap_ = writeBack_ = false;
    w.AddBody(*this);
    // Needs body_ to exist, because AddCollider creates fixtures on it. The ApplyMass that follows
    // matters when no collider was adopted: AddCollider has then not run, and mass_ would not have
    // reached the body.
    AdoptColliders();
    ApplyMass();
    UpdateJoint();
}

void Rigidbody::OnDisable() {
    LeaveWorld();
    // Requests not yet consumed by a step are dropped, so a body enabled again starts from its
    // transform and not from an old target.
    hasMovePosition_ = hasMoveRotation_ = false;
    snap_ = writeBack_ = false;
}

void Rigidbody::OnDestroy() {
    // Removed for good while its shapes stay: they go to the next body up, or become static.
    PhysicsWorld& w = PhysicsWorld::Instance();
    // LeaveWorld marks its colliders Owner::None, and that is the test here: a collider that
    // already has another owner is left where it is.
    ForEachColliderOfBody(gameObject(), this, [&](Collider& c) {
        if (c.slot_ >= 0 && c.owner_ == Collider::Owner::None) w.AttachCollider(c, this);
    });
}

void Rigidbody::AdoptColliders() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    ForEachColliderOfBody(gameObject(), this, [&](Collider& c) {
        if (c.slot_ < 0 || c.body_ == this) return;  // not enabled yet (it attaches itself), or ours
        // The collider may be static or belong to a body further up; it has to leave that owner
        // before AddCollider overwrites the ownership fields.
        w.DetachCollider(c);
        AddCollider(c);
    });
}

void Rigidbody::AddCollider(Collider& c) {
    c.owner_ = Collider::Owner::Body;
    c.body_ = this;
    c.listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.CreateFixture(*body_, FramePose());
    ApplyMass();
    body_->SetAwake(true);
}

void Rigidbody::RemoveCollider(Collider& c) {
    const int i = c.listIndex_;
    if (i >= 0 && static_cast<size_t>(i) < colliders_.size() && colliders_[static_cast<size_t>(i)] == &c) {
        // Removal in constant time: the last entry fills the gap and learns its new index. With
        // four colliders, removing index 1 moves the one at index 3 to index 1. The order of the
        // list is not kept.
        Collider* last = colliders_.back();
        colliders_[static_cast<size_t>(i)] = last;
        last->listIndex_ = i;
        colliders_.pop_back();
    }
    // Must follow the swap: when c is itself the last entry, the swap has just written i back into
    // its listIndex_.
    c.listIndex_ = -1;
    c.DestroyFixture();
    c.owner_ = Collider::Owner::None;
    c.body_ = nullptr;
    // Comes after DestroyFixture because ApplyMass walks the body's fixture list and would
    // otherwise still count this shape.
    ApplyMass();
}

bool Rigidbody::IsDynamic() const { return body_ && body_->GetType() == b2_dynamicBody; }

PlanarPose Rigidbody::FramePose() const { return ProjectPose(transform().position(), transform().rotation()); }

// Spreads mass_ over the solid shapes in proportion to their areas and hands Box2D the result.
// Box2D recomputes mass data by itself when the body type or the fixed-rotation flag changes, so
// this has to run again after those calls.
void Rigidbody::ApplyMass() {
    if (!IsDynamic()) return;
    float m = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        // With density 1 the mass is the shape's area, and md.I is taken about the body origin,
        // which lets the shapes simply be summed. Overlapping shapes count twice where they
        // overlap.
        f->GetShape()->ComputeMass(&md, 1.0f);
        m += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    float centroidInertia;
    if (m > 1e-9f) {
        center = (1.0f / m) * center;
        // The parallel axis theorem moves the sum to the centroid, then it is scaled from area to
        // kilograms. A 2 x 1 box centred at (3, 0) has area 2 and inertia 18.833 about the origin;
        // minus 2 * 9 that is 0.833, and for mass_ = 4 it becomes 1.667.
        centroidInertia = (inertia - m * b2Dot(center, center)) * (mass_ / m);
    } else {
        center.SetZero();
        // A square of side 1 has mass * (1 + 1) / 12. This branch also serves bodies with nothing
        // but sensors or shapes without area.
        centroidInertia = mass_ / 6.0f;  // a unit square
    }
    // Rounding in the subtraction above can leave zero or less for tiny shapes far from the
    // origin; a body free to rotate needs a positive inertia.
    centroidInertia = std::max(centroidInertia, 1e-6f * mass_);
    if (customCenter_) {
        // Goes through the world because centerLocal_ is subject to the transform's scale and
        // tilt, while the body frame knows only a position and an angle. If the result is not
        // finite, the shapes' centroid stays.
        const Vector4 wc = transform().localToWorldMatrix() * Vector4(centerLocal_, 1.0f);
        const Vector2 lc = WorldToFrame(FramePose(), {wc.x, wc.y});
        if (std::isfinite(lc.x) && std::isfinite(lc.y)) center.Set(lc.x, lc.y);
    }
    b2MassData out;
    out.mass = mass_;
    out.center = center;
    // Box2D expects the inertia about the body origin, so the offset of the final centre is added
    // back. For the box above that is 1.667 + 4 * 9 = 37.667.
    out.I = centroidInertia + mass_ * b2Dot(center, center);
    body_->SetMassData(&out);
}

void Rigidbody::DestroyJoint() {
    if (!joint_) return;
    PhysicsWorld::Instance().world().DestroyJoint(joint_);
    joint_ = nullptr;
}

void Rigidbody::UpdateJoint() {
    DestroyJoint();
    // Frozen rotation needs no joint, as the body's fixed-rotation flag handles it; only the two
    // position flags lead to one.
    if (!IsDynamic() || (constraints_ & FreezePosition) == 0) return;
    PhysicsWorld& w = PhysicsWorld::Instance();
    const b2Vec2 anchor = body_->GetPosition();
    if ((constraints_ & FreezePosition) == FreezePosition) {
        b2RevoluteJointDef def;
        def.Initialize(&w.ground(), body_, anchor);
        joint_ = w.world().CreateJoint(&def);
    } else {
        // Free along one axis only; the wheel joint without a spring is exactly that.
        b2WheelJointDef def;
        // The axis is the direction that stays free. FreezePositionX on a body at (3, 5) gives (0,
        // 1): x is held at 3 while y can change.
        const b2Vec2 axis = (constraints_ & FreezePositionX) ? b2Vec2(0, 1) : b2Vec2(1, 0);
        def.Initialize(&w.ground(), body_, anchor, axis);
        joint_ = w.world().CreateJoint(&def);
    }
}

Quaternion Rigidbody::RotationFor(float bodyAngle) const {
    // The turn since the reference is applied on the left, about world z, so the tilt in baseRot_
    // is carried along unchanged. Adding a full turn to bodyAngle gives the same orientation,
    // which is why PostStep can wrap the angle without touching baseAngle_.
    return glm::angleAxis(bodyAngle - baseAngle_, Vector3(0, 0, 1)) * baseRot_;
}

void Rigidbody::WriteTransform(const PlanarPose& pose) {
    Transform& tr = *tr_;
    tr.SetPosition({pose.position.x, pose.position.y, z_});
    tr.SetRotation(RotationFor(pose.angle));
    // The setters are the body's own write; left set, the flag would make the next PreStep take it
    // for a move by the game.
    tr.hasChanged = false;
}

void Rigidbody::Teleport(const PlanarPose& pose) {
    body_->SetTransform(B2(pose.position), pose.angle);
    body_->SetAwake(true);
    if (joint_) UpdateJoint();  // the pivot moves along
}

// ---- the step ----

void Rigidbody::PreStep(float dt) {
    // Starts from the last agreed pose, so a request for position alone keeps the angle and the
    // other way round. The order below matters: requests override the transform, and shapes are
    // refreshed once the body has its pose or velocity.
    PlanarPose target = synced_;
    bool moved = false, rescaled = false;
    ReadTransformChange(target, moved, rescaled);
    const bool viaMove = TakeMoveRequests(target);
    moved = moved || viaMove;
    const bool teleported = body_->GetType() == b2_kinematicBody ? SteerKinematic(target, moved, viaMove, dt)
                                                                 : PlaceDynamic(target, moved, viaMove);
    fresh_ = false;
    RefreshShapes(rescaled, teleported);
}

// The transform's pose, when it or a parent changed since the last sync: `target` and `moved`
// when the body must follow, `rescaled` when the shapes must be rebuilt.
void Rigidbody::ReadTransformChange(PlanarPose& target, bool& moved, bool& rescaled) {
    Transform& tr = *tr_;
    const bool own = tr.hasChanged;
    const bool parentsMoved = parents_.Changed(tr.parent(), nullptr);
    if (!own && !parentsMoved) return;
    // A body the game turns every frame under still parents keeps the parents' record.
    if (parentsMoved) parents_.Capture(tr.parent(), nullptr);
    const Vector3 p = tr.position();
    const Quaternion q = tr.rotation();
    if (!IsFinite(p) || !IsFinite(q)) {
        if (!badPoseLogged_) {
            badPoseLogged_ = true;
            Logger::Error("Physics: '" + gameObject().name() + "' was given a non-finite pose; its body ignores it");
        }
        return;
    }
    const PlanarPose pose = ProjectPose(p, q);
    // A change of the object's own transform always counts. A parent's change counts only if it
    // really shifted the world pose, so a parent that was merely flagged, or moved along z, does
    // not teleport the body.
    if (own || Differs(pose, synced_, kAncestorTolerance)) {
        target = pose;
        moved = true;
        baseRot_ = q;
        baseAngle_ = pose.angle;
        z_ = p.z;
    }
    // Without a parent the local scale is already the world scale, so the walk up the hierarchy is
    // saved.
    const Vector3 s = tr.parent() ? tr.lossyScale() : tr.localScale();
    if (s != scale_) {
        scale_ = s;
        rescaled = true;
    }
}

// MovePosition and MoveRotation asked for since the last step override the transform's pose.
bool Rigidbody::TakeMoveRequests(PlanarPose& target) {
    const bool viaMove = hasMovePosition_ || hasMoveRotation_;
    if (hasMoveRotation_) {
        // Only the Euler z is replaced. On a tilted transform it need not equal the angle seen in
        // the plane, so the body's target angle is projected from the new rotation, and the
        // reference pair is renewed to match it.
        Vector3 e = QuaternionToEuler(RotationFor(body_->GetAngle()));
        e.z = moveRotationZ_;
        baseRot_ = EulerToQuaternion(e);
        baseAngle_ = ProjectedAngle(baseRot_);
        target.angle = baseAngle_;
    }
    if (hasMovePosition_) {
        target.position = {movePosition_.x, movePosition_.y};
        z_ = movePosition_.z;
    }
    hasMovePosition_ = hasMoveRotation_ = false;
    return viaMove;
}

// A kinematic body reaches its target in one step through its velocity, so what it pushes feels
// the motion; a jump too far (or its first placement) is a teleport. True when it teleported.
bool Rigidbody::SteerKinematic(const PlanarPose& target, bool moved, bool viaMove, float dt) {
    // Box2D keeps a kinematic body's velocity from step to step, so without a new target the drive
    // of the previous step must be stopped or the body would drift on.
    if (!moved) {
        if (body_->GetAngularVelocity() != 0 || body_->GetLinearVelocity().LengthSquared() != 0) {
            body_->SetLinearVelocity(b2Vec2(0, 0));
            body_->SetAngularVelocity(0);
        }
        return false;
    }
    const b2Vec2 at = body_->GetPosition();
    const Vector2 d = target.position - Vector2(at.x, at.y);
    // Wrapped to take the short way round: from 3.0 to -3.0 the turn is 0.283 and not -6.
    const float turn = WrapPi(target.angle - body_->GetAngle());
    bool teleported = false;
    if (fresh_ || d.x * d.x + d.y * d.y > kMaxKinematicTravel * kMaxKinematicTravel ||
        std::abs(turn) > kMaxKinematicTurn) {
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetAngularVelocity(0);
        Teleport(target);
        teleported = true;
    } else {
        PhysicsWorld& w = PhysicsWorld::Instance();
        // A move of 0.1 units with dt = 0.02 gives 5 units per second. Were the cap 3, the vector
        // would shrink to that length with its direction kept, the solver would cover 0.06, and
        // the snap in PostStep would cover the remaining 0.04.
        Vector2 v = d / dt;
        const float speed = glm::length(v);
        if (speed > w.maxKinematicSpeed_) v *= w.maxKinematicSpeed_ / speed;
        const float spin = std::clamp(turn / dt, -w.maxKinematicTurn_, w.maxKinematicTurn_);
        body_->SetLinearVelocity(b2Vec2(v.x, v.y));
        body_->SetAngularVelocity(spin);
        snap_ = true;
    }
    synced_ = target;
    // After a request the transform still holds the old pose and has to be written; a move that
    // came from the transform is already there.
    if (viaMove) writeBack_ = true;
    return teleported;
}

// A dynamic body is put where its transform went, keeping its velocity. True when it moved.
bool Rigidbody::PlaceDynamic(const PlanarPose& target, bool moved, bool viaMove) {
    if (!moved) return false;
    Teleport(target);
    synced_ = target;
    if (viaMove) writeBack_ = true;
    return true;
}

// Rebuilds the shapes of colliders that were rescaled, moved on the body or changed, and the mass
// that follows from them.
void Rigidbody::RefreshShapes(bool rescaled, bool teleported) {
    Transform& tr = *tr_;
    bool reshaped = false;
    for (Collider* c : colliders_) {
        c->RefreshFilterIfLayerChanged();
        // UpdateShape stands to the left of || on purpose: with reshaped first, short-circuiting
        // would skip the remaining colliders after the first rebuilt one.
        if (rescaled || c->shapeDirty_ || c->watch_.Changed(c->tr_, &tr))
            reshaped = c->UpdateShape(FramePose()) || reshaped;
    }
    if (reshaped) {
        ApplyMass();
        if (!teleported) body_->SetTransform(body_->GetPosition(), body_->GetAngle());  // refresh the bounds
        body_->SetAwake(true);
    }
}

void Rigidbody::PostStep() {
    if (body_->GetType() == b2_kinematicBody) {
        if (snap_) {
            // The solver lands within rounding of the target; the game reads the target itself
            // (position(), rotation()), so only a real miss needs the cost of a teleport.
            const b2Vec2 at = body_->GetPosition();
            const float angle = body_->GetAngle();
            if (std::abs(at.x - synced_.position.x) > kSnapTolerance ||
                std::abs(at.y - synced_.position.y) > kSnapTolerance ||
                std::abs(WrapPi(angle - synced_.angle)) > kSnapTolerance || std::abs(angle) > kAngleWrap)
                body_->SetTransform(B2(synced_.position), synced_.angle);
            snap_ = false;
        }
        if (writeBack_) {
            WriteTransform(synced_);
            writeBack_ = false;
        }
        return;
    }
    const b2Vec2 p = body_->GetPosition();
    float a = body_->GetAngle();
    // For example 65 becomes 65 - 10 * 2 pi, about 2.17. This precedes the comparison below, so
    // synced_ holds the wrapped angle the body now has.
    if (std::abs(a) > kAngleWrap) {
        a = WrapPi(a);
        body_->SetTransform(p, a);
    }
    // The comparison is exact on purpose: a resting or sleeping body keeps its numbers bit for bit
    // and costs no transform write, while the smallest real motion is still passed on.
    if (writeBack_ || p.x != synced_.position.x || p.y != synced_.position.y || a != synced_.angle) {
        synced_ = {{p.x, p.y}, a};
        WriteTransform(synced_);
        writeBack_ = false;
    }
}

// ---- settings ----

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!body_) return;
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
    snap_ = false;
    if (kinematic) {
        DestroyJoint();
        body_->SetType(b2_kinematicBody);
    } else {
        // The type has to change first, because ApplyMass and UpdateJoint do nothing unless
        // IsDynamic() is true.
        body_->SetType(b2_dynamicBody);
        ApplyMass();
        UpdateJoint();
    }
    body_->SetAwake(true);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (body_) {
        body_->SetGravityScale(useGravity ? 1.0f : 0.0f);
        body_->SetAwake(true);
    }
}

void Rigidbody::SetMass(float kilograms) {
    if (!std::isfinite(kilograms) || kilograms <= 0) {
        Logger::Error("Physics: mass must be finite and > 0; the body keeps its mass");
        return;
    }
    mass_ = kilograms;
    ApplyMass();
}

void Rigidbody::SetDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0) {
        Logger::Error("Physics: drag must be finite and >= 0");
        return;
    }
    drag_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0) {
        Logger::Error("Physics: angular drag must be finite and >= 0");
        return;
    }
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

void Rigidbody::SetConstraints(std::uint8_t constraints) {
    // Unknown bits are dropped before the comparison, so 15 is treated as 7, FreezeAll.
    constraints &= FreezeAll;
    if (constraints == constraints_) return;
    constraints_ = constraints;
    if (!body_) return;
    const bool fixed = (constraints & FreezeRotation) != 0;
    if (body_->IsFixedRotation() != fixed) {
        body_->SetFixedRotation(fixed);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, which would replace
        // mass_ and a custom centre.
        ApplyMass();
    }
    UpdateJoint();
}

void Rigidbody::SetContinuous(bool continuous) {
    continuous_ = continuous;
    if (body_) body_->SetBullet(continuous);
}

void Rigidbody::SetSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    if (body_) body_->SetSleepingAllowed(allowed);
}

// ---- motion ----

Vector3 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y, 0};
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Check(v, "velocity")) return;
    if (!body_)
        pendingVelocity_ = {v.x, v.y, 0};
    else if (IsDynamic())
        body_->SetLinearVelocity(B2(v));
}

Vector3 Rigidbody::angularVelocity() const {
    const float w = body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_;
    return {0, 0, w * Rad2Deg};
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    if (!Check(degreesPerSecond, "angular velocity")) return;
    // Box2D and the pending field hold radians: 90 degrees per second is stored as about 1.571.
    const float w = degreesPerSecond.z * Deg2Rad;
    if (!body_)
        pendingAngularVelocity_ = w;
    else if (IsDynamic())
        body_->SetAngularVelocity(w);
}

Vector3 Rigidbody::centerOfMass() const {
    if (customCenter_) return centerLocal_;
    if (!body_) return {0, 0, 0};
    const b2Vec2 lc = body_->GetLocalCenter();
    // The centre is given in the body's frame, so it is placed in the world by the transform's
    // projected pose and then brought into local space by the same transform. Using the body's
    // pose would add an error whenever the two differ.
    const Vector2 w = FrameToWorld(FramePose(), {lc.x, lc.y});
    return transform().InverseTransformPoint({w.x, w.y, transform().position().z});
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!Check(local, "centre of mass")) return;
    customCenter_ = true;
    centerLocal_ = local;
    ApplyMass();
}

void Rigidbody::ResetCenterOfMass() {
    customCenter_ = false;
    ApplyMass();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!body_) return transform().TransformPoint(centerLocal_);
    const b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y, z_};
}

float Rigidbody::inertia() const {
    if (!IsDynamic()) return 0;
    // Box2D reports it about the body origin.
    const b2Vec2 lc = body_->GetLocalCenter();
    // The reverse of the last step in ApplyMass: for the box there, 37.667 - 4 * 9 = 1.667. With
    // frozen rotation Box2D keeps no central inertia, so the difference is 0.
    return body_->GetInertia() - body_->GetMass() * b2Dot(lc, lc);
}

Vector3 Rigidbody::position() const {
    if (!body_ || transform().hasChanged)
        return transform().position();  // moved by the game: where the next step starts
    if (body_->GetType() == b2_kinematicBody) return {synced_.position.x, synced_.position.y, z_};  // its exact target
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y, z_};
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || transform().hasChanged) return transform().rotation();
    return RotationFor(body_->GetType() == b2_kinematicBody ? synced_.angle : body_->GetAngle());
}

float Rigidbody::rotationZDegrees() const { return QuaternionToEuler(rotation()).z; }

void Rigidbody::MovePosition(Vector3 p) {
    if (!Check(p, "MovePosition target")) return;
    if (!body_) {
        transform().SetPosition(p);
        return;
    }
    // Only recorded here; a second call before the step replaces the first, and the body's pose
    // stays as it is until PreStep.
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(float zDegrees) {
    if (!Check(zDegrees, "MoveRotation angle")) return;
    if (!body_) {
        // Sets the Euler z through the transform at once, as there is no body angle to start from.
        Vector3 e = transform().eulerAngles();
        e.z = zDegrees;
        transform().SetEulerAngles(e);
        return;
    }
    hasMoveRotation_ = true;
    moveRotationZ_ = zDegrees;
}

void Rigidbody::AddForce(Vector3 force) {
    // Check comes first, so a non-finite force is logged even when there is no dynamic body to
    // receive it. The true wakes the body; Box2D ignores forces on a sleeping one.
    if (Check(force, "force") && IsDynamic()) body_->ApplyForceToCenter(B2(force), true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint) {
    if (Check(force, "force") && Check(worldPoint, "force point") && IsDynamic())
        body_->ApplyForce(B2(force), B2(worldPoint), true);
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    if (Check(impulse, "impulse") && IsDynamic()) body_->ApplyLinearImpulseToCenter(B2(impulse), true);
}

void Rigidbody::AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint) {
    if (Check(impulse, "impulse") && Check(worldPoint, "impulse point") && IsDynamic())
        body_->ApplyLinearImpulse(B2(impulse), B2(worldPoint), true);
}

void Rigidbody::AddTorque(float torque) {
    if (Check(torque, "torque") && IsDynamic()) body_->ApplyTorque(torque, true);
}

void Rigidbody::Sleep() {
    // Box2D also zeroes the velocities and pending forces when it puts a body to sleep, so WakeUp
    // does not resume the earlier motion.
    if (body_) body_->SetAwake(false);
}

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }

}  // namespace kx
