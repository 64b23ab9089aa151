/*
 * Stores events in a ring and, once a frame, turns them into touches, held keys and buttons, and
 * one-frame down and up flags. FrameBegin first clears what belonged to the last frame, then
 * passes events to Apply until the ring is empty or one is refused. A refusal means the event
 * would undo a change made this frame, so it and everything behind it wait. For this to work, a
 * handler must return false before it changes anything, because the same event is applied again
 * next frame.
 */
#include "engine/input/InputSubsystem.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Logger.h"
#include "engine/input/InputEvents.h"

namespace kx {

static_assert(InputEvents::kCapacity == 512, "the queue array is sized by hand");

InputSubsystem& InputSubsystem::Instance() {
    // Never freed, like the other engine subsystems: the loop keeps a pointer to it.
    static InputSubsystem* instance = [] {
        auto* s = new InputSubsystem();
        Engine::AddSubsystem(s);
        return s;
    }();
    return *instance;
}

void InputSubsystem::Push(const Event& e) {
    // A full ring keeps its oldest events. The flag limits the warning to one until FrameBegin
    // clears it.
    if (queueCount_ == static_cast<int>(queue_.size())) {
        if (!overflowWarned_) {
            overflowWarned_ = true;
            Logger::Warning("Input: the event queue is full; new events are dropped until the next frame");
        }
        return;
    }
    // The write place wraps: with head 510 and 3 waiting, (510 + 3) % 512 puts the event in slot
    // 1.
    queue_[static_cast<size_t>((queueHead_ + queueCount_) % static_cast<int>(queue_.size()))] = e;
    ++queueCount_;
}

void InputSubsystem::SetScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Logger::Error("Input: the screen size must be positive, got " + std::to_string(w) + " x " + std::to_string(h));
        return;
    }
    screenWidth_ = w;
    screenHeight_ = h;
}

void InputSubsystem::FrameBegin() {
    // Last frame's lifted touches go; the rest hold still until an event says otherwise.
    int kept = 0;
    // Packs the surviving touches to the front in place. `kept` never passes i, so no unread slot
    // is overwritten, and the order in which touches began is kept.
    for (int i = 0; i < touchCount_; ++i) {
        Slot& s = touches_[static_cast<size_t>(i)];
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {0, 0};
        s.fresh = false;
        touches_[static_cast<size_t>(kept++)] = s;
    }
    touchCount_ = kept;
    // Only the one-frame flags are cleared; keyHeld_ and mouseHeld_ carry over until an up event
    // or a lost focus.
    keyDown_.reset();
    keyUp_.reset();
    mouseDown_ = {};
    mouseUp_ = {};
    scroll_ = {0, 0};
    anyDown_ = false;
    overflowWarned_ = false;

    // Space down, up, down queued together takes three frames: press, release, press. Stopping at
    // the first refusal, rather than skipping it, keeps events in order.
    while (queueCount_ > 0) {
        const Event& e = queue_[static_cast<size_t>(queueHead_)];
        if (!Apply(e)) break;  // undoes a change of this frame: keep it and the rest for the next
        queueHead_ = (queueHead_ + 1) % static_cast<int>(queue_.size());
        --queueCount_;
    }
}

// Lifted touches stay in the array until the next FrameBegin but are not matched, so the same
// finger can begin a new touch beside its old one.
InputSubsystem::Slot* InputSubsystem::Find(Source source, std::int64_t finger) {
    for (int i = 0; i < touchCount_; ++i) {
        Slot& s = touches_[static_cast<size_t>(i)];
        if (s.live && s.source == source && s.finger == finger) return &s;
    }
    return nullptr;
}

bool InputSubsystem::Begin(Source source, std::int64_t finger, Vector2 position) {
    if (Slot* old = Find(source, finger)) {
        // A second down without an up: the old touch ends first.
        if (old->fresh) return false;
        End(*old, old->touch.position, TouchPhase::Ended);
    }
    bool anyLive = false;
    for (int i = 0; i < touchCount_; ++i) anyLive = anyLive || touches_[static_cast<size_t>(i)].live;
    // Returning true consumes the event. False would hold up the whole queue for a touch that is
    // simply not wanted.
    if (!Application::multiTouchEnabled && anyLive) return true;  // ignored, and so are its moves
    if (touchCount_ == kMaxTouches) return true;
    // Each match raises id and restarts the scan, since an earlier slot may use the new number.
    // With ids 1, 0 in the slots, id goes to 1, then 2, and 2 is taken.
    int id = 0;  // the smallest number no touch of this frame uses
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].touch.fingerId == id) {
            ++id;
            i = -1;
        }
    Slot& s = touches_[static_cast<size_t>(touchCount_++)];
    s.source = source;
    s.finger = finger;
    s.live = true;
    s.fresh = true;
    s.touch.fingerId = id;
    s.touch.phase = TouchPhase::Began;
    s.touch.position = position;
    s.touch.deltaPosition = {0, 0};
    s.touch.source = source == Source::Finger  ? TouchSource::Finger
                     : source == Source::Mouse ? TouchSource::Mouse
                     : source == Source::Space ? TouchSource::Keyboard
                                               : TouchSource::Gamepad;
    anyDown_ = true;
    return true;
}

// A touch that began this frame keeps phase Began and a zero delta; only its position follows.
// Otherwise moves add up: 100 to 110 to 125 in one frame gives a delta of 25.
bool InputSubsystem::Move(Slot& s, Vector2 position) {
    if (s.touch.phase != TouchPhase::Began) {
        s.touch.deltaPosition += position - s.touch.position;
        s.touch.phase = TouchPhase::Moved;
    }
    s.touch.position = position;
    return true;
}

