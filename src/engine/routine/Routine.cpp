#include "engine/routine/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace kx {
namespace {

// Coroutine frames are recycled by size class so routines started in steady state (movers placed
// on every floor) never reach the heap. Main thread only. Under AddressSanitizer frames go straight
// to the heap so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> freeLists{};
std::size_t lastFrameSize = 0;  // of the frame made last, for ReserveFrames

struct Entry {
    Routine::Handle handle{};
    Component* owner = nullptr;
    std::uint32_t generation = 0;  // 0 while the slot is free
    bool running = false;
    bool killed = false;
    // The routine's wait as it last suspended, so that the per-frame check of a clock wait does
    // not reach into the routine's frame.
    RoutineWait::Kind waitKind = RoutineWait::Kind::None;
    std::int64_t waitFrame = 0;
    double waitUntil = 0;
};

// Sized for a busy scene, so the lists do not grow the first time many routines run at once.
struct State {
    State() {
        entries.reserve(512);
        freeSlots.reserve(512);
    }
    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t nextGeneration = 1;
    int count = 0;
};

State& S() {
    static State s;
    return s;
}

bool Valid(RoutineHandle h) {
    auto& e = S().entries;
    return h.generation != 0 && h.index < e.size() && e[h.index].generation == h.generation;
}

}  // namespace

void RoutineScheduler::Free(std::uint32_t index) {
    State& s = S();
    Entry& e = s.entries[index];
    Routine::Handle h = e.handle;
    Component* owner = e.owner;
    e = Entry{};
    s.freeSlots.push_back(index);
    --s.count;
    if (owner) --owner->routineCount_;
    h.destroy();
}

void RoutineScheduler::ResumeEntry(std::uint32_t index) {
    State& s = S();
    s.entries[index].running = true;
    Routine::Handle h = s.entries[index].handle;
    h.resume();
    Entry& e = s.entries[index];  // the list may have grown while it ran
    e.running = false;
    if (e.killed || h.done()) {
        Free(index);
        return;
    }
    const RoutineWait& w = h.promise().wait;
    e.waitKind = w.kind;
    e.waitFrame = w.frame;
    e.waitUntil = w.until;
}

namespace {

// Whether a waiting routine may go on. Frame and clock waits are decided from the entry; only a
// wait on a predicate, an operation or another routine looks into the routine's frame.
bool Due(const Entry& e) {
    if (Time::frameCount() <= e.waitFrame) return false;
    switch (e.waitKind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return Time::timeAsDouble() >= e.waitUntil;
        case RoutineWait::Kind::SecondsRealtime:
            return Time::realtimeSinceStartup() >= e.waitUntil;
        default:
            break;
    }
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::Until:
            return w.predicate();
        case RoutineWait::Kind::While:
            return !w.predicate();
        case RoutineWait::Kind::Operation:
            return !w.operation || w.operation->isDone();
        case RoutineWait::Kind::Routine:
            return !Valid(w.routine);
        default:
            return true;  // frame and clock waits were decided above
    }
}

detail::WaitAwaiter Make(RoutineWait::Kind kind) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    return a;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    lastFrameSize = size;
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (kPoolFrames && cls < kClasses && freeLists[cls]) {
        FreeNode* n = freeLists[cls];
        freeLists[cls] = n->next;
        return n;
    }
    return ::operator new(kPoolFrames&& cls < kClasses ? cls * kGranule : size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (kPoolFrames && cls < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = freeLists[cls];
        freeLists[cls] = n;
        return;
    }
    ::operator delete(p);
}

void RoutineScheduler::ReserveFrames(Routine routine, int count) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    const std::size_t size = lastFrameSize;  // its frame was the last one made
    h.destroy();                             // and is the first of the pool
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (!kPoolFrames || cls >= kClasses) return;
    // Only the shortfall: a set-up made run after run must not grow the pool each time.
    int have = 0;
    for (const FreeNode* n = freeLists[cls]; n != nullptr && have < count; n = n->next) ++have;
    // Whole size-class blocks, as the pool hands them out to any frame of the class.
    for (; have < count; ++have) Routine::promise_type::operator delete(::operator new(cls* kGranule), size);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Logger::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Logger::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    wait.frame = Time::frameCount();
    if (wait.kind == RoutineWait::Kind::Seconds) wait.until += Time::timeAsDouble();
    if (wait.kind == RoutineWait::Kind::SecondsRealtime) wait.until += Time::realtimeSinceStartup();
    h.promise().wait = std::move(wait);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    auto a = Make(RoutineWait::Kind::Seconds);
    a.wait.until = seconds;
    return a;
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    auto a = Make(RoutineWait::Kind::SecondsRealtime);
    a.wait.until = seconds;
    return a;
}

detail::WaitAwaiter NextFrame() { return Make(RoutineWait::Kind::NextFrame); }

detail::WaitAwaiter WaitUntil(Predicate predicate) {
    auto a = Make(RoutineWait::Kind::Until);
    a.wait.predicate = std::move(predicate);
    return a;
}

detail::WaitAwaiter WaitWhile(Predicate predicate) {
    auto a = Make(RoutineWait::Kind::While);
    a.wait.predicate = std::move(predicate);
    return a;
}

detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    auto a = Make(RoutineWait::Kind::Operation);
    a.wait.operation = std::move(operation);
    return a;
}

detail::WaitAwaiter WaitFor(RoutineHandle routine) {
    auto a = Make(RoutineWait::Kind::Routine);
    a.wait.routine = routine;
    return a;
}

bool RoutineHandle::IsRunning() const { return Valid(*this); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    State& s = S();
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    const std::uint32_t generation = s.nextGeneration++;
    if (s.nextGeneration == 0) s.nextGeneration = 1;
    s.entries[index] = Entry{h, &owner, generation, false, false};
    ++s.count;
    ++owner.routineCount_;
    const RoutineHandle handle{index, generation};
    ResumeEntry(index);
    return Valid(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!Valid(handle)) return;
    Entry& e = S().entries[handle.index];
    if (e.running)
        e.killed = true;  // it is on the stack: end it at its next wait
    else
        Free(handle.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
    State& s = S();
    for (std::uint32_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.generation == 0 || e.owner != &owner) continue;
        if (e.running)
            e.killed = true;
        else
            Free(i);
    }
}

void RoutineScheduler::ResumeDue() {
    State& s = S();
    const auto n = static_cast<std::uint32_t>(s.entries.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const Entry& e = s.entries[i];
        if (e.generation == 0 || e.running || e.killed) continue;
        if (Due(e)) ResumeEntry(i);
    }
}

int RoutineScheduler::RunningCount() { return S().count; }

bool RoutineScheduler::IsRunning(RoutineHandle handle) { return Valid(handle); }

void RoutineScheduler::Clear() {
    State& s = S();
    for (std::uint32_t i = 0; i < s.entries.size(); ++i)
        if (s.entries[i].generation != 0) Free(i);
    s.entries.clear();
    s.freeSlots.clear();
    s.count = 0;
}

}  // namespace kx
