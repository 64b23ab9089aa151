/*
 * Renders the application icon at the sizes in AppIcon::kSizes, encodes them as PNG, and stores
 * them with one SVG in a hicolor folder tree under the folder given. A single lambda does the
 * writing: it creates the parent folders, writes the bytes and reports a failure. The first
 * failure ends the run with 1, and files written before it stay.
 */
#include "app/cli/IconCommand.h"

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "engine/render/PngCodec.h"
#include "guns/AppIcon.h"

namespace kestrix {

int RunIconCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || args[1].empty() || args[1][0] == '-') {
        err << "usage: kestrix icon DIR\n";
        return 2;
    }
    const std::filesystem::path theme = std::filesystem::path(std::string(args[1])) / "hicolor";
    const auto write = [&](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        // Empty bytes count as a failure, so an encode that yields nothing leaves no empty icon
        // behind.
        if (ec || bytes.empty() || !kx::PngCodec::WriteFile(file.string(), bytes, error)) {
            err << "kestrix icon: cannot write " << file.string() << ": " << (ec ? ec.message() : error) << "\n";
            return false;
        }
        return true;
    };
    for (const int size : AppIcon::kSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const std::vector<std::uint8_t> png = kx::PngCodec::Encode(size, size, 4, AppIcon::Pixels(size));
        if (!write(theme / dir / "apps" / "kestrix.png", png)) return 1;
    }
    const std::string svg = AppIcon::Svg();
    // This points into svg's own buffer, so svg must live until write returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(svg.data());
    if (!write(theme / "scalable" / "apps" / "kestrix.svg", {bytes, svg.size()})) return 1;
    out << "kestrix icon: " << AppIcon::kSizes.size() << " PNGs and an SVG in " << theme.string() << "\n";
    return 0;
}

}  // namespace kestrix
