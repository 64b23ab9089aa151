/*
 * Keeps a short list of the layers that want the input and switches the UI's event sending off
 * while the list has entries. Acquire adds a holder and silences the current event system; the
 * Release that empties the list restores it and notes the frame, which blocked() compares with the
 * current one. All of it lives in one static State, which an engine reset hook clears.
 */
#include "engine/input/InputCapture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace kx {
namespace {

struct State {
    // The first `count` entries are in use without gaps; the rest are null.
    std::array<const void*, InputCapture::kMaxHolders> holders{};
    int count = 0;
    std::int64_t releasedFrame = -1;  // frame in which the last holder let go
    EventSystem* silenced = nullptr;  // the event system we turned off
    bool savedSendEvents = true;
};

State& S() {
    static State s;
    return s;
}

void RestoreUi() {
    State& s = S();
    // Only the event system we turned off, and only while it is still the live one.
    if (s.silenced != nullptr && s.silenced == EventSystem::current()) s.silenced->sendEvents = s.savedSendEvents;
    s.silenced = nullptr;
}

void Forget() {
    // Must come first, since the fresh State wipes the pointer and saved value it needs.
    RestoreUi();
    S() = State{};
}

void HookReset() {
    // The static initialiser runs once, so repeated Acquires add a single hook.
    static const bool hooked = (Engine::AddResetHook(&Forget), true);
    (void)hooked;
}

}  // namespace

void InputCapture::Acquire(const void* holder) {
    if (holder == nullptr) return;
    HookReset();
    State& s = S();
    const auto end = s.holders.begin() + s.count;
    if (std::find(s.holders.begin(), end, holder) == end) {
        if (s.count == kMaxHolders) {
            Logger::Error("InputCapture: more than 8 layers want the input at once; this one is refused");
            return;
        }
        s.holders[static_cast<size_t>(s.count++)] = holder;
    }
    // A system already silenced is skipped, or the next Acquire would save our own false as the
    // value to restore.
    if (s.silenced == nullptr) {
        if (EventSystem* es = EventSystem::current()) {
            s.silenced = es;
            s.savedSendEvents = es->sendEvents;
            es->sendEvents = false;
        }
    }
}

void InputCapture::Release(const void* holder) {
    State& s = S();
    const auto end = s.holders.begin() + s.count;
    const auto it = std::find(s.holders.begin(), end, holder);
    if (holder == nullptr || it == end) return;
    // Closes the gap in order: releasing B from A, B, C leaves A, C, C, and the next line nulls
    // the last.
    std::copy(it + 1, end, it);
    s.holders[static_cast<size_t>(--s.count)] = nullptr;
    if (s.count == 0) {
        s.releasedFrame = Time::frameCount();
        RestoreUi();
    }
}

bool InputCapture::blocked() {
    const State& s = S();
    return s.count > 0 || (s.releasedFrame >= 0 && s.releasedFrame == Time::frameCount());
}

bool InputCapture::HeldBy(const void* holder) {
    const State& s = S();
    const auto end = s.holders.begin() + s.count;
    return holder != nullptr && std::find(s.holders.begin(), end, holder) != end;
}

int InputCapture::holderCount() { return S().count; }

}  // namespace kx
