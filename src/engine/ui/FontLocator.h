#pragma once
// Finds installed font files through fontconfig. The game's UI font is DejaVu Sans (Debian package
// fonts-dejavu-core); nothing is bundled.
#include <string>
#include <string_view>

namespace kx {

class FontLocator {
public:
    // The file of `family` (regular or bold weight). Empty, with a reason in `error`, when
    // fontconfig has no font of that family (it would otherwise offer an unrelated fallback).
    // For bold, a family without a bold face returns empty as well.
    static std::string Find(std::string_view family, bool bold, std::string& error);
};

}  // namespace kx
