// Tweens: timing, targets and lifetime, paths, shakes and punches, and that steady-state use
// never touches the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

using namespace kx;

// --- Heap counting ------------------------------------------------------------------------------
// Under AddressSanitizer its allocation hooks see every allocation (and its new/delete checks stay
// on); elsewhere a replaced operator new counts.
#if defined(__SANITIZE_ADDRESS__)
#define KX_TWEEN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested and not joined with && because a preprocessor without __has_feature
// could not parse the call on the same line.
#define KX_TWEEN_TEST_ASAN 1
#endif
#endif

namespace {
// Checks tweens from creation to completion, kill or loss of their target, along with rotations,
// paths, shakes, punches and heap use. The tests create tweens through the Tween functions, run
// frames or call the manager's update directly, and then read the target and the returned handle.
// Most expected values are worked out from the ease, the duration and the number of frames. For
// heap use, every allocation in the program passes through a hook or a replaced operator new, and
// this flag decides whether it is counted.
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationCount{0};
// Runs inside the allocator, so it must not allocate itself. Relaxed order is enough because only
// the total matters and no other data is published through these atomics.
void NoteAllocation() {
    if (countingAllocations.load(std::memory_order_relaxed)) allocationCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifdef KX_TWEEN_TEST_ASAN
// Declared here: not every compiler ships the sanitizer headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) { NoteAllocation(); }
// Frees are not counted, but the install function takes both hooks as a pair.
void OnFree(const volatile void*) {}
// The constant exists for its initialiser: it installs the hooks during static initialisation,
// before main runs the tests.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#else
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // these are the replacements themselves
#endif
// Replaces the global operator for the whole test program, so allocations made inside the engine
// and the standard library through plain new are counted too.
void* operator new(std::size_t size) {
    NoteAllocation();
    // malloc may return null for a size of zero, but operator new has to return a usable pointer,
    // so zero is raised to one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Must release with free, because the replaced operator new takes its memory from malloc. The
// sized form below does the same and ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace {

template <class F>
long AllocationsDuring(F&& f) {
    // The counter is shared, so calls cannot be nested: an inner call would clear the outer count
    // and switch counting off early.
    allocationCount = 0;
    countingAllocations = true;
    f();
    countingAllocations = false;
    return allocationCount.load();
}

// --- Fixtures -----------------------------------------------------------------------------------

constexpr float kDt = 1.0f / 60.0f;

// Derives from Object so that it can be a tween's target, which ties the life of the tween to the
// life of the value.
struct Values : Object {
    float f = 0;
    Vector2 v2{0};
    Color color{0};
};

TweenGetter<float> GetF(Values& v) {
    // Captures by reference, so the getter is valid only while the Values object lives. The setter
    // below has the same limit.
    return [&v] { return v.f; };
}
TweenSetter<float> SetF(Values& v) {
    return [&v](float x) { v.f = x; };
}

class Tweens : public EngineTest {
protected:
    static Transform& NewTransform(const char* name = "t") { return GameObject::Create(name)->transform(); }
};

// Same rotation (q and -q included).
void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    // Unit quaternions for the same rotation have a dot product of 1 or -1. Normalising first
    // keeps a small drift in length from looking like a difference in angle.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, tolerance)
        << "actual " << actual.w << " " << actual.x << " " << actual.y << " " << actual.z;
}

Quaternion AboutZ(float degrees) { return EulerToQuaternion({0, 0, degrees}); }

// --- Timing -------------------------------------------------------------------------------------

TEST_F(Tweens, ReachesTheEndOnTimeAndCompletesOnceAfterTheFinalValue) {
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 0, 0});
    int completed = 0;
    Vector3 atCompletion(0);
    // The callback stores the position it sees, which later proves that the final value was
    // written before the callback ran.
    Tweener tw = Tween::LocalMove(t, {3, 4, 0}, 0.5f).OnComplete([&] {
        ++completed;
        atCompletion = t.localPosition();
    });

