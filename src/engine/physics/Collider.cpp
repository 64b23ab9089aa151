/*
 * Gives a collider component its Box2D fixture and keeps that fixture in step with the transform,
 * layer and settings. Enabling registers the collider with PhysicsWorld and attaches it;
 * CreateFixture then builds the shape relative to the frame it is given. Later changes are picked
 * up by comparison: UpdateShape rewrites the shape in place when its placement moved or a setter
 * marked it dirty, and PreStepStatic does this for colliders on a static body. Disabling detaches
 * first and unregisters last.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kx {

namespace {

constexpr float kMinExtent = 0.005f;
// Placement changes within this tolerance are treated as noise and do not rewrite a shape.
constexpr float kAncestorTolerance = 1e-4f;

bool IsFinite(const ShapePlacement& p) {
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.angle) &&
           std::isfinite(p.axisScale.x) && std::isfinite(p.axisScale.y);
}

}  // namespace

// Copies the settings only. Slot, owner and fixture are left out, so a clone never shares the
// original's fixture and must be enabled to get its own.
Collider::Collider(const Collider& other)
    : Component(other),
      boxSize_(other.boxSize_),
      radius_(other.radius_),
      kind_(other.kind_),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
    // OnDisable has normally run; this only guards against a world reset in between.
    if (slot_ >= 0 || owner_ != Owner::None) {
        PhysicsWorld& w = PhysicsWorld::Instance();
        if (owner_ != Owner::None) w.DetachCollider(*this);
        w.UnregisterCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const { return owner_ == Owner::Body ? body_ : nullptr; }

void Collider::OnEnable() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    // The transform, slot and layer are set before attaching, so they are already valid when the
    // world works with this collider.
    tr_ = &transform();
    slot_ = w.RegisterCollider(*this);
    CacheLayer();
    w.AttachCollider(*this);
}

void Collider::OnDisable() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.DetachCollider(*this);
    w.UnregisterCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // While unattached the flag is enough, since CreateFixture reads it later.
    if (owner_ == Owner::None) return;
    // A new fixture: density and the kind of contact change, and old contacts must not carry over.
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.DetachCollider(*this);
    w.AttachCollider(*this);
}

void Collider::SetCenter(Vector3 c) {
    if (!IsFinite(c)) {
        Logger::Error("Physics: collider centre must be finite; the collider keeps its centre");
        return;
    }
    center_ = c;
    // The fixture is not touched here; the next UpdateShape sees the flag and rewrites the shape.
    shapeDirty_ = true;
}

void Collider::SetFriction(float f) {
    if (!std::isfinite(f) || f < 0) {
        Logger::Error("Physics: friction must be finite and >= 0");
        return;
    }
    friction_ = f;
    // Without a fixture the stored value waits for CreateFixture.
    if (fixture_) fixture_->SetFriction(f);
}

void Collider::SetBounciness(float b) {
    if (!std::isfinite(b) || b < 0 || b > 1) {
        Logger::Error("Physics: bounciness must be in [0, 1]");
        return;
    }
    bounciness_ = b;
    if (fixture_) fixture_->SetRestitution(b);
}

namespace {

// SetAsBox takes half extents: a width of 2 at scale 1.5 gives hx = 1.5. The floor applies to the
// half extent, so a zero size still gives a box 0.01 wide.
void WriteBox(b2PolygonShape& box, Vector3 size, const ShapePlacement& p) {
    const float hx = std::max(0.5f * std::abs(size.x) * p.axisScale.x, kMinExtent);
    const float hy = std::max(0.5f * std::abs(size.y) * p.axisScale.y, kMinExtent);
    box.SetAsBox(hx, hy, b2Vec2(p.center.x, p.center.y), p.angle);
}

// A disc cannot stretch, so the larger axis scale wins: radius 0.5 at scale 2 by 3 gives 1.5.
void WriteCircle(b2CircleShape& circle, float radius, const ShapePlacement& p) {
    circle.m_p.Set(p.center.x, p.center.y);
    circle.m_radius = std::max(std::abs(radius) * std::max(p.axisScale.x, p.axisScale.y), kMinExtent);
}

// Falls back to the default placement so that NaN or infinity never reaches a Box2D shape.
ShapePlacement Place(const Transform& tr, Vector3 center, const PlanarPose& frame) {
    ShapePlacement p = PlaceInFrame(tr.localToWorldMatrix(), center, frame);
    if (!IsFinite(p)) {
        Logger::Error("Physics: '" + tr.gameObject().name() +
                      "' has a non-finite pose or scale; its shape is a unit one");
        p = ShapePlacement{};
    }
    return p;
}

}  // namespace

void Collider::CreateFixture(b2Body& body, const PlanarPose& frame) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    placement_ = Place(transform(), center_, frame);
    // Both shapes may live on the stack because Box2D clones the one it is given.
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (kind_ == Kind::Box) {
        WriteBox(box, boxSize_, placement_);
        def.shape = &box;
    } else {
        WriteCircle(circle, radius_, placement_);
        def.shape = &circle;
    }
    def.density = isTrigger_ ? 0.0f : 1.0f;  // mass comes from Rigidbody::mass; density only spreads it
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // Leads from the fixture back to this collider, so the fixture must not outlive it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    CacheLayer();
    fixture_ = body.CreateFixture(&def);
    // Each new fixture gets a fresh serial, even when the same collider is attached again; 0 means
    // no fixture.
    serial_ = w.NextSerial();
    shapeDirty_ = false;
    Watch();
}

// On a rigidbody the chain from this transform to the body's is watched, since only changes in
// between move the shape in the body's frame. Otherwise watching starts at the parent, because
// PreStepStatic checks this transform's own hasChanged.
void Collider::Watch() {
    if (owner_ == Owner::Body)
        watch_.Capture(&transform(), &body_->transform());
    else
        watch_.Capture(transform().parent(), nullptr);
}

void Collider::DestroyFixture() {
    // Makes a second call harmless.
    if (!fixture_) return;
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
    serial_ = 0;
}

// Returns true only when a live shape was rewritten. Box2D does not notice such an edit, so the
// caller has to refresh the broad phase.
bool Collider::UpdateShape(const PlanarPose& frame) {
    const ShapePlacement p = Place(transform(), center_, frame);
    // Captured before the early return, so a change that moved nothing is not examined again next
    // time.
    Watch();
    // Compared with the placement last written, not last seen, so slow drift adds up until it
    // passes the tolerance.
    if (!shapeDirty_ && !Differs(p, placement_, kAncestorTolerance)) return false;
    shapeDirty_ = false;
    placement_ = p;
    if (!fixture_) return false;
    if (kind_ == Kind::Box)
        WriteBox(*static_cast<b2PolygonShape*>(fixture_->GetShape()), boxSize_, p);
    else
        WriteCircle(*static_cast<b2CircleShape*>(fixture_->GetShape()), radius_, p);
    return true;
}

void Collider::CacheLayer() {
    cachedLayer_ = static_cast<std::uint8_t>(gameObject().layer());
    layersSeen_ = GameObject::layerChanges();
}

bool Collider::RefreshFilterIfLayerChanged() {
    // One shared counter spares the layer lookup in steps where nothing changed.
    if (layersSeen_ == GameObject::layerChanges()) return false;  // no layer changed anywhere
    const int layer = gameObject().layer();
    // Stored even if this object's layer is the same, so that another object's change costs one
    // check only.
    layersSeen_ = GameObject::layerChanges();
    if (layer == cachedLayer_) return false;
    cachedLayer_ = static_cast<std::uint8_t>(layer);
    // Makes Box2D filter the fixture's contacts again under the new layer.
    if (fixture_) fixture_->Refilter();
    return true;
}

void Collider::PreStepStatic() {
    RefreshFilterIfLayerChanged();
    Transform& tr = *tr_;
    const bool own = tr.hasChanged;
    // The usual exit for scenery at rest: nothing moved here or above, and no setter marked the
    // shape.
    if (!own && !shapeDirty_ && !watch_.Changed(tr.parent(), nullptr)) return;
    const Vector3 p = tr.position();
    const Quaternion q = tr.rotation();
    if (!IsFinite(p) || !IsFinite(q)) return;  // Place() below reports it
    const PlanarPose pose = ProjectPose(p, q);
    bool refresh = false;
    // An own change always refreshes the body, while one inherited from an ancestor must exceed
    // the tolerance.
    if (own || Differs(pose, staticPose_, kAncestorTolerance)) {
        staticPose_ = pose;
        refresh = true;
    }
    // A resized shape needs the refresh too, even if the pose stayed the same.
    if (UpdateShape(pose)) refresh = true;
    // Moves the shape and refreshes its bounds in the broad phase.
    if (refresh) staticBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
}

}  // namespace kx
