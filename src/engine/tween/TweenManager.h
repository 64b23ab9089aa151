#pragma once
// The store and clock of every tween. The engine calls Update once per frame (after routines,
// before LateUpdate) and Clear on reset; game code creates tweens through kx::Tween (Tween.h).
//
// Storage is pooled: records live in fixed chunks that never move, freed slots are reused and
// handles carry a generation, so a stale Tweener simply reads as inactive. Once the pool has grown
// to the peak number of tweens, creating, updating and killing tweens do not touch the heap.
// Main thread only.
#include <cstdint>

namespace kx {

class Object;

class TweenManager {
public:
    // Advances every tween by one frame: `scaledDelta` for normal tweens, `unscaledDelta` for
    // those with SetUpdate(true). Tweens created while this runs (say from an OnComplete) start
    // advancing next frame. Nested calls (from a callback) are ignored.
    static void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween bound to `target` without completing it. Called by ~Object.
    static void KillTarget(const Object* target);
    // Kills every tween; with `complete` each jumps to its end and fires OnComplete. Returns how many.
    static int KillAll(bool complete = false);
    // Drops every tween silently (engine reset). Also reseeds the shake generator, so runs repeat.
    static void Clear();

    // Tweens that are alive: waiting for their delay, paused or running.
    static int ActiveCount();

    struct Internal;  // the library's own plumbing (TweenInternal.h)

private:
    friend class Tween;
    friend class Tweener;
    // Keep Object's count of bound tweens, which decides whether ~Object has to call KillTarget.
    static void Bind(Object& target);
    static void Unbind(Object& target);
};

}  // namespace kx
