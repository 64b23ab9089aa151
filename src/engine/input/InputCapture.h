#pragma once
// A full-screen layer that takes every pointer and key while it is up (the desktop advert, the ad
// network's debugger). Whoever holds the capture reads Input itself; everyone else must leave the
// input of the frame alone:
// - The UI: the first Acquire turns EventSystem::sendEvents off (when an event system exists) and
//   the last Release puts back the value it had, so no button under the layer hears a tap, and a
//   pointer held when the layer opened is let go without a click.
// - Game code that polls Input directly (the gun's tap, a screen's back key) must check
//   InputCapture::blocked() first and skip the frame's input while it is true.
//
// blocked() stays true through the whole frame in which the last holder let go, so the tap or
// the Escape that closed the layer does not also reach the game. Main thread only. Holders are
// opaque pointers (at most kMaxHolders at once); Engine::Reset forgets them all.
namespace kx {

class InputCapture {
public:
    static constexpr int kMaxHolders = 8;

    // Idempotent per holder; call again every frame to keep the UI off even when the event
    // system was made after the first call. A holder beyond kMaxHolders is refused (error logged).
    static void Acquire(const void* holder);
    // A holder that holds nothing is ignored.
    static void Release(const void* holder);

    // Some holder has the input, or the last one let go during this frame.
    static bool blocked();
    static bool HeldBy(const void* holder);
    static int holderCount();
};

}  // namespace kx
