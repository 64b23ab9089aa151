/*
 * Turns requests for tweens into records held by the tween manager and hands back a Tweener handle
 * to each. Plain values are packed into a Vector4 with a getter and setter pair; added rotation,
 * paths, shakes and punches go to creators of their own, which work on the Transform directly. No
 * value is read or written at creation: the manager reads the start when the tween begins, then
 * writes on each advance. Settings chained onto the handle therefore still apply before the first
 * write.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/TweenInternal.h"

namespace kx {

using Internal = TweenManager::Internal;
using tween_detail::Channel;
using tween_detail::WobbleParams;

Tweener Tween::To(Object& target, TweenGetter<float> getter, TweenSetter<float> setter, float endValue,
                  float duration) {
    // The float travels in x. The other components are 0 in both start and end, so interpolation
    // and SetRelative leave them at 0.
    return Internal::CreateValue(
        target, [g = std::move(getter)] { return Vector4(g(), 0, 0, 0); },
        [s = std::move(setter)](Vector4 v) { s(v.x); }, Vector4(endValue, 0, 0, 0), duration);
}

Tweener Tween::To(Object& target, TweenGetter<Vector2> getter, TweenSetter<Vector2> setter, Vector2 endValue,
                  float duration) {
    return Internal::CreateValue(
        target, [g = std::move(getter)] { return Vector4(g(), 0, 0); },
        [s = std::move(setter)](Vector4 v) { s(Vector2(v)); }, Vector4(endValue, 0, 0), duration);
}

Tweener Tween::To(Object& target, TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endValue,
                  float duration) {
    return Internal::CreateValue(
        target, [g = std::move(getter)] { return Vector4(g(), 0); },
        [s = std::move(setter)](Vector4 v) { s(Vector3(v)); }, Vector4(endValue, 0), duration);
}

Tweener Tween::To(Object& target, TweenGetter<Vector4> getter, TweenSetter<Vector4> setter, Vector4 endValue,
                  float duration) {
    // Already a Vector4, so the functions need no packing lambda around them.
    return Internal::CreateValue(target, std::move(getter), std::move(setter), endValue, duration);
}

Tweener Tween::Move(Transform& t, Vector3 endValue, float duration) {
    // The lambdas keep a raw pointer. That holds because the same Transform is the tween's target,
    // so the tween does not outlive it.
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->position(), 0); }, [p](Vector4 v) { p->SetPosition(Vector3(v)); },
        Vector4(endValue, 0), duration);
}

Tweener Tween::LocalMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->localPosition(), 0); }, [p](Vector4 v) { p->SetLocalPosition(Vector3(v)); },
        Vector4(endValue, 0), duration);
}

// The single-axis moves write only their axis, so they combine with tweens of the other one.
Tweener Tween::LocalMoveX(Transform& t, float endValue, float duration) {
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->localPosition().x, 0, 0, 0); },
        [p](Vector4 v) {
            // Read again on every write: a position cached at the start would undo what other
            // tweens have since done to y and z.
            Vector3 pos = p->localPosition();
            pos.x = v.x;
            p->SetLocalPosition(pos);
        },
        Vector4(endValue, 0, 0, 0), duration);
}

Tweener Tween::LocalMoveY(Transform& t, float endValue, float duration) {
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->localPosition().y, 0, 0, 0); },
        [p](Vector4 v) {
            Vector3 pos = p->localPosition();
            // The packed value sits in x whichever axis it drives; v.y is 0 here.
            pos.y = v.x;
            p->SetLocalPosition(pos);
        },
        Vector4(endValue, 0, 0, 0), duration);
}

// Each axis still starts from its own scale: from (1, 2, 1) to 3, the halfway value is (2, 2.5,
// 2).
Tweener Tween::Scale(Transform& t, float endValue, float duration) { return Scale(t, Vector3(endValue), duration); }

Tweener Tween::Scale(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->localScale(), 0); }, [p](Vector4 v) { p->SetLocalScale(Vector3(v)); },
        Vector4(endValue, 0), duration);
}

// Each angle is interpolated as a plain number: from 350 to 10, the halfway value is 180, not 0.
Tweener Tween::LocalRotate(Transform& t, Vector3 eulerTo, float duration) {
    Transform* p = &t;
    return Internal::CreateValue(
        t, [p] { return Vector4(p->localEulerAngles(), 0); }, [p](Vector4 v) { p->SetLocalEulerAngles(Vector3(v)); },
        Vector4(eulerTo, 0), duration);
}

Tweener Tween::LocalRotateAdd(Transform& t, Vector3 eulerDelta, float duration) {
    // The manager multiplies the stored start rotation by the eased part of the delta, so angles
    // are never read back and wrapped. SetRelative changes nothing here.
    return Internal::CreateRotateAdd(t, eulerDelta, duration);
}

Tweener Tween::LocalPath(Transform& t, std::span<const Vector3> waypoints, float duration, int subdivisionsPerSegment) {
    // The waypoints are copied during this call, so the span may refer to a temporary. With no
    // waypoints the object is held at its start position for the duration.
    return Internal::CreatePath(t, waypoints, duration, subdivisionsPerSegment);
}

namespace {

// Swings number vibrato times duration, rounded and clamped to 1..62: 10 over 0.5 seconds gives 5.
// With fadeOut their reach falls 5/6, 4/6, down to 1/6.
WobbleParams Shake(Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    WobbleParams p;
    p.amount = strength;
    p.vibrato = vibrato;
    p.randomness = randomness;
    p.fadeOut = fadeOut;
    return p;
}

WobbleParams Punch(Vector3 punch, int vibrato, float elasticity) {
    WobbleParams p;
    p.amount = punch;
    p.vibrato = vibrato;
    p.elasticity = elasticity;
    // Makes vibrato the total number of swings, whatever the duration. With vibrato 4 and
    // elasticity 0.5 the swings reach 1, -0.375, 0.5 and -0.125 times the punch.
    p.punch = true;
    return p;
}

}  // namespace

Tweener Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                             bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

Tweener Tween::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
    Tweener tw = Internal::CreateWobble(t, Channel::Position, duration, Shake(strength, vibrato, randomness, fadeOut));
    // Rounds the resulting position, not the offset: around 2, an offset of 0.4 shows no movement.
    if (snapping) tw.SetSnapping(true);
    return tw;
}

Tweener Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tweener Tween::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                             bool fadeOut) {
    return Internal::CreateWobble(t, Channel::Rotation, duration, Shake(strength, vibrato, randomness, fadeOut));
}

Tweener Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tweener Tween::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // Offsets are added to the start scale, not multiplied, so a strength larger than that scale
    // can turn it negative.
    return Internal::CreateWobble(t, Channel::Scale, duration, Shake(strength, vibrato, randomness, fadeOut));
}

Tweener Tween::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Internal::CreateWobble(t, Channel::Position, duration, Punch(punch, vibrato, elasticity));
}

Tweener Tween::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Internal::CreateWobble(t, Channel::Scale, duration, Punch(punch, vibrato, elasticity));
}

Tweener Tween::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Internal::CreateWobble(t, Channel::Rotation, duration, Punch(punch, vibrato, elasticity));
}

// The address is never null, which KillMatching would take as every tween. With complete, a tween
// still in its delay reads its start value first, then jumps to the end.
int Tween::Kill(const Object& target, bool complete) { return Internal::KillMatching(&target, complete); }

}  // namespace kx
