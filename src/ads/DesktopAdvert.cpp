/*
 * Runs a timed full-screen advert: Open takes the input and adds the overlay, then each Update
 * reads touches, advances the clock and reports what happened. ReadInput follows one finger from
 * press to release to tell a close from a click, and DrawOverlay turns the same state into a
 * picture. Closing by tap, by time or by destruction goes through Close, which gives back input
 * and overlay.
 */
#include "ads/DesktopAdvert.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Screen.h"

using kx::EventSystem;
using kx::Input;
using kx::InputCapture;
using kx::RenderSystem;
using kx::Screen;
using kx::SpriteBatch;
using kx::Touch;
using kx::TouchPhase;
using kx::Vector2;

DesktopAdvert::DesktopAdvert() { overlayOrder = kOverlayOrder; }

DesktopAdvert::~DesktopAdvert() { Close(); }

void DesktopAdvert::Open() {
    open_ = true;
    time_ = 0;
    pressFinger_ = -1;
    pressOnClose_ = pressInsideClose_ = false;
    // Negative means no click yet. Zero is a real click time, since a tap in the first Update is
    // stamped before the clock moves.
    lastClickTime_ = -1;
    clicks_ = 0;
    InputCapture::Acquire(this);
    RenderSystem::AddOverlay(this);
}

void DesktopAdvert::Close() {
    // A second call, such as the destructor's after a normal close, ends here, so input and
    // overlay are released once per opening.
    if (!open_) return;
    open_ = false;
    pressFinger_ = -1;
    pressOnClose_ = pressInsideClose_ = false;
    RenderSystem::RemoveOverlay(this);
    InputCapture::Release(this);
}

bool DesktopAdvert::OnClose(Vector2 p) const {
    const DesktopAdvertArt::Layout l = DesktopAdvertArt::LayoutFor(Screen::width(), Screen::height());
    const Vector2 d = p - l.closeCenter;
    // Compares squares, so no root is needed, and the rim counts as inside: with a radius of 30,
    // an offset of (18, 24) gives 324 + 576 = 900 and hits.
    return d.x * d.x + d.y * d.y <= l.closeHitRadius * l.closeHitRadius;
}

void DesktopAdvert::ReadInput(Events& events) {
    // Back wins over touches: a tap in the same frame is not read, so no click is reported with
    // this close.
    if (Input::BackPressed()) {
        events.closed = true;
        return;
    }
    const int touches = Input::touchCount();
    bool followedSeen = false;
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::GetTouch(i);
        const Vector2 p = EventSystem::ToViewport(t.position);
        if (t.phase == TouchPhase::Began) {
            if (pressFinger_ >= 0) continue;  // one touch at a time
            pressFinger_ = t.fingerId;
            pressOnClose_ = pressInsideClose_ = OnClose(p);
            followedSeen = true;
            continue;
        }
        // Also skips fingers that were down before Open, because pressFinger_ is set only by a
        // touch that begins here.
        if (t.fingerId != pressFinger_) continue;
        followedSeen = true;
        // Sliding off the button and back still closes, while a release outside it does nothing. A
        // press that began on the artwork never becomes a close.
        if (pressOnClose_) pressInsideClose_ = OnClose(p);
        if (t.phase == TouchPhase::Ended) {
            if (pressOnClose_ && pressInsideClose_) {
                events.closed = true;
            } else if (!pressOnClose_) {
                events.clicked = true;
                ++clicks_;
                lastClickTime_ = time_;
            }
            pressFinger_ = -1;
            pressOnClose_ = pressInsideClose_ = false;
        } else if (t.phase == TouchPhase::Canceled) {
            pressFinger_ = -1;
            pressOnClose_ = pressInsideClose_ = false;
        }
    }
    // The followed touch vanished without an Ended or Canceled phase. Kept, its id would block
    // every later press.
    if (!followedSeen) pressFinger_ = -1, pressOnClose_ = pressInsideClose_ = false;
}

DesktopAdvert::Events DesktopAdvert::Update(float realSeconds, bool acceptInput) {
    Events events;
    if (!open_) return events;
    InputCapture::Acquire(this);  // also silences an event system made after Open
    if (acceptInput) {
        ReadInput(events);
    } else {
        pressFinger_ = -1;  // a layer above took the input: forget half-made taps
        pressOnClose_ = pressInsideClose_ = false;
    }
    if (events.closed) {
        Close();
        return events;
    }
    const float dt = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0f;
    const bool wasFinished = videoFinished();
    time_ += dt;
    // Comparing before and after the step reports the end once per opening, though videoFinished
    // stays true. One long frame can pass the end card too, and then finished and closed are set
    // together.
    if (!wasFinished && videoFinished()) events.finished = true;
    if (time_ >= kVideoSeconds + kEndCardSeconds) {
        events.closed = true;
        Close();
    }
    return events;
}

void DesktopAdvert::DrawOverlay(SpriteBatch& batch, int width, int height) {
    if (!open_) return;
    DesktopAdvertArt::Frame frame;
    frame.time = time_;
    frame.closePressed = pressOnClose_ && pressInsideClose_;
    // A click at 4.0 seconds drawn at 4.5 gives an age of 0.5; -1 stands for no click.
    frame.toastAge = lastClickTime_ >= 0 ? time_ - lastClickTime_ : -1;
    art_.Draw(batch, frame, width, height);
}
