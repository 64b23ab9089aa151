/*
 * Shows a modal panel with the live state of the desktop ad network, which it reads through a
 * const reference and never changes. Open registers the panel with the renderer and takes the
 * input, and Close undoes both. Update watches for a tap or the back key and closes the panel.
 * DrawOverlay asks Rows for fresh text each time and paints it as a two-column table, so what is
 * shown is as current as the frame.
 */
#include "ads/MediationDebuggerOverlay.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdNetworkDesktop.h"
#include "engine/core/HexColor.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/render/RenderSystem.h"

using kx::Color;
using kx::Hex;
using kx::Input;
using kx::InputCapture;
using kx::OverlayPainter;
using kx::RenderSystem;
using kx::SpriteBatch;
using kx::TextAnchor;
using kx::Touch;
using kx::TouchPhase;
using kx::Vector2;

namespace {

const char* YesNo(bool b) { return b ? "yes" : "no"; }

// Writes into a fixed buffer. snprintf cuts text that is too long and still ends it with a null,
// so a long ad unit id is shortened and cannot overrun the row. Strings have to be passed as
// c_str().
template <std::size_t N>
void Format(std::array<char, N>& out, const char* format, auto... args) {
    std::snprintf(out.data(), out.size(), format, args...);
}

}  // namespace

// The labels are set once and only the values change later. Their order is tied to the row numbers
// in Rows, so a new row needs an entry in both places.
MediationDebuggerOverlay::MediationDebuggerOverlay(const AdNetworkDesktop& network) : network_(network) {
    overlayOrder = kOverlayOrder;
    static constexpr const char* kLabels[kRows] = {"Network",  "SDK key",    "Initialised", "User consent",
                                                   "Verbose",  "Ad unit",    "Video",       "Loads",
                                                   "Failures", "Last error", "Shows",       "Events"};
    for (int i = 0; i < kRows; ++i) rows_[static_cast<size_t>(i)].label = kLabels[i];
}

// RenderSystem and InputCapture were given this pointer, so it must be withdrawn before the object
// goes away. Does nothing if the panel is already closed.
MediationDebuggerOverlay::~MediationDebuggerOverlay() { Close(); }

void MediationDebuggerOverlay::Open() {
    // A repeated call must not add the overlay a second time.
    if (open_) return;
    open_ = true;
    // -1 means no finger is being followed; a press left from an earlier opening must not count.
    pressFinger_ = -1;
    InputCapture::Acquire(this);
    RenderSystem::AddOverlay(this);
}

void MediationDebuggerOverlay::Close() {
    if (!open_) return;
    open_ = false;
    pressFinger_ = -1;
    RenderSystem::RemoveOverlay(this);
    InputCapture::Release(this);
}

// Returns true only on the call that closes the panel, so the caller can react once.
bool MediationDebuggerOverlay::Update() {
    if (!open_) return false;
    // Asked for again on every update while open, so Acquire has to accept an owner that already
    // holds the capture.
    InputCapture::Acquire(this);
    bool close = Input::BackPressed();
    for (int i = 0; i < Input::touchCount() && !close; ++i) {
        const Touch t = Input::GetTouch(i);
        // Follows the first finger that goes down while the panel is open and closes when that
        // finger lifts. A finger that was down before has no Began here, so its release is
        // ignored. A cancelled touch frees the slot for the next finger.
        if (t.phase == TouchPhase::Began && pressFinger_ < 0)
            pressFinger_ = t.fingerId;
        else if (t.fingerId == pressFinger_ && t.phase == TouchPhase::Ended)
            close = true;
        else if (t.fingerId == pressFinger_ && t.phase == TouchPhase::Canceled)
            pressFinger_ = -1;
    }
    if (close) Close();
    return close;
}