bool InputSubsystem::End(Slot& s, Vector2 position, TouchPhase phase) {
    if (s.fresh) return false;  // let the frame see it begin
    if (phase == TouchPhase::Ended) s.touch.deltaPosition += position - s.touch.position;
    s.touch.position = position;
    s.touch.phase = phase;
    s.live = false;
    return true;
}

// Counts holders per key, so the down flag is set on going from 0 to 1 and the up flag on going
// from 1 to 0. Two pads pressing A give one press, and the release comes when the second lets go.
bool InputSubsystem::KeyEvent(KeyCode k, bool down) {
    const size_t i = Index(k);
    if (k == KeyCode::None || i >= keyHeld_.size()) return true;
    if (down) {
        // Tested before the count is raised, or the retry next frame would count the press twice.
        if (keyUp_[i]) return false;
        if (keyHeld_[i]++ > 0) return true;  // another pad already holds it
        keyDown_[i] = true;
        anyDown_ = true;
        if (k == KeyCode::Space && tapKeyHolds_ == 0) Begin(Source::Space, 0, Centre());
        if (k == KeyCode::GamepadA && tapKeyHolds_ == 0) Begin(Source::Pad, 0, Centre());
        return true;
    }
    // An up with no matching down is consumed, such as one arriving after FocusLost has already
    // zeroed the count.
    if (keyHeld_[i] == 0) return true;
    if (keyDown_[i]) return false;
    if (--keyHeld_[i] > 0) return true;
    keyUp_[i] = true;
    // Pad is also the result for unrelated keys, but src is used only for the two tap keys. The
    // hold count is not consulted, so a touch begun before a hold still ends with its key.
    const Source src = k == KeyCode::Space ? Source::Space : Source::Pad;
    if (k == KeyCode::Space || k == KeyCode::GamepadA)
        if (Slot* s = Find(src, 0)) End(*s, s->touch.position, TouchPhase::Ended);
    return true;
}

// All or nothing: the checks for anything begun this frame come before the first change, so a
// refused call leaves the state whole for the retry.
bool InputSubsystem::FocusLost() {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].fresh) return false;
    if (keyDown_.any()) return false;
    for (bool d : mouseDown_)
        if (d) return false;
    for (int i = 0; i < touchCount_; ++i) {
        Slot& s = touches_[static_cast<size_t>(i)];
        if (s.live) End(s, s.touch.position, TouchPhase::Canceled);
    }
    for (size_t k = 0; k < keyHeld_.size(); ++k) {
        if (keyHeld_[k] == 0) continue;
        // Drops every holder at once, even when two pads share the key.
        keyHeld_[k] = 0;
        keyUp_[k] = true;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (!mouseHeld_[static_cast<size_t>(b)]) continue;
        mouseHeld_[static_cast<size_t>(b)] = false;
        mouseUp_[static_cast<size_t>(b)] = true;
    }
    return true;
}

bool InputSubsystem::Apply(const Event& e) {
    switch (e.type) {
        case EventType::TouchDown:
            return Begin(Source::Finger, e.finger, e.position);
        case EventType::TouchMove:
            if (Slot* s = Find(Source::Finger, e.finger)) return Move(*s, e.position);
            return true;
        case EventType::TouchUp:
        case EventType::TouchCancel:
            if (Slot* s = Find(Source::Finger, e.finger)) {
                const Vector2 at = e.hasPosition ? e.position : s->touch.position;
                return End(*s, at, e.type == EventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
            }
            return true;
        case EventType::MouseButton: {
            const size_t b = static_cast<size_t>(e.button);
            if (e.down == mouseHeld_[b]) return true;
            // A press waits if the button went up this frame, and a release waits if it went down.
            if (e.down ? mouseUp_[b] : mouseDown_[b]) return false;
            mousePosition_ = e.position;
            mouseHeld_[b] = e.down;
            (e.down ? mouseDown_ : mouseUp_)[b] = true;
            if (e.down) anyDown_ = true;
            // The left button also drives a touch. If Begin ignored the press because another
            // touch was live, Find returns null on release and only the button changes.
            if (e.button == 0) {
                if (e.down)
                    Begin(Source::Mouse, 0, e.position);
                else if (Slot* s = Find(Source::Mouse, 0))
                    End(*s, e.position, TouchPhase::Ended);
            }
            return true;
        }
        case EventType::MouseMove:
            mousePosition_ = e.position;
            if (Slot* s = Find(Source::Mouse, 0)) Move(*s, e.position);
            return true;
        case EventType::MouseWheel:
            // Wheel steps within a frame add up, so three steps of 1 read as 3.
            scroll_ += e.position;
            return true;
        case EventType::Key:
            return KeyEvent(e.key, e.down);
        case EventType::FocusLost:
            return FocusLost();
    }
    return true;
}

// Old events stay in the array, but a count of 0 puts them out of reach. Clearing tapKeyHolds_
// lets Space and pad A press touches again.
void InputSubsystem::Reset() {
    queueHead_ = 0;
    queueCount_ = 0;
    overflowWarned_ = false;
    touchCount_ = 0;
    touches_ = {};
    keyHeld_ = {};
    keyDown_.reset();
    keyUp_.reset();
    mouseHeld_ = {};
    mouseDown_ = {};
    mouseUp_ = {};
    mousePosition_ = {0, 0};
    scroll_ = {0, 0};
    anyDown_ = false;
    tapKeyHolds_ = 0;
}

}  // namespace kx
