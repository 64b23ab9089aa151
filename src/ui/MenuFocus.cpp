/*
 * Steers a focus ring over a screen's buttons from key presses. Each frame Update first looks for
 * a pointer press, which drops the focus; otherwise direction keys go to Move and confirm keys to
 * Press, and both end by letting Place fit the ring. focused_ is the shared state, and it can
 * become unusable at any moment, so Usable is asked again before each action on it.
 */
#include "ui/MenuFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace {

// A dimmed full-screen layer: active, stretched over its parent, with a picture of its own.
bool Modal(kx::GameObject& go) {
    if (!go.activeSelf() || go.GetComponent<kx::Image>() == nullptr) return false;
    // With stretched anchors sizeDelta is the size minus the parent's, so a full-screen layer
    // reads 0 while a 200 by 80 picture fails.
    const auto* rt = go.GetComponent<kx::RectTransform>();
    return rt != nullptr && rt->sizeDelta().x <= 0 && rt->sizeDelta().y <= 0;
}

// The layer the player is looking at (see the header).
kx::GameObject* TopLayer(kx::RectTransform& root) {
    kx::Transform& t = root.transform();
    // Later siblings draw over earlier ones, so the scan runs backwards and the first match is the
    // topmost. Child 0 is never a candidate itself.
    for (int i = t.childCount() - 1; i >= 1; --i) {
        kx::GameObject& child = t.GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        if (Modal(child)) return &child;
        kx::Transform& ct = child.transform();
        for (int j = ct.childCount() - 1; j >= 0; --j)
            if (Modal(ct.GetChild(j)->gameObject())) return &ct.GetChild(j)->gameObject();
    }
    return &root.gameObject();
}

}  // namespace

bool MenuFocus::Usable(const UIButton* b) const {
    return b != nullptr && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

void MenuFocus::Move(int dx, int dy) {
    if (root == nullptr) return;
    kx::GameObject* layer = TopLayer(*root);
    const std::vector<UIButton*> buttons = layer->GetComponentsInChildren<UIButton>();
    // A panel may have opened over the focused button; focus then restarts inside the new top
    // layer.
    bool inLayer = false;
    for (UIButton* b : buttons) inLayer = inLayer || b == focused_;
    if (!inLayer || !Usable(focused_)) {
        // Start from the top-most button, the one a reader meets first.
        UIButton* best = nullptr;
        // The lowest float is -max(); min() would be the smallest positive value. Equal heights
        // keep the earlier button.
        float bestY = -std::numeric_limits<float>::max();
        for (UIButton* b : buttons) {
            if (!Usable(b) || b->gameObject().GetComponent<kx::Image>() == nullptr) continue;
            const float y = b->transform().position().y;
            if (y > bestY) {
                bestY = y;
                best = b;
            }
        }
        focused_ = best;
        Place();
        return;
    }
    const kx::Vector3 from = focused_->transform().position();
    UIButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UIButton* b : buttons) {
        if (b == focused_ || !Usable(b)) continue;
        const kx::Vector3 d = b->transform().position() - from;
        // Distance along the pressed direction plus twice the sideways distance. Pressing right, a
        // button at (100, 0) scores 100 and one at (60, 40) scores 60 + 80 = 140, so the straight
        // one wins.
        const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        // Drops buttons behind or level with the focus. Move(0, 0) gives 0 for each, so a usable
        // focus stays put.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * static_cast<float>(dy)) + std::abs(d.y * static_cast<float>(dx));
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (best != nullptr) focused_ = best;
    Place();
}

void MenuFocus::Press() {
    if (!Usable(focused_)) return;
    UIButton* b = focused_;
    // A key press does not pass through OnPointerDown, so the sound is played here.
    if (UIButtonManager* m = UIButtonManager::instance()) m->PlaySound(b->soundType);
    kx::Transform& t = b->transform();
    // Running tweens are finished first, or they would fight the short pop from 0.92 back to 1.
    kx::Tween::Kill(t, true);
    t.SetLocalScale({0.92f, 0.92f, 1});
    kx::Tween::Scale(t, 1.0f, 0.15f);
    b->onClick.Raise();
    // The click's listeners may have hidden or disabled the button, so the ring is checked again.
    Place();
}

// Hides the ring over an unusable button but keeps focused_, so the ring returns once the button
// is usable again.
void MenuFocus::Place() {
    if (ring == nullptr) return;
    if (!Usable(focused_)) {
        ring->gameObject().SetActive(false);
        return;
    }
    ring->gameObject().SetActive(true);
    ring->transform().SetPosition(focused_->transform().position());
    if (const auto* rt = focused_->gameObject().GetComponent<kx::RectTransform>())
        ring->SetSizeDelta(rt->sizeDelta() + kx::Vector2(margin, margin));
}

void MenuFocus::OnEnable() {
    // The flag pairs one hold with one release, even if a callback repeats.
    if (!holdsKeys_) kx::Input::HoldTapKeys();
    holdsKeys_ = true;
}

void MenuFocus::OnDisable() {
    if (holdsKeys_) kx::Input::ReleaseTapKeys();
    holdsKeys_ = false;
}

void MenuFocus::Update() {
    using kx::Input;
    using kx::KeyCode;
    // A finger or the mouse takes over from the keys.
    bool pointer = Input::GetMouseButtonDown(0);
    // Touches from other sources do not count as a pointer and leave the focus alone.
    for (int i = 0; i < Input::touchCount() && !pointer; ++i) {
        const kx::TouchSource from = Input::GetTouch(i).source;
        pointer = from == kx::TouchSource::Finger || from == kx::TouchSource::Mouse;
    }
    if (pointer) {
        if (ring != nullptr && ring->gameObject().activeSelf()) ring->gameObject().SetActive(false);
        focused_ = nullptr;
        return;
    }
    const auto down = [](KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); };
    if (down(KeyCode::LeftArrow, KeyCode::GamepadDpadLeft)) Move(-1, 0);
    if (down(KeyCode::RightArrow, KeyCode::GamepadDpadRight)) Move(1, 0);
    if (down(KeyCode::UpArrow, KeyCode::GamepadDpadUp)) Move(0, 1);
    if (down(KeyCode::DownArrow, KeyCode::GamepadDpadDown)) Move(0, -1);
    const bool press = down(KeyCode::Return, KeyCode::GamepadA) || Input::GetKeyDown(KeyCode::Space);
    if (press && !Usable(focused_))
        Move(0, 0);  // nothing to press yet: show where the focus starts
    else if (press)
        Press();
    else if (focused_ != nullptr && !Usable(focused_) && ring != nullptr && ring->gameObject().activeSelf())
        ring->gameObject().SetActive(false);
    else if (focused_ != nullptr)
        Place();  // follows a button that moves or springs
}