// Rewrites all values in rows_ and returns a reference to it, so the text a caller holds changes
// with the next call.
const std::array<MediationDebuggerOverlay::Row, MediationDebuggerOverlay::kRows>& MediationDebuggerOverlay::Rows() {
    const AdNetworkDesktop::Status& s = network_.status();
    const AdNetworkDesktop::Settings& settings = network_.settings();
    auto row = [this](int i) -> std::array<char, 96>& { return rows_[static_cast<size_t>(i)].value; };
    Format(row(0), "%s", AdNetworkDesktop::kNetworkName);
    // Only the length is available to print, so the panel tells whether a key is set without
    // showing it.
    if (s.sdkKeyLength > 0)
        Format(row(1), "set (%zu characters)", s.sdkKeyLength);
    else
        Format(row(1), "%s", "not set");
    Format(row(2), "%s", YesNo(s.initialized));
    Format(row(3), "%s", s.hasUserConsent ? "given" : "not given");
    Format(row(4), "%s", s.verboseLogging ? "on" : "off");
    Format(row(5), "%s", s.adUnitId.empty() ? "(none asked for yet)" : s.adUnitId.c_str());
    // Any state other than Ready and Loading is reported as idle.
    const char* load = s.load == AdNetworkDesktop::LoadState::Ready     ? "ready"
                       : s.load == AdNetworkDesktop::LoadState::Loading ? "loading"
                                                                        : "idle";
    // Showing comes first because the next video may be loading while one plays; its state then
    // goes after "next:".
    if (s.showing)
        Format(row(6), "showing %.1f s; next: %s", static_cast<double>(s.showSeconds), load);
    else if (s.load == AdNetworkDesktop::LoadState::Loading)
        Format(row(6), "loading, %.1f s left", static_cast<double>(s.loadSecondsLeft));
    else
        Format(row(6), "%s", load);
    Format(row(7), "%d asked, %.2f s each", s.loadsRequested, static_cast<double>(settings.loadSeconds));
    Format(row(8), "%d failed, %d in a row%s", s.loadsFailed, s.failuresInARow,
           settings.failLoads ? " (failLoads on)" : "");
    // Code 0 stands for no error. The message is limited to 80 characters, which with the longest
    // int, the separator and the ending null makes 94 of the 96 bytes.
    if (s.lastError.code == 0)
        Format(row(9), "%s", "none");
    else
        Format(row(9), "%d: %.80s", s.lastError.code, s.lastError.message.c_str());
    Format(row(10), "%d shown, %d rewarded, %d clicked, %d failed", s.shows, s.rewards, s.clicks, s.failedDisplays);
    // The event name is cut at 60 characters so that the closing quote still fits in the buffer.
    if (s.eventsTracked == 0)
        Format(row(11), "%s", "none tracked");
    else
        Format(row(11), "%d tracked, last \"%.60s\"", s.eventsTracked, s.lastEvent.c_str());
    return rows_;
}

void MediationDebuggerOverlay::DrawOverlay(SpriteBatch& batch, int width, int height) {
    if (!open_) return;
    OverlayPainter& p = paint_;
    p.Begin(batch);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The same 540 x 960 fit as the advert uses, so the card keeps its proportions in any window.
    const float s = std::min(w / 540.0f, h / 960.0f);
    p.Rect(0, 0, w, h, Hex(0x0B0618, 0.45f));
    // The height follows the row count: twelve rows give 120 + 360 = 480, the 120 being room for
    // the title and the hint.
    const float cardW = 500 * s, rowH = 30 * s, cardH = (120 + kRows * 30) * s;
    const Vector2 c(0.5f * w, 0.5f * h);
    const float left = c.x - 0.5f * cardW, top = c.y + 0.5f * cardH;
    p.RoundedBox(c + Vector2(0, -6 * s), {cardW, cardH}, 22 * s, 0, Hex(0x000000, 0.3f));
    p.RoundedBox(c, {cardW, cardH}, 22 * s, 0, Hex(0x1C1633, 0.97f), Hex(0x2A2150, 0.97f));
    p.RoundedBox({c.x, top - 30 * s}, {cardW - 24 * s, 40 * s}, 14 * s, 0, Hex(0xFFC83D, 0.16f));

    OverlayPainter::TextStyle title;
    title.size = 22 * s;
    title.anchor = TextAnchor::MiddleLeft;
    title.top = title.bottom = Hex(0xFFD86B);
    p.Text("Mediation debugger", {left + 24 * s, top - 30 * s}, title);

    OverlayPainter::TextStyle label;
    label.size = 16 * s;
    label.bold = true;
    label.anchor = TextAnchor::MiddleLeft;
    label.top = label.bottom = Hex(0xA89CCF);
    // Copied from label, and hint is copied from value below, so a change to an earlier style
    // carries into the later ones unless they override it.
    OverlayPainter::TextStyle value = label;
    value.bold = false;
    value.top = value.bottom = Hex(0xFFFFFF);
    const auto& rows = Rows();
    for (int i = 0; i < kRows; ++i) {
        // Row centres start 72 below the top edge, clear of the title bar that ends at 50. The
        // twelfth is at 402, above the hint at 454.
        const float y = top - 72 * s - static_cast<float>(i) * rowH;
        if (i % 2 == 0) p.Rect(left + 12 * s, y - 0.5f * rowH, cardW - 24 * s, rowH, Hex(0xFFFFFF, 0.04f));
        p.Text(rows[static_cast<size_t>(i)].label, {left + 24 * s, y}, label);
        p.Text(rows[static_cast<size_t>(i)].value.data(), {left + 176 * s, y}, value);
    }
    OverlayPainter::TextStyle hint = value;
    hint.size = 15 * s;
    hint.anchor = TextAnchor::MiddleCenter;
    hint.top = hint.bottom = Hex(0xA89CCF);
    p.Text("Tap anywhere or press Esc to close", {c.x, top - cardH + 26 * s}, hint);
}
