#pragma once
// Tweens: values that move from where they are to an end value over time.
//
//   Tween::LocalMove(gun.transform(), {0, 2, 0}, 0.25f).SetEase(Ease::OutBack).OnComplete([this] { Fire(); });
//
// Units: durations and delays in seconds of scaled time (unscaled with SetUpdate(true)); angles in
// degrees. Every tween is bound to a target Object and dies with it, silently.
//
// Traps:
//  - Keep the returned Tweener by value, never by reference (see Tweener.h).
//  - Start values are read when the tween starts (after its delay), so SetDelay, SetRelative and
//    the start value only matter until then; later calls to those two are ignored.
//  - A tween created during the tween update (say in an OnComplete) first advances next frame.
//  - Getters, setters and callbacks must be small: their captures are stored inline.
#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace kx {

class Object;
class Transform;

template <class T>
using TweenGetter = InlineFunction<T(), 32>;
template <class T>
using TweenSetter = InlineFunction<void(T), 32>;

class Tween {
public:
    // A path holds the start point and at most this many waypoints (more are dropped, with a warning).
    static constexpr int kMaxPathWaypoints = 8;
    // Polyline samples per path segment used to measure its length; requests are clamped to 1..16.
    static constexpr int kMaxPathSubdivisions = 16;
    // Shakes and punches have at most this many swings; a longer shake vibrates more slowly.
    static constexpr int kMaxShakeSwings = 62;

    // Any value of any Object: `getter` reads the start value, `setter` is called every frame.
    // The target only decides the tween's lifetime.
    static Tweener To(Object& target, TweenGetter<float> getter, TweenSetter<float> setter, float endValue,
                      float duration);
    static Tweener To(Object& target, TweenGetter<Vector2> getter, TweenSetter<Vector2> setter, Vector2 endValue,
                      float duration);
    static Tweener To(Object& target, TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endValue,
                      float duration);
    // Also colours (Color is Vector4).
    static Tweener To(Object& target, TweenGetter<Vector4> getter, TweenSetter<Vector4> setter, Vector4 endValue,
                      float duration);

    // Transform shortcuts, all bound to the Transform. Move is in world space, the rest local.
    static Tweener Move(Transform& t, Vector3 endValue, float duration);
    static Tweener LocalMove(Transform& t, Vector3 endValue, float duration);
    static Tweener LocalMoveX(Transform& t, float endValue, float duration);
    static Tweener LocalMoveY(Transform& t, float endValue, float duration);
    static Tweener Scale(Transform& t, float endValue, float duration);
    static Tweener Scale(Transform& t, Vector3 endValue, float duration);
    // Lerps the local Euler angles (degrees), so (0,0,0) -> (0,0,360) spins one full turn. The start
    // angles are read back from the rotation, each in [0, 360): from 350 to 0 turns back 350 degrees
    // (use LocalRotateAdd, or SetRelative with an offset, for "the short way" or extra turns).
    static Tweener LocalRotate(Transform& t, Vector3 eulerTo, float duration);
    // Turns by `eulerDelta` degrees about the object's own axes (z, then x, then y), on top of the
    // rotation it has when the tween starts. 720 about z is two full turns.
    static Tweener LocalRotateAdd(Transform& t, Vector3 eulerDelta, float duration);
    // A Catmull-Rom curve from the local position at the start through every waypoint (local
    // space, 3D). The curve is laid down as `subdivisionsPerSegment` straight pieces per segment
    // (more: smoother) and travelled at constant speed; the ease maps time to distance travelled
    // and is clamped to the ends, so Back or Elastic curves do not run past them.
    static Tweener LocalPath(Transform& t, std::span<const Vector3> waypoints, float duration,
                             int subdivisionsPerSegment = 10);
    static Tweener LocalPath(Transform& t, std::initializer_list<Vector3> waypoints, float duration,
                             int subdivisionsPerSegment = 10) {
        return LocalPath(t, std::span<const Vector3>(waypoints.begin(), waypoints.size()), duration,
                         subdivisionsPerSegment);
    }

    // Shakes: random offsets of the local value around its start, `vibrato` shakes per second, each
    // within `randomness` degrees (0..180) of the opposite of the previous direction. Only axes with
    // a non-zero strength move: a float strength moves all three, so for a flat shake pass
    // Vector3(s, s, 0) (position) or Vector3(0, 0, degrees) (rotation). With fadeOut the strength
    // falls to 0 over the duration; every shake ends exactly at its start value.
    // Rotation offsets are degrees about the object's own axes.
    static Tweener ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tweener ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tweener ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);

    // Punches: out along `punch` from the start, then swings back and forth with falling reach,
    // `vibrato` swings over the whole duration; `elasticity` (0..1) is how far each swing back goes
    // past the start, relative to the swing out. Ends exactly at the start value.
    static Tweener PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);
    static Tweener PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tweener PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);

    // Kills every tween bound to `target`; with `complete` each jumps to its end and fires
    // OnComplete. Returns how many were killed (tweens created by those callbacks are left alone).
    // Trap: the Transform shortcuts are bound to the Transform, not its GameObject.
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace kx
