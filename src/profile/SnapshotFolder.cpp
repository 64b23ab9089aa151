/*
 * Chooses where snapshots go and writes PNG bytes there under a name that is not yet taken. Folder
 * takes the override if one is set, else the desktop's pictures folder, else the data directory,
 * and creates nothing. Save makes the folder it is given, and reports failure by an empty path
 * with the reason in error.
 */
#include "profile/SnapshotFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/services/config/Paths.h"

namespace {

// An empty path means no override, so setting one restores the normal lookup.
std::filesystem::path& Override() {
    static std::filesystem::path base;
    return base;
}

// xdg-user-dir answers $HOME when no pictures folder is set: that is not a pictures folder.
std::filesystem::path XdgPictures() {
    // Error output is dropped, so a missing tool simply yields no text and the caller falls back.
    FILE* p = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (p == nullptr) return {};
    char buf[4096];
    std::string out;
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty()) return {};
    const char* home = std::getenv("HOME");
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a link to the home folder is
    // caught too. If the comparison fails it counts as different, and the directory test below
    // decides.
    if (home != nullptr && std::filesystem::equivalent(out, home, ec)) return {};
    if (!std::filesystem::is_directory(out, ec)) return {};
    return out;
}

}  // namespace

void SnapshotFolder::SetBaseOverride(std::filesystem::path base) { Override() = std::move(base); }

std::filesystem::path SnapshotFolder::Folder() {
    if (!Override().empty()) return Override() / kFolderName;
    std::filesystem::path base = XdgPictures();
    if (base.empty()) base = kx::Paths::dataDir();
    return base / kFolderName;
}

std::filesystem::path SnapshotFolder::Save(std::span<const std::uint8_t> png, const std::filesystem::path& folder,
                                           const std::string& stem, std::time_t when, std::string& error) {
    if (png.empty()) {
        error = "no image";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return {};
    }
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = "Kestrix-" + stem + "-" + stamp;
    // The first name has no number, the next ones end in "-2", "-3" and so on. Only a taken name
    // moves on to the next; another error ends the attempt at once.
    for (int n = 1; n <= 999; ++n) {
        const std::filesystem::path path = folder / (base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
        FILE* f = std::fopen(path.c_str(), "wbx");  // exclusive: fails when the name is taken
        if (f == nullptr) {
            if (errno == EEXIST) continue;
            error = path.string() + ": " + std::strerror(errno);
            return {};
        }
        const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
        // Closing comes first in the test so the file is closed even after a short write. Buffered
        // bytes may fail only at that point, and a partial file is removed.
        if (std::fclose(f) != 0 || !ok) {
            error = path.string() + ": write failed";
            std::filesystem::remove(path, ec);
            return {};
        }
        return path;
    }
    error = folder.string() + ": too many snapshots this second";
    return {};
}
