#pragma once
// Waiting routines: C++20 coroutines owned by a component.
//
//   Routine Door::Open() {
//       co_await WaitForSeconds(0.5f);   // scaled time
//       ...
//   }
//   StartRoutine(Open());
//
// A routine runs at once up to its first wait, then resumes once per frame (after Update) when its
// wait is over, never in the frame it began waiting. Stopping a routine destroys its frame, so
// locals are released; a routine that stops itself (say by deactivating its own object) runs on to
// its next wait and ends there. Frames come from a pool: starting routines in steady state does not
// touch the heap.
#include <coroutine>
#include <cstdint>
#include <memory>

#include "engine/tween/InlineFunction.h"

namespace kx {

class AsyncOperation;
class Component;

using Predicate = InlineFunction<bool(), 32>;

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: empty handle
    explicit operator bool() const { return generation != 0; }
    // True while the routine has not ended or been stopped.
    bool IsRunning() const;
};

struct RoutineWait {
    enum class Kind : std::uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, While, Operation, Routine };
    Kind kind = Kind::None;
    double until = 0;        // Seconds / SecondsRealtime: clock value to reach
    std::int64_t frame = 0;  // the frame in which the wait began
    Predicate predicate;
    std::shared_ptr<AsyncOperation> operation;
    RoutineHandle routine;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled time (Time::time); slowed or stopped by Time::timeScale.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Waits `seconds` of real time, whatever the time scale.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Waits until the next frame.
detail::WaitAwaiter NextFrame();
// Checks once per frame, from the next frame on.
detail::WaitAwaiter WaitUntil(Predicate predicate);
detail::WaitAwaiter WaitWhile(Predicate predicate);
// Waits until a scene load is done.
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);
// Waits until another routine has ended or been stopped.
detail::WaitAwaiter WaitFor(RoutineHandle routine);

class RoutineScheduler {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& owner);
    // Resumes every routine whose wait is over; the engine calls it once per frame.
    static void ResumeDue();
    static int RunningCount();
    static void Clear();
    static bool IsRunning(RoutineHandle handle);
    // Tops the pool up to `count` free frames the size of `routine`'s, so that many of its kind can
    // run at once later without touching the heap; calling it again at every set-up adds nothing. `routine` itself
    // never runs; call it at set-up (a pooled object's Awake) with the object's own coroutine: Reserve(Motion(), 1).
    static void ReserveFrames(Routine routine, int count);

private:
    static void Free(std::uint32_t index);
    static void ResumeEntry(std::uint32_t index);
};

}  // namespace kx