    Frames(15);  // half the time; the default OutQuad is three quarters of the way
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is 1 + 2 * 0.75 = 2.5 and y is 4 *
    // 0.75 = 3.
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(), 0.25f, 1e-5f);
    // Frame 29 of 30: one frame short of the end, the tween must still be alive and not yet at its
    // target.
    Frames(14);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NE(t.localPosition(), Vector3(3, 4, 0));
    Frames(1);
    // Compared exactly: the last update writes the end value itself and not an interpolation that
    // only comes close.
    EXPECT_EQ(t.localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(atCompletion, Vector3(3, 4, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    // More frames after the end must not call the callback a second time.
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, CompletesOnTheFrameItsDelayPlusDurationIsReached) {
    // Float frame times rarely add up to round numbers (50 x 0.02f falls short of 1).
    for (float dt : {1.0f / 60.0f, 0.02f, 1.0f / 30.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        Engine::Reset();
        Values v;
        Tweener tw = Tween::To(v, GetF(v), SetF(v), 1.0f, 1.0f).SetDelay(0.5f);
        // Gives 90, 75, 45 and 15 frames for the four steps. Rounding is needed because the
        // division can fall just below the whole number, and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround(1.5f / dt));
        Frames(frames - 1, dt);
        // Still alive one frame early, so the check after the next frame pins the end to exactly
        // one frame.
        EXPECT_TRUE(tw.IsActive());
        Frames(1, dt);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(v.f, 1.0f);
    }
}

TEST_F(Tweens, GenericValuesOfEveryKind) {
    Values v;
    v.f = 2;
    v.v2 = {0, 10};
    v.color = {1, 0, 0, 1};
    Tween::To(v, GetF(v), SetF(v), 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To(
        v, [&v] { return v.v2; }, [&v](Vector2 x) { v.v2 = x; }, Vector2(4, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To(
        v, [&v] { return v.color; }, [&v](Color c) { v.color = c; }, Color(0, 0, 1, 0), 1.0f)
        .SetEase(Ease::Linear);
    Frames(30);
    // At half of a linear second each value is midway: 2 to 10 gives 6, (0, 10) to (4, 0) gives
    // (2, 5), and the red, blue and alpha that change by 1 are at 0.5.
    EXPECT_NEAR(v.f, 6.0f, 1e-4f);
    EXPECT_NEAR(v.v2.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v.v2.y, 5.0f, 1e-4f);
    EXPECT_NEAR(v.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(v.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(v.color.a, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(v.f, 10.0f);
    EXPECT_EQ(v.v2, Vector2(4, 0));
    EXPECT_EQ(v.color, Color(0, 0, 1, 0));
}

TEST_F(Tweens, TheStartValueIsReadWhenTheDelayEnds) {
    Values v;
    Tweener tw = Tween::To(v, GetF(v), SetF(v), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(v.f, 0.0f);
    EXPECT_TRUE(tw.IsActive());
    // Elapsed time leaves out the delay, so it stays 0 until the delay has ended.
    EXPECT_EQ(tw.Elapsed(), 0.0f);
    v.f = 4;  // changed during the delay: the tween goes from here
    Frames(15);
    // The 30 frames so far are exactly the delay. The start value is read now, so the value is
    // still about 4.
    EXPECT_NEAR(v.f, 4.0f, 1e-3f);
    Frames(30);
    // Halfway from 4 to 10 is 7; a start value read at creation would have given 5.
    EXPECT_NEAR(v.f, 7.0f, 1e-3f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(v.f, 10.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweens, ZeroDurationJumpsOnTheFirstUpdate) {
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 2, 3});
    int completed = 0;
    Tween::LocalMoveX(t, 5, 0).SetRelative().OnComplete([&] { ++completed; });
    EXPECT_EQ(t.localPosition().x, 1.0f);  // nothing moves before the tween update
    Frames(1);
    // The relative end is 1 + 5 = 6, and only x is written, so y and z keep their values.
    EXPECT_EQ(t.localPosition(), Vector3(6, 2, 3));
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, SnappingWritesWholeNumbers) {
    Values v;
    Tween::To(v, GetF(v), SetF(v), 10.0f, 1.0f).SetEase(Ease::InOutSine).SetSnapping();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Checked on each frame, because the end value is whole anyway and would not show whether
        // the values in between were rounded.
        ASSERT_EQ(v.f, std::round(v.f)) << "frame " << i;
    }
    EXPECT_EQ(v.f, 10.0f);
}

TEST_F(Tweens, RealTimeTweensIgnoreTheTimeScale) {
    Values real, scaled;
    // SetUpdate(true) puts this tween on unscaled time. Zero scale therefore lets it finish in 30
    // frames while the other does not move at all.
    Tween::To(real, GetF(real), SetF(real), 1.0f, 0.5f).SetUpdate(true);
    Tween::To(scaled, GetF(scaled), SetF(scaled), 1.0f, 1.0f).SetEase(Ease::Linear);
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(real.f, 1.0f);
    EXPECT_EQ(scaled.f, 0.0f);
    Time::timeScale = 0.5f;
    Frames(60);
    // Sixty frames at half scale are 0.5 s of the one-second linear tween. The frames at zero
    // scale added nothing.
    EXPECT_NEAR(scaled.f, 0.5f, 1e-4f);
}

TEST_F(Tweens, APausedTweenHoldsItsValueAndTime) {
    Values v;
    Tweener tw = Tween::To(v, GetF(v), SetF(v), 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    tw.Pause();
    Frames(60);
    EXPECT_NEAR(v.f, 0.5f, 1e-4f);
    // A paused tween is still active, meaning it can be resumed or killed; IsPlaying is what tells
    // the two states apart.
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Frames(15);
    // 15 frames before the pause and 15 after it make up the half second, so the 60 paused frames
    // count for nothing.
    EXPECT_EQ(v.f, 1.0f);
    EXPECT_FALSE(tw.IsActive());
}

// --- Killing and lifetime -------------------------------------------------------------------------

TEST_F(Tweens, KillingByTargetStopsOnlyThatTargetWithoutCompleting) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    int completed = 0;
    Tween::LocalMove(a, {1, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Scale(a, 2.0f, 1).OnComplete([&] { ++completed; });
    Tween::LocalRotate(a, {0, 0, 90}, 1).SetDelay(1);
    Tween::LocalMove(b, {1, 0, 0}, 0.5f);
    Frames(5);
    const Vector3 frozen = a.localPosition();

    // The three include the rotation that is still waiting for its delay. The second kill further
    // down finds nothing and returns 0.
    EXPECT_EQ(Tween::Kill(a), 3);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    // Long enough for the killed tweens to have finished, so a surviving one would have moved a or
    // raised the count.
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(a.localPosition(), frozen);
    EXPECT_EQ(b.localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(Tween::Kill(a), 0);
}

TEST_F(Tweens, KillingWithCompletionJumpsToTheEndEvenBeforeTheStart) {
    Transform& t = NewTransform();
    int completed = 0;
    Tween::LocalMove(t, {5, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Scale(t, 3.0f, 1).SetDelay(2).OnComplete([&] { ++completed; });
    Frames(3);
    // After three frames the scale tween is still in its two-second delay, yet completing it
    // writes its end value and calls its callback.
    EXPECT_EQ(Tween::Kill(t, true), 2);
    EXPECT_EQ(t.localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(t.localScale(), Vector3(3));
    EXPECT_EQ(completed, 2);

    // A relative tween still waiting for its delay takes its start value at the kill.
    Tweener rise = Tween::LocalMoveY(t, 2, 1).SetRelative().SetDelay(5).OnComplete([&] { ++completed; });
    // Moves the object after the tween was created. The kill reads y = 1 as the start and adds 2,
    // giving 3; a start read at creation would give 2.
    t.SetLocalPosition({5, 1, 0});
    rise.Kill(true);
    EXPECT_EQ(t.localPosition(), Vector3(5, 3, 0));
    EXPECT_EQ(completed, 3);
    rise.Kill(true);  // dead: nothing happens
    EXPECT_EQ(completed, 3);

    Tween::LocalMoveX(t, 0, 1);
    Tween::LocalMoveX(NewTransform(), 0, 1);
    // Counts the tweens it ended, on any target. The two here belong to different transforms.
    EXPECT_EQ(TweenManager::KillAll(), 2);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, ADestroyedTargetTakesItsTweensWithIt) {
    GameObject* go = GameObject::Create("doomed");
    int completed = 0;
    Tween::LocalMove(go->transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++completed; });
    // The three tweens share one target and end at different times, so the target's record of its
    // tweens has to survive one of them leaving before the others.
    Tween::LocalMove(go->transform(), {2, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Scale(go->transform(), 2.0f, 1);
    Frames(10);  // the first has completed: the object's count must have followed
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
    DestroyImmediate(go);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    // Any tween left behind would write to a destroyed transform or raise the count during these
    // frames.
    Frames(60);
    EXPECT_EQ(completed, 1);

    // Deferred: dies at the end of the frame.
    GameObject* later = GameObject::Create("later");
    Tween::LocalMove(later->transform(), {1, 0, 0}, 1);
    Destroy(later);
    Frames(1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);

    // Any Object can be the target.
    {
        // The getter and setter refer to this local. When the block ends, its tween has to go with
        // it, or the later frames would read a dead object.
        Values v;
        Tween::To(v, GetF(v), SetF(v), 1.0f, 1);
        Frames(2);
    }
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    Frames(5);
}

TEST_F(Tweens, CallbacksMayCreateAndKillTweensInTheMiddleOfAnUpdate) {
    Transform& t = NewTransform("t");
    GameObject* other = GameObject::Create("other");
    Tweener later, spawned;
    int laterCompleted = 0, killedInCallback = -1;
    std::vector<Tweener> crowd;
    crowd.reserve(200);

    Tween::LocalMoveX(t, 1, 0.1f).OnComplete([&] {
        // Returns 1: the tween whose callback is running has completed and is not counted, so only
        // the scale tween is killed.
        killedInCallback = Tween::Kill(t);  // `later`, which would complete this same frame
        spawned = Tween::LocalMoveY(t, 1, 0.1f).SetEase(Ease::Linear);
        DestroyImmediate(other);  // its tween is further down the list
        // 200 new tweens make the pool grow while the manager is still walking it, so the update
        // cannot depend on slots staying at one address.
        for (int i = 0; i < 200; ++i) crowd.push_back(Tween::LocalMoveX(t, 1, 1));  // the pool grows
    });
    later = Tween::Scale(t, 2.0f, 0.1f).OnComplete([&] { ++laterCompleted; });
    Tween::LocalMove(other->transform(), {1, 1, 1}, 0.1f);

    // 0.1 s is six frames, so the first tween completes in the last one and its callback runs in
    // the middle of that update.
    Frames(6);
    EXPECT_EQ(killedInCallback, 1);
    EXPECT_EQ(laterCompleted, 0);
    EXPECT_FALSE(later.IsActive());
    // The tween killed by the callback was due to end in this very frame; its final value must not
    // have been written.
    EXPECT_NE(t.localScale(), Vector3(2));
    // Created during the update: starts advancing next frame.
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(spawned.Elapsed(), 0.0f);
    EXPECT_EQ(crowd.front().Elapsed(), 0.0f);
    Frames(1);
    EXPECT_NEAR(spawned.Elapsed(), kDt, 1e-6f);
    EXPECT_NEAR(crowd.back().Elapsed(), kDt, 1e-6f);
    // The 200 from the loop and the one in spawned. The original three have completed, been killed
    // or lost their target.
    EXPECT_EQ(TweenManager::ActiveCount(), 201);
}

TEST_F(Tweens, ASetterMayDestroyItsOwnTargetAndStartAnotherTween) {
    GameObject* go = GameObject::Create("self");
    Transform& other = NewTransform("other");
    Transform* tp = &go->transform();
    Transform* op = &other;
    int reached = 0, completed = 0;
    int* reachedPtr = &reached;
    Tween::To(
        *tp, [tp] { return tp->localPosition().x; },
        // The setter's own captures must survive what it does: its slot may not be reused under it.
        [reachedPtr, tp, op](float x) {
            // Until halfway the setter just moves its object. The first value above 0.5 takes the
            // path below, where the object is destroyed.
            if (x <= 0.5f) return tp->SetLocalPosition({x, 0, 0});
            // Ends the tween whose setter is running. From here tp points to a destroyed
            // transform, so the remaining lines use only op and reachedPtr.
            DestroyImmediate(&tp->gameObject());
            Tween::LocalMoveX(*op, 1, 1);
            *reachedPtr = 1;
        },
        1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    // The setter destroys its target around frame 16 of 30. Running to 40 passes the planned end,
    // so a wrongly surviving tween would call OnComplete.
    Frames(40);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(completed, 0);
    // The one left is the tween started on the other object, which runs for a second and so is
    // still active.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    EXPECT_GT(other.localPosition().x, 0.0f);
}

TEST_F(Tweens, StaleHandlesStayDeadWhenTheirSlotIsReused) {
    Transform& t = NewTransform();
    Tweener first = Tween::LocalMoveX(t, 1, 1);
    first.Kill();
    Tweener second = Tween::LocalMoveY(t, 1, 1);  // takes the freed slot
    EXPECT_FALSE(first.IsActive());
    // The handle still names the slot that second now uses, so these calls must see that it is out
    // of date and change nothing. A delay or pause that got through would show in IsPlaying.
    first.SetDelay(5).Pause();
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(Tweener().IsActive());
    // A reset also ends live tweens, so handles kept across it become inactive like killed ones.
    Engine::Reset();
    EXPECT_FALSE(second.IsActive());
}

// --- Rotation -----------------------------------------------------------------------------------

TEST_F(Tweens, RotateAddTurnsAboutTheObjectsOwnAxesOnTopOfItsStart) {
    Transform& t = NewTransform();
    t.SetLocalEulerAngles({0, 0, 30});
    Tween::LocalRotateAdd(t, {0, 0, 90}, 0.5f);
    Transform& tilted = NewTransform();
    tilted.SetLocalEulerAngles({0, 0, 90});
    const Quaternion start = tilted.localRotation();
    // The added turn is multiplied on the right of the start rotation, which makes it a turn about
    // the object's own axes. The left would make it a turn about the parent's.
    Tween::LocalRotateAdd(tilted, {90, 0, 0}, 0.5f);
    Frames(30);
    ExpectSameRotation(t.localRotation(), AboutZ(120));
    const Quaternion aboutX = EulerToQuaternion({90, 0, 0});
    ExpectSameRotation(tilted.localRotation(), start * aboutX);
    // Separates the two orders: with two right angles about z and x, the products in opposite
    // order have a dot product of 0.5, far from the 1 of equal rotations.
    EXPECT_LT(std::abs(glm::dot(tilted.localRotation(), aboutX * start)), 0.9f);  // not about the parent's x
}

TEST_F(Tweens, RotationsSpinWholeTurns) {
    Transform& add = NewTransform("add");
    Transform& euler = NewTransform("euler");
    Tween::LocalRotateAdd(add, {0, 0, 720}, 1).SetEase(Ease::Linear);
    Tween::LocalRotate(euler, {0, 0, 360}, 1).SetEase(Ease::Linear);
    struct Check {
        int frames;  // from the start
        float addDegrees, eulerDegrees;
    };
    // The checks along the way matter, because whole turns end where they began. At frame 15 of 60
    // a quarter is done: 720 / 4 = 180 and 360 / 4 = 90 degrees.
    const Check checks[] = {{15, 180, 90}, {30, 360, 180}, {45, 540, 270}, {60, 720, 360}};
    int done = 0;
    for (const Check& c : checks) {
        // The table counts frames from the start, so only the difference from the previous check
        // is run.
        Frames(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        ExpectSameRotation(add.localRotation(), AboutZ(c.addDegrees), 1e-4f);
        ExpectSameRotation(euler.localRotation(), AboutZ(c.eulerDegrees), 1e-4f);
    }
}

// --- Paths --------------------------------------------------------------------------------------

TEST_F(Tweens, APathRunsThroughItsWaypointsAtConstantSpeed) {
    Transform& t = NewTransform();
    t.SetLocalPosition({0, 0, 0});
    // Segments of very different lengths (1, 3.7, 3.2, 0.7), out of the z = 0 plane.
    const Vector3 points[] = {{1, 0, 0}, {4, 2, 1}, {5, 5, 1.5f}, {5.5f, 5.5f, 1.5f}};
    Tween::LocalPath(t, points, 2.0f, 16).SetEase(Ease::Linear);
    // Starts with the position before the first frame, so the 120 frames give 120 distances, the
    // first of them included.
    std::vector<Vector3> trail{t.localPosition()};
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        trail.push_back(t.localPosition());
    }
    // The end is exact although the points between come from the curve, which is sampled to keep
    // the speed even.
    EXPECT_EQ(trail.back(), points[3]);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);

    std::vector<float> steps;
    for (size_t i = 1; i < trail.size(); ++i) steps.push_back(glm::length(trail[i] - trail[i - 1]));
    float mean = 0;
    for (float s : steps) mean += s / static_cast<float>(steps.size());
    // With a linear ease each frame must cover the same distance. The 3 percent of slack allows
    // for chords being a little shorter than the curve and for sampling the length.
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], mean, 0.03f * mean) << "frame " << i;

    for (const Vector3& p : points) {
        float nearest = 1e9f;
        for (const Vector3& q : trail) nearest = std::min(nearest, glm::length(q - p));
        // Samples are one mean step apart, so if the curve passes through a waypoint, the nearest
        // sample is at most about half a step away.
        EXPECT_LE(nearest, 0.5f * mean + 1e-4f) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(Tweens, ARelativePathStartsFromWhereTheObjectIsWhenItStarts) {
    Transform& t = NewTransform();
    Tween::LocalPath(t, {{0, 1, 0}, {1, 1, 0}}, 0.5f).SetRelative().SetDelay(0.1f);
    t.SetLocalPosition({10, 0, 5});
    Frames(36);
    // 36 frames are 0.1 s of delay plus 0.5 s. The waypoints are offsets from the place held when
    // the delay ends, so the last one gives (10 + 1, 0 + 1, 5 + 0).
    EXPECT_EQ(t.localPosition(), Vector3(11, 1, 5));
}

// --- Shakes and punches -------------------------------------------------------------------------

TEST_F(Tweens, ShakesAndPunchesEndExactlyWhereTheyStarted) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because none of the lambdas in the table captures
        // anything.
        Tweener (*make)(Transform&);
    };
    const Case cases[] = {
        {"ShakePosition", [](Transform& t) { return Tween::ShakePosition(t, 0.5f, 1.0f); }},
        {"ShakePosition snapped flat",
         [](Transform& t) { return Tween::ShakePosition(t, 0.5f, Vector3(3, 2, 0), 20, 180, true, false); }},
        {"ShakeRotation", [](Transform& t) { return Tween::ShakeRotation(t, 0.5f, 30.0f); }},
        {"ShakeScale", [](Transform& t) { return Tween::ShakeScale(t, 0.5f, 0.5f).SetEase(Ease::OutQuad); }},
        {"PunchPosition",
         [](Transform& t) {
             return Tween::PunchPosition(t, {0, 1, 0}, 0.5f);
         }},
        {"PunchScale",
         [](Transform& t) {
             return Tween::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 5, 0.3f);
         }},
        {"PunchRotation",
         [](Transform& t) {
             return Tween::PunchRotation(t, {0, 0, 45}, 0.5f, 3, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform(c.name);
        // 1.25 is not a whole number, so the snapped shake has to restore the stored start value
        // and not a rounded one.
        t.SetLocalPosition({1.25f, 2, 3});
        t.SetLocalEulerAngles({10, 20, 30});
        t.SetLocalScale({2, 2, 2});
        const Vector3 pos = t.localPosition(), scale = t.localScale();
        const Quaternion rot = t.localRotation();
        Tweener tw = c.make(t);
        float moved = 0;
        // Half a second is 30 frames; one more makes sure that a finished tween no longer writes.
        for (int i = 0; i < 31; ++i) {
            Frames(1);
            // Takes the largest change in position, scale or rotation, so the same loop serves
            // every kind of shake and punch in the table.
            moved = std::max({moved, glm::length(t.localPosition() - pos), glm::length(t.localScale() - scale),
                              1.0f - std::abs(glm::dot(t.localRotation(), rot))});
        }
        EXPECT_FALSE(tw.IsActive());
        // Without this, a tween that did nothing would pass the checks that everything ended where
        // it started.
        EXPECT_GT(moved, 1e-3f);
        EXPECT_EQ(t.localPosition(), pos);
        EXPECT_EQ(t.localScale(), scale);
        ExpectSameRotation(t.localRotation(), rot, 1e-6f);
    }
}

// Read at the shake's own key times: with vibrato 10 over one second there are 10 shakes,
// 1/11 s apart.
std::vector<Vector3> ShakeOffsets(Transform& t, float randomness, bool fadeOut) {
    Tween::ShakePosition(t, 1.0f, Vector3(1, 1, 0), 10, randomness, false, fadeOut);
    std::vector<Vector3> offsets;
    for (int k = 0; k < 10; ++k) {
        // Steps the manager directly by one key interval, for both scaled and unscaled time, so
        // each reading falls on a key and not between two.
        TweenManager::Update(1.0f / 11.0f, 1.0f / 11.0f);
        // The transforms passed in start at the origin, so the position is the offset itself.
        offsets.push_back(t.localPosition());
    }
    return offsets;
}

TEST_F(Tweens, EachShakeSwingsBackWithinTheRandomness) {
    const struct {
        float randomness;
        bool fadeOut;
    } cases[] = {{0, false}, {45, true}, {150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.randomness);
        Transform& t = NewTransform();
        const std::vector<Vector3> offsets = ShakeOffsets(t, c.randomness, c.fadeOut);
        for (size_t k = 0; k < offsets.size(); ++k) {
            const Vector3 o = offsets[k];
            EXPECT_EQ(o.z, 0.0f);  // no strength on z
            // With fading, each key loses another eleventh of the reach: 10/11 at the first key,
            // 1/11 at the tenth. Without it the length stays 1, even though x and y both have
            // strength 1.
            const float reach = c.fadeOut ? 1.0f - static_cast<float>(k + 1) / 11.0f : 1.0f;
            EXPECT_NEAR(glm::length(o), reach, 1e-3f) << k;
            // The first shake has no previous one to swing back from, so its direction is left
            // unchecked.
            if (k == 0) continue;
            const Vector3 back = -glm::normalize(offsets[k - 1]);
            // Rounding can push the dot product of two unit vectors slightly past 1, where acos
            // gives NaN; the clamp prevents that.
            const float angle = std::acos(std::clamp(glm::dot(glm::normalize(o), back), -1.0f, 1.0f)) * Rad2Deg;
            EXPECT_LE(angle, c.randomness + 0.5f) << k;
        }
        // ShakeOffsets stops one key before the end, so its tween is still active. The reset
        // removes it before the next case.
        Engine::Reset();
    }
}

TEST_F(Tweens, ShakesRepeatAfterAResetAndLeaveTheGameRandomAlone) {
    Random::InitState(7);
    const float expected = Random::value();
    Random::InitState(7);
    const std::vector<Vector3> first = ShakeOffsets(NewTransform(), 90, true);
    // The value matches the first draw after the same seed, so the shake took nothing from the
    // game's generator.
    EXPECT_EQ(Random::value(), expected);
    Engine::Reset();
    // Compared exactly: the reset puts the shakes' own random sequence back to its start, and so
    // the same call gives the same offsets.
    EXPECT_EQ(ShakeOffsets(NewTransform(), 90, true), first);
}

TEST_F(Tweens, APunchSwingsAlongItsVectorAndBackByTheElasticity) {
    // Four swings over one second, keys 1/5 s apart: out to the punch, back by the elasticity
    // with 3/4 of the reach, out with 1/2, back with 1/4, home.
    const struct {
        float elasticity;
        float firstSwingBack;
    } cases[] = {{1, -1.5f}, {0.5f, -0.75f}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elasticity);
        Transform& t = NewTransform();
        Tween::PunchPosition(t, {0, 2, 0}, 1.0f, 4, c.elasticity);
        float lowest = 0, highest = 0;
        for (int i = 1; i <= 60; ++i) {
            Frames(1);
            const Vector3 p = t.localPosition();
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            // Keys are 1/5 s apart, which is 12 frames. Frame 36 is the second swing out, 2 * 1/2
            // = 1, and does not depend on the elasticity.
            if (i == 12) {
                EXPECT_NEAR(p.y, 2.0f, 1e-4f);
            } else if (i == 24) {
                EXPECT_NEAR(p.y, c.firstSwingBack, 1e-4f);
            } else if (i == 36) {
                EXPECT_NEAR(p.y, 1.0f, 1e-4f);
            }
        }
        // The extremes over all frames equal the values at the keys, so the motion does not
        // overshoot between them.
        EXPECT_NEAR(highest, 2.0f, 1e-4f);
        EXPECT_NEAR(lowest, c.firstSwingBack, 1e-4f);
        EXPECT_EQ(t.localPosition(), Vector3(0));
    }
}

// --- Heap ---------------------------------------------------------------------------------------

TEST_F(Tweens, ThreeHundredTweensRunAndAreRemadeWithoutTouchingTheHeap) {
    std::vector<Transform*> targets;
    // The objects are created before any counting, since making them uses the heap and only the
    // tweens are under test.
    for (int i = 0; i < 300; ++i) targets.push_back(&NewTransform());
    int completions = 0;
    static const Vector3 waypoints[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    auto makeAll = [&] {
        for (int i = 0; i < 300; ++i) {
            Transform& t = *targets[static_cast<size_t>(i)];
            // Gives 50 tweens of each of six kinds. Only the first kind has a completion callback,
            // which explains the total checked at the end.
            switch (i % 6) {
                case 0:
                    Tween::LocalMove(t, {1, 2, 3}, 10).SetEase(Ease::OutElastic).OnComplete([&] { ++completions; });
                    break;
                case 1:
                    Tween::To(
                        t, [&t] { return t.localScale().x; }, [&t](float s) { t.SetLocalScale(Vector3(s)); }, 2.0f, 10);
                    break;
                case 2:
                    Tween::ShakePosition(t, 10, 1.0f);
                    break;
                case 3:
                    Tween::LocalPath(t, waypoints, 10);
                    break;
                case 4:
                    // The delay is 3 frames, within the 5 warm-up updates, so these tweens too
                    // have read their start value before the count begins.
                    Tween::LocalRotateAdd(t, {0, 0, 360}, 10).SetDelay(0.05f);
                    break;
                default:
                    Tween::PunchScale(t, {0.2f, 0.2f, 0}, 10);
                    break;
            }
        }
    };
    // The first round is not counted: it lets the manager obtain whatever memory it keeps for this
    // many tweens.
    makeAll();
    for (int i = 0; i < 5; ++i) TweenManager::Update(kDt, kDt);  // every tween has started

    EXPECT_EQ(AllocationsDuring([] {
                  for (int i = 0; i < 60; ++i) TweenManager::Update(kDt, kDt);
              }),
              0);
    // About 65 frames have passed of the ten seconds each tween lasts, so none has finished and
    // the counted updates covered all 300.
    EXPECT_EQ(TweenManager::ActiveCount(), 300);
    EXPECT_EQ(AllocationsDuring([&] {
                  // Completes every tween and makes 300 new ones, which must fit into the memory
                  // that the first round left behind. The updates after it also cover the start of
                  // each tween.
                  TweenManager::KillAll(true);
                  makeAll();
                  for (int i = 0; i < 5; ++i) TweenManager::Update(kDt, kDt);
              }),
              0);
    // All 50 come from KillAll(true); the remade tweens are only five updates old.
    EXPECT_EQ(completions, 50);
    EXPECT_EQ(TweenManager::ActiveCount(), 300);
}

}  // namespace
