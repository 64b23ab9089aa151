#pragma once
// Owns the input queue and the per-frame input state; applies queued events at FrameBegin.
// Created and added to the engine on first use of Input or InputEvents. Engine::Reset clears it
// (queue, touches, keys; the screen size stays).
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace kx {

class InputSubsystem final : public Subsystem {
public:
    static constexpr int kMaxTouches = 16;
    static constexpr int kMouseButtons = 3;

    enum class EventType : std::uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseButton,
        MouseMove,
        MouseWheel,
        Key,
        FocusLost
    };
    struct Event {
        EventType type;
        bool down = false;
        bool hasPosition = true;
        KeyCode key = KeyCode::None;
        int button = 0;
        std::int64_t finger = 0;
        Vector2 position{0, 0};
    };

    static InputSubsystem& Instance();

    void Push(const Event& e);
    int pendingCount() const { return queueCount_; }

    // The state of the frame.
    int touchCount() const { return touchCount_; }
    const Touch& touch(int index) const { return touches_[static_cast<size_t>(index)].touch; }
    bool key(KeyCode k) const { return keyHeld_[Index(k)] > 0; }
    bool keyDown(KeyCode k) const { return keyDown_[Index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[Index(k)]; }
    bool mouse(int b) const { return mouseHeld_[static_cast<size_t>(b)]; }
    bool mouseDown(int b) const { return mouseDown_[static_cast<size_t>(b)]; }
    bool mouseUp(int b) const { return mouseUp_[static_cast<size_t>(b)]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 scrollDelta() const { return scroll_; }
    bool anyDown() const { return anyDown_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h);
    void HoldTapKeys() { ++tapKeyHolds_; }
    void ReleaseTapKeys() {
        if (tapKeyHolds_ > 0) --tapKeyHolds_;
    }
    bool tapKeysHeld() const { return tapKeyHolds_ > 0; }

    void FrameBegin() override;
    void Reset() override;

private:
    enum class Source : std::uint8_t { Finger, Mouse, Space, Pad };
    struct Slot {
        Touch touch;
        Source source = Source::Finger;
        std::int64_t finger = 0;
        bool live = false;   // still matched by its source's events (not lifted)
        bool fresh = false;  // began this frame
    };

    InputSubsystem() = default;
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& e);
    Slot* Find(Source source, std::int64_t finger);
    bool Begin(Source source, std::int64_t finger, Vector2 position);
    bool Move(Slot& slot, Vector2 position);
    bool End(Slot& slot, Vector2 position, TouchPhase phase);
    bool KeyEvent(KeyCode k, bool down);
    bool FocusLost();
    Vector2 Centre() const {
        return {0.5f * static_cast<float>(screenWidth_), 0.5f * static_cast<float>(screenHeight_)};
    }

    std::array<Event, 512> queue_{};
    int queueHead_ = 0;
    int queueCount_ = 0;
    bool overflowWarned_ = false;

    std::array<Slot, kMaxTouches> touches_{};
    int touchCount_ = 0;
    std::array<std::uint8_t, kKeyCodeCount> keyHeld_{};
    std::bitset<kKeyCodeCount> keyDown_, keyUp_;
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_{0, 0};
    Vector2 scroll_{0, 0};
    bool anyDown_ = false;
    int tapKeyHolds_ = 0;  // screens that take Space and pad A as keys only
    int screenWidth_ = 540;
    int screenHeight_ = 960;
};

}  // namespace kx
