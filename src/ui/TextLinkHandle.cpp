/*
 * Turns the first frame of the primary touch into a link click. Awake finds the text and its
 * canvas, and without either LateUpdate stays idle. Otherwise the touch is narrowed from the
 * text's rectangle to a single link, whose data goes out through the event.
 */
#include "ui/TextLinkHandle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void TextLinkHandle::Awake() {
    text_ = GetComponent<kx::Text>();
    if (text_ == nullptr) {
        kx::Logger::Error("TextLinkHandle: no Text on " + gameObject().name());
        return;
    }
    if (kx::RectTransform* rt = text_->rectTransform()) canvas_ = rt->canvas();
    if (canvas_ == nullptr) kx::Logger::Error("TextLinkHandle: " + gameObject().name() + " is not inside a Canvas");
}

void TextLinkHandle::LateUpdate() {
    if (text_ == nullptr || canvas_ == nullptr || kx::Input::touchCount() == 0) return;
    const kx::Touch touch = kx::Input::GetTouch(0);
    // Only the frame of the touch going down counts, so holding or dragging raises nothing more.
    if (touch.phase != kx::TouchPhase::Began) return;
    const kx::Vector2 point = kx::EventSystem::ToViewport(touch.position);
    kx::RectTransform* rt = text_->rectTransform();
    kx::Vector2 local;
    // A point outside the text's rectangle ends here, before the links are searched.
    if (rt == nullptr || !rt->ScreenPointToLocal(point, local) || !rt->rect().Contains(local)) return;
    const int index = text_->FindLinkIndexAt(point);
    if (index == -1 || !_mOnLinkClick) return;
    // Copies: a listener may change the text, which rebuilds the links under the references.
    const kx::TextLink& link = text_->link(index);
    linkId_ = link.id;
    linkText_ = link.text;
    // Read before Raise, after which link may no longer be valid.
    const int linkIndex = link.index;
    const std::shared_ptr<LinkClickEvent> event = _mOnLinkClick;  // a listener may replace it
    event->Raise(linkId_, linkText_, linkIndex);
}
