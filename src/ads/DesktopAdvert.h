#pragma once
// The full-screen advert the desktop ad network plays: about ten seconds of an animated promotion
// of Kestrix (DesktopAdvertArt), a close button, and a short end card once the reward is earned.
// It works headless: timing and input run without drawing, so tests can drive it; with a
// renderer it draws as a screen overlay above the UI.
//
// While open it holds InputCapture and reads Input itself (the owner calls Update once a frame,
// after input is read):
// - a tap that goes down and up on the close button, or Escape / the back key, closes it; before
//   the end of the video that is an early close (no reward);
// - a tap anywhere else is a click on the advert (it shows a short note);
// - at kVideoSeconds the video is finished (the reward is earned); kEndCardSeconds later it
//   closes by itself.
// Only touches that began while it was open count, so the tap that opened it does nothing.
// Time is real time, handed in by the owner: a paused game still plays the advert.
#include "ads/DesktopAdvertArt.h"
#include "engine/render/ScreenOverlay.h"

class DesktopAdvert final : public kx::ScreenOverlay {
public:
    static constexpr float kVideoSeconds = DesktopAdvertArt::kVideoSeconds;
    // From the end of the video to the close.
    static constexpr float kEndCardSeconds = 1.5f;
    // Above the UI canvases.
    static constexpr int kOverlayOrder = 1000000;

    // What one Update saw. When more than one is set they happened in this order.
    struct Events {
        bool clicked = false;   // the player tapped the advert
        bool finished = false;  // the video reached its end: the reward is earned
        bool closed = false;    // the advert closed (and is now hidden)
    };

    DesktopAdvert();
    ~DesktopAdvert() override;
    DesktopAdvert(const DesktopAdvert&) = delete;
    DesktopAdvert& operator=(const DesktopAdvert&) = delete;

    // From the start: shows the overlay and takes the input. Opening an open advert restarts it.
    void Open();
    // Hides it at once and lets go of the input; no events.
    void Close();
    bool isOpen() const { return open_; }

    // Real seconds since Open.
    float time() const { return time_; }
    bool videoFinished() const { return time_ >= kVideoSeconds; }
    int clicks() const { return clicks_; }

    // Reads this frame's input (unless `acceptInput` is false: another layer above has it), then
    // advances by `realSeconds` (negative or not finite counts as 0). Input comes first: a close
    // pressed in the frame the video ends is an early close. Nothing happens while closed.
    Events Update(float realSeconds, bool acceptInput = true);

    void DrawOverlay(kx::SpriteBatch& batch, int width, int height) override;

private:
    void ReadInput(Events& events);
    bool OnClose(kx::Vector2 viewportPoint) const;

    DesktopAdvertArt art_;
    bool open_ = false;
    float time_ = 0;
    int pressFinger_ = -1;  // the touch being followed, -1 none
    bool pressOnClose_ = false;
    bool pressInsideClose_ = false;  // still over the close button
    float lastClickTime_ = -1;
    int clicks_ = 0;
};
