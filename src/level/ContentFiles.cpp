/*
 * Turns an assets folder and a resource name into a path, and a path into size-checked text.
 * LoadSection and LoadLevel differ only in the folder they pick: both hand the name to LoadFrom,
 * which vets it, adds .json and calls ReadText. Failures found on the way leave as a ContentError
 * naming the file or the refused name, so a caller gets the text or an exception, not a partial
 * result.
 */
#include "level/ContentFiles.h"

#include <fstream>
#include <system_error>

#include "engine/services/config/Paths.h"
#include "level/ContentError.h"

namespace fs = std::filesystem;

std::string ContentFiles::ReadText(const fs::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    // With an error_code the call does not throw, so a folder, a missing file and a failed lookup
    // all give false and end here.
    if (!fs::is_regular_file(file, ec)) throw ContentError(file.string(), "no such file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) throw ContentError(file.string(), "cannot read the file size: " + ec.message());
    if (size > maxBytes) {
        throw ContentError(file.string(), "the file is " + std::to_string(size) + " bytes; the limit is " +
                                              std::to_string(maxBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "cannot open the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after the size check yields fewer bytes than asked for; this cuts off the
    // unfilled zero bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew after the size check is still cut off at the limit, never read whole.
    if (in.peek() != std::char_traits<char>::eof()) {
        throw ContentError(file.string(),
                           "the file grew while it was read; the limit is " + std::to_string(maxBytes) + " bytes");
    }
    return text;
}

// Plain ranges, unlike isalnum, do not depend on the locale, and they refuse the bytes of
// non-ASCII letters.
bool ContentFiles::IsResourceName(std::string_view name) {
    if (name.empty()) return false;
    for (const char ch : name) {
        const bool ok =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

TextAsset LoadFrom(const fs::path& dir, std::string_view name) {
    // This must come before the path is built: dir / name would climb out with '../x' and drop dir
    // altogether for an absolute name.
    if (!ContentFiles::IsResourceName(name)) {
        throw ContentError("'" + std::string(name) + "'", "not a resource name (letters, digits, '_' and '-' only)");
    }
    return TextAsset{std::string(name), ContentFiles::ReadText(dir / (std::string(name) + ".json"))};
}

}  // namespace

TextAsset ContentFiles::LoadSection(const fs::path& assetsDir, std::string_view name) {
    return LoadFrom(SectionsDir(assetsDir), name);
}

TextAsset ContentFiles::LoadLevel(const fs::path& assetsDir, std::string_view name) {
    return LoadFrom(LevelsDir(assetsDir), name);
}

fs::path ContentFiles::SectionsFile(const fs::path& assetsDir) { return assetsDir / "config" / "sections.json"; }
fs::path ContentFiles::MapsFile(const fs::path& assetsDir) { return assetsDir / "config" / "maps.json"; }
fs::path ContentFiles::SectionsDir(const fs::path& assetsDir) { return assetsDir / "sections"; }
fs::path ContentFiles::LevelsDir(const fs::path& assetsDir) { return assetsDir / "levels"; }

fs::path ContentFiles::DefaultAssetsDir() { return kx::Paths::assetsDir(); }
