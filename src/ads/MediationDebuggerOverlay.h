#pragma once
// The desktop ad network's diagnostic panel: a small card over the game listing the network's
// state (initialised, consent, the video's load state, failures counted, the last error), live,
// so the load back-off can be watched. While open it holds InputCapture; a tap anywhere or
// Escape / the back key closes it. Works headless (input only); draws as a screen overlay above
// the advert. Text is formatted into fixed buffers: nothing is allocated per frame.
#include <array>

#include "engine/render/OverlayPainter.h"
#include "engine/render/ScreenOverlay.h"

class AdNetworkDesktop;

class MediationDebuggerOverlay final : public kx::ScreenOverlay {
public:
    static constexpr int kOverlayOrder = 1000001;
    static constexpr int kRows = 12;

    // `network` is what it shows; it must outlive the overlay.
    explicit MediationDebuggerOverlay(const AdNetworkDesktop& network);
    ~MediationDebuggerOverlay() override;
    MediationDebuggerOverlay(const MediationDebuggerOverlay&) = delete;
    MediationDebuggerOverlay& operator=(const MediationDebuggerOverlay&) = delete;

    void Open();
    void Close();
    bool isOpen() const { return open_; }

    // Reads this frame's input; true when the player closed the panel (it is closed then).
    bool Update();

    // The rows as shown ("label", "value"), formatted from the network's state now.
    struct Row {
        const char* label;
        std::array<char, 96> value;
    };
    const std::array<Row, kRows>& Rows();

    void DrawOverlay(kx::SpriteBatch& batch, int width, int height) override;

private:
    const AdNetworkDesktop& network_;
    kx::OverlayPainter paint_;
    std::array<Row, kRows> rows_{};
    bool open_ = false;
    int pressFinger_ = -1;
};
