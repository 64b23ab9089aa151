#pragma once
// Turns the <link="id">...</link> spans of a rich Text on the same object into taps: in each frame
// in which the primary touch goes down over one of them, onLinkClick is raised once with the
// link's identifier, text and index. Taps on the text outside a link, and elsewhere, raise nothing.
// It checks after every other per-frame update (LateUpdate), so a handler may hide the text.
//
// Needs a Text on its object inside a Canvas (logged once and idle otherwise). Under a world-space
// canvas the tap is cast through Camera::main() onto the text's plane; without a main camera such
// a text raises nothing.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "ui/LinkClickEvent.h"

namespace kx {
class Canvas;
class Text;
}  // namespace kx

class TextLinkHandle : public kx::Component {
public:
    // The event the screen binds to; made with the component. Null: taps raise nothing.
    LinkClickEvent* onLinkClick() const { return _mOnLinkClick.get(); }
    void SetOnLinkClick(std::shared_ptr<LinkClickEvent> event) { _mOnLinkClick = std::move(event); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<LinkClickEvent> _mOnLinkClick = std::make_shared<LinkClickEvent>();
    kx::Text* text_ = nullptr;
    kx::Canvas* canvas_ = nullptr;
    std::string linkId_;
    std::string linkText_;
};
