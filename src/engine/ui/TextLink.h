#pragma once
// One <link="id">...</link> span of a rich text: its identifier, the text it shows (tags
// removed, UTF-8) and its index among the links of the text, from 0 in reading order.
#include <string>

namespace kx {

struct TextLink {
    std::string id;
    std::string text;
    int index = -1;
};

}  // namespace kx
