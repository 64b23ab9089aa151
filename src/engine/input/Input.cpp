/*
 * Reads and queued writes take two separate roads here, and no state is kept on either. The
 * getters ask the single InputSubsystem for the state its last FrameBegin left, after a range
 * check where the caller supplies a button, key or index. The Simulate calls only queue events
 * through InputEvents, so a read straight after one still shows the old state. The tap key holds
 * and the screen size skip the queue and change the subsystem at once.
 */
#include "engine/input/Input.h"

#include <limits>
#include <string>

#include "engine/core/Logger.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSubsystem.h"

namespace kx {

namespace {
InputSubsystem& S() { return InputSubsystem::Instance(); }
// The subsystem indexes its arrays without a check, so this must stand on the left of each &&.
bool ValidButton(int b) { return b >= 0 && b < InputSubsystem::kMouseButtons; }
bool ValidKey(KeyCode k) { return static_cast<int>(k) < kKeyCodeCount; }
}  // namespace

int Input::touchCount() { return S().touchCount(); }

Touch Input::GetTouch(int index) {
    // Slots from touchCount() up can still hold old data, so they are refused: with 2 touches, 0
    // and 1 pass and 2 logs.
    if (index < 0 || index >= S().touchCount()) {
        Logger::Error("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(S().touchCount()) +
                      " touches");
        return Touch{};
    }
    return S().touch(index);
}

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouse(b); }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp(b); }
Vector2 Input::mousePosition() { return S().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return S().scrollDelta(); }

bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().key(k); }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyUp(k); }

void Input::HoldTapKeys() { S().HoldTapKeys(); }
void Input::ReleaseTapKeys() { S().ReleaseTapKeys(); }
bool Input::tapKeysHeld() { return S().tapKeysHeld(); }

bool Input::BackPressed() {
    return S().keyDown(KeyCode::Escape) || S().keyDown(KeyCode::Back) || S().keyDown(KeyCode::GamepadB) ||
           S().keyDown(KeyCode::GamepadBack);
}

bool Input::anyKeyDown() { return S().anyDown(); }

int Input::screenWidth() { return S().screenWidth(); }
int Input::screenHeight() { return S().screenHeight(); }
void Input::SetScreenSize(int w, int h) { S().SetScreenSize(w, h); }

void Input::Simulate::TouchDown(int id, Vector2 p) { InputEvents::PushTouchDown(id, p); }
void Input::Simulate::TouchMove(int id, Vector2 p) { InputEvents::PushTouchMove(id, p); }
void Input::Simulate::TouchUp(int id, Vector2 p) { InputEvents::PushTouchUp(id, p); }
// The NaN in x alone makes PushTouchUp treat the position as absent, so the touch ends where it
// last was.
void Input::Simulate::TouchUp(int id) { InputEvents::PushTouchUp(id, {std::numeric_limits<float>::quiet_NaN(), 0}); }
void Input::Simulate::TouchCancel(int id) { InputEvents::PushTouchCancel(id); }
void Input::Simulate::MouseDown(int button, Vector2 p) { InputEvents::PushMouseButton(button, true, p); }
void Input::Simulate::MouseMove(Vector2 p) { InputEvents::PushMouseMove(p); }
void Input::Simulate::MouseUp(int button, Vector2 p) { InputEvents::PushMouseButton(button, false, p); }
void Input::Simulate::MouseWheel(Vector2 delta) { InputEvents::PushMouseWheel(delta); }
void Input::Simulate::KeyDown(KeyCode k) { InputEvents::PushKey(k, true); }
void Input::Simulate::KeyUp(KeyCode k) { InputEvents::PushKey(k, false); }
void Input::Simulate::FocusLost() { InputEvents::PushFocusLost(); }

}  // namespace kx
