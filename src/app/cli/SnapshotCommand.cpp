/*
 * Turns command-line words into one PNG of a gun and skin. Arguments are checked first, then the
 * gun content is loaded so that both numbers can be checked against it, and only then is a window
 * opened and the picture drawn through ShopScreenShot. A bad request therefore ends before any
 * graphics start. Errors go to `err`, and the one success line goes to `out`.
 */
#include "app/cli/SnapshotCommand.h"

#include <charconv>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/services/config/Paths.h"
#include "engine/window/Window.h"
#include "guns/GunArt.h"
#include "guns/ShopScreenShot.h"
#include "level/ContentError.h"
#include "level/Guns.h"

namespace kestrix {
namespace {

constexpr const char* kUsage = "usage: kestrix snapshot --gun N --skin S OUT.png [--size PX] [--assets DIR]";
constexpr int kLayer = 22;

// Accepts `text` only if all of it is one decimal number within lo to hi. "12" passes, while
// "12x", an empty word or a number too big for int fails. `out` is written on success alone, so a
// failed call leaves the caller's value as it was.
bool Whole(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int RunSnapshotCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const auto fail = [&](const std::string& what) {
        err << "kestrix snapshot: " << what << "\n";
        return 2;
    };
    // -1 means "not given". Whole is called with a lower bound of 0 for both, so no typed value
    // can be mistaken for it.
    int gun = -1, skin = -1, size = ShopScreenShot::kDefaultSize;
    std::string output;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // An option in last place has no value, so it matches none of the option branches and,
        // starting with '-', ends in the usage error.
        const bool hasValue = i + 1 < args.size();
        if (a == "--gun" && hasValue) {
            if (!Whole(args[++i], 0, 1 << 20, gun)) return fail("--gun needs a gun number");
        } else if (a == "--skin" && hasValue) {
            if (!Whole(args[++i], 0, 1 << 20, skin)) return fail("--skin needs a skin number");
        } else if (a == "--size" && hasValue) {
            if (!Whole(args[++i], 16, 4096, size)) return fail("--size needs 16 to 4096 pixels");
        } else if (a == "--assets" && hasValue) {
            // Takes effect before Guns::Load below asks for the folder, wherever the option stands
            // among the arguments.
            kx::Paths::SetAssetsDir(std::string(args[++i]));
        } else if (!a.empty() && a[0] != '-' && output.empty()) {
            output = std::string(a);
        } else {
            return fail(std::string(kUsage));
        }
    }
    if (gun < 0 || skin < 0 || output.empty()) return fail(std::string(kUsage));
    Guns guns;
    try {
        guns = Guns::Load(kx::Paths::assetsDir());
    } catch (const ContentError& e) {
        return fail(e.what());
    }
    const int count = static_cast<int>(guns.guns.size());
    // Negative numbers are already gone, so the upper bound is enough. With 12 guns, 11 passes and
    // 12 is refused. This must come before guns.guns[gun] is read for its skins.
    if (gun >= count)
        return fail("no gun " + std::to_string(gun) + " (guns are 0 to " + std::to_string(count - 1) + ")");
    const int skins = static_cast<int>(guns.guns[gun].skins.size());
    if (skin >= skins)
        return fail("gun " + std::to_string(gun) + " (" + guns.guns[gun].name + ") has no skin " +
                    std::to_string(skin) + " (skins are 0 to " + std::to_string(skins - 1) + ")");

    kx::WindowSettings ws;
    std::string error;
    std::unique_ptr<kx::Window> window = kx::Window::Open(ws, error);
    if (!window) {
        err << "kestrix snapshot: " << error << "\n";
        return 1;
    }
    int code = 0;
    {
        // The block ends the renderer's life before the window's, which was opened outside it. The
        // engine reset and the emptying of `guns` come at its end, while both still exist.
        kx::RenderSystem renderer;
        GunArt::Make(guns);
        ShopScreenShot* shot = ShopScreenShot::Create(size, kLayer);
        shot->Show(guns.guns[gun], skin);
        if (!shot->OnlyTakeScreenShot()) {
            err << "kestrix snapshot: the picture could not be drawn\n";
            code = 1;
        } else if (!shot->screenShot()->SavePng(output)) {
            code = 1;
        } else {
            out << output << ": " << guns.guns[gun].name << " skin " << skin << ", " << size << "x" << size << "\n";
        }
        kx::Engine::Reset();
        guns = Guns{};
    }
    return code;
}

}  // namespace kestrix
