/*
 * Describes the wanted font as a fontconfig pattern, asks for the best match and accepts it only
 * once it proves to be the font requested. fontconfig tends to offer some font whatever the name,
 * so the family, file and weight of the match are tested in turn, and each rejection leaves its
 * own reason in the error string. The request and the match are two patterns owned by the lookup,
 * and both are destroyed before it returns.
 */
#include "engine/ui/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kx {
namespace {

// fontconfig 2.14 drops a few blocks while it parses its configuration files. Allocations made
// inside this scope (on this thread) are not reported as leaks; only fontconfig allocates here
// beyond strings that are freed before it ends.
struct LibraryLeaksExcused {
#if defined(__SANITIZE_ADDRESS__)
    LibraryLeaksExcused() { __lsan_disable(); }
    ~LibraryLeaksExcused() { __lsan_enable(); }
#else
    LibraryLeaksExcused() = default;
#endif
    LibraryLeaksExcused(const LibraryLeaksExcused&) = delete;
    LibraryLeaksExcused& operator=(const LibraryLeaksExcused&) = delete;
};

// Ignores ASCII case, so "dejavu sans" equals "DejaVu Sans". The sizes are compared first because
// this form of std::equal would otherwise read past the end of a shorter b.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which bytes of a UTF-8 name can be
               // where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string FontLocator::Find(std::string_view family, bool bold, std::string& error) {
    error.clear();
    // A string_view need not end in a null, but fontconfig reads a C string.
    const std::string name(family);
    [[maybe_unused]] const LibraryLeaksExcused excused;
    if (!FcInit()) {
        error = "fontconfig could not start, so no font can be found";
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before the match: first the configured rules and aliases, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    std::string file;
    if (match == nullptr || result != FcResultMatch) {
        error = "fontconfig found no font for '" + name + "' (install the package fonts-dejavu-core)";
    } else {
        FcChar8* matchedFamily = nullptr;
        FcChar8* path = nullptr;
        int weight = 0;
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
        FcPatternGetString(match, FC_FILE, 0, &path);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // A missing family becomes an empty string, since building a std::string from null is
        // undefined.
        const std::string got = matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : "";
        if (!SameName(got, name)) {
            error = "fontconfig has no font of the family '" + name + "' (it offered '" + got +
                    "'); install the package fonts-dejavu-core";
        } else if (path == nullptr) {
            error = "fontconfig gave no file for '" + name + "'";
        } else if (bold && weight < FC_WEIGHT_DEMIBOLD) {
            error = "the family '" + name + "' has no bold face";
        } else {
            // The path points into the match, so it is copied before the match is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
    }
    if (match) FcPatternDestroy(match);
    return file;
}

}  // namespace kx
