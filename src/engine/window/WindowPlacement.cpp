/*
 * Reads a stored placement strictly, writes it back by swapping files, and corrects it for the
 * displays present now. Loading returns either a fully checked placement or plain defaults, never
 * a mix. The bounds applied at load are fixed ones, so whether the window can be reached is
 * settled separately by the display step, which changes a copy and leaves the stored values alone.
 */
#include "engine/window/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"

namespace kx {
namespace {

constexpr int kGrip = 32;  // points of the title bar that must show to drag the window back

// An integer member within [lo, hi]; false when it is missing, not a whole number or outside.
bool ReadInt(const JsonValue& v, std::string_view key, int lo, int hi, int& out, std::string& why) {
    const JsonValue m = v[key];
    // The range is tested on the double before AsInt, so a number too large for an int is refused
    // here and never narrowed.
    if (!m.IsInteger() || m.AsDouble() < lo || m.AsDouble() > hi) {
        why = std::string("\"") + std::string(key) + "\" is not a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi);
        return false;
    }
    out = m.AsInt();
    return true;
}

bool Overlaps(const PixelRect& a, const PixelRect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap. A strip starting at x
    // 1920 misses a display spanning 0 to 1920.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

WindowPlacement WindowPlacement::Load(const std::filesystem::path& file, std::string& warning) {
    warning.clear();
    std::error_code ec;
    // With the error_code form a failed query does not throw; it also counts as no file and gives
    // the quiet defaults.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open sets failbit on `in` and is caught here. An empty file sets it on `text`
    // instead, so it goes on to the parser.
    if (!in.good() && !in.eof()) {
        warning = "window: cannot read " + file.string() + "; using the default window";
        return {};
    }
    const std::string broken = "window: ignoring " + file.string() + " (";
    try {
        const JsonDocument doc = JsonDocument::Parse(text.str(), file.string());
        const JsonValue root = doc.root();
        if (!root.IsObject()) {
            warning = broken + "not a JSON object); using the default window";
            return {};
        }
        WindowPlacement p;
        std::string why;
        if (!ReadInt(root, "width", kMinWidth, kMaxSize, p.width, why) ||
            !ReadInt(root, "height", kMinHeight, kMaxSize, p.height, why)) {
            warning = broken + why + "); using the default window";
            return {};
        }
        const bool hasX = root.Has("x"), hasY = root.Has("y");
        // Either coordinate alone demands both: a file with x but no y is rejected as a whole.
        if (hasX || hasY) {
            if (!ReadInt(root, "x", -kMaxCoordinate, kMaxCoordinate, p.x, why) ||
                !ReadInt(root, "y", -kMaxCoordinate, kMaxCoordinate, p.y, why)) {
                warning = broken + why + "); using the default window";
                return {};
            }
            p.hasPosition = true;
        }
        if (root.Has("fullScreen")) {
            if (!root["fullScreen"].IsBool()) {
                warning = broken + "\"fullScreen\" is not true or false); using the default window";
                return {};
            }
            p.fullScreen = root["fullScreen"].AsBool();
        }
        return p;
    } catch (const JsonError& e) {
        // Parser messages may span lines, while the warning must stay on one.
        std::string what = e.problem();
        std::replace(what.begin(), what.end(), '\n', ' ');
        warning = broken + what + "); using the default window";
        return {};
    }
}

bool WindowPlacement::Save(const std::filesystem::path& file, std::string& error) const {
    std::error_code ec;
    // A failure here is not reported at once; opening the temporary file then fails and sets the
    // error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << "{\"width\": " << width << ", \"height\": " << height;
        if (hasPosition) out << ", \"x\": " << x << ", \"y\": " << y;
        out << ", \"fullScreen\": " << (fullScreen ? "true" : "false") << "}\n";
        // Buffered data is pushed out before the test, so a full disk shows up here. The enclosing
        // block closes the stream before the rename.
        out.flush();
        if (!out) {
            error = "window: cannot write " + tmp.string();
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "window: cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

WindowPlacement WindowPlacement::OnScreen(std::span<const PixelRect> displays) const {
    if (displays.empty()) return *this;
    WindowPlacement p = *this;
    const PixelRect* home = &displays.front();
    bool shows = false;
    if (p.hasPosition) {
        // A window shorter than the strip is tested by its whole height.
        const PixelRect grip{p.x, p.y, p.width, std::min(kGrip, p.height)};
        for (const PixelRect& d : displays) {
            if (Overlaps(grip, d)) {
                home = &d;
                shows = true;
                break;
            }
        }
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A display 80 wide therefore gives 90.
    p.width = std::clamp(p.width, kMinWidth, std::max(kMinWidth, home->width));
    p.height = std::clamp(p.height, kMinHeight, std::max(kMinHeight, home->height));
    if (p.hasPosition && !shows) {
        // Uses the size already clamped: 540 wide on a 1920-wide display at x 0 gives x 690.
        p.x = home->x + (home->width - p.width) / 2;
        p.y = home->y + (home->height - p.height) / 2;
    }
    return p;
}

}  // namespace kx
