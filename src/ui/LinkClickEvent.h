#pragma once
// Raised by TextLinkHandle when a link of its text is tapped: the link's identifier, its text
// (tags removed, UTF-8) and its index among the text's links (0 first, in reading order).
#include <string>

#include "engine/core/Event.h"

class LinkClickEvent : public kx::Event<const std::string&, const std::string&, int> {};
