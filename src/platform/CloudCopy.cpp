/*
 * Keeps one small JSON record of progress in a folder that is looked up anew on each call. Read
 * accepts the record only if both values have the expected form, and reports anything else as no
 * copy. Write builds the text by hand, puts it into a fresh temporary file in the same folder,
 * flushes it and renames it over the old copy. A failure on the way removes the temporary file and
 * leaves the previous copy in place.
 */
#include "platform/CloudCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"

namespace {
// A function-local static is built on first use, so SetDir works however early it is called. An
// empty path means no override.
std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

// "progress.json.<pid>-<random>.tmp": unique across processes and across threads of one.
std::string TempName() {
    // The counter starts at a random value once per process. Each call takes the next value
    // atomically, and the odd step means no value repeats before all 64-bit values are used.
    // Relaxed order is enough because only uniqueness matters.
    static std::atomic<std::uint64_t> next = [] {
        std::random_device seed;
        return (static_cast<std::uint64_t>(seed()) << 32) ^ seed();
    }();
    const std::uint64_t n = next.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    char name[96];
    std::snprintf(name, sizeof name, "%s.%ld-%016llx.tmp", CloudCopy::kFileName, static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(n));
    return name;
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped, as JSON forbids them raw in strings. The
        // cast keeps UTF-8 bytes of 0x80 and above, which would be negative where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}
}  // namespace

void CloudCopy::SetDir(std::filesystem::path dir) { Override() = std::move(dir); }

std::filesystem::path CloudCopy::Dir() {
    if (!Override().empty()) return Override();
    const std::string set = kx::AppSettings::Get().GetString("cloudDir");
    if (!set.empty()) return set;
    return kx::Paths::dataDir() / "cloud";
}

std::optional<CloudProgress> CloudCopy::Read() {
    const std::filesystem::path file = File();
    std::error_code ec;
    // An absent file is the normal first-run state, so it gives no warning; with the error_code
    // form, a failed check also counts as absent instead of throwing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        kx::Logger::Warning("cloud: cannot read " + file.string() + "; ignored");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text.str(), file.string());
        const kx::JsonValue root = doc.root();
        const kx::JsonValue level = root[kLvlKey], guns = root[kGunsKey];
        // Both values are checked before use, so a wrong type or a negative level rejects the
        // whole record. The inner format of the gun text is not examined here.
        if (!root.IsObject() || !level.IsInteger() || !guns.IsString() || level.AsInt() < 0) {
            kx::Logger::Warning("cloud: " + file.string() + " is not a progress copy; ignored");
            return std::nullopt;
        }
        return CloudProgress{level.AsInt(), std::string(guns.AsString())};
    } catch (const kx::JsonError& e) {
        kx::Logger::Warning(std::string("cloud: damaged copy ignored: ") + e.what());
        return std::nullopt;
    }
}

bool CloudCopy::Write(const CloudProgress& progress) {
    const std::filesystem::path dir = Dir(), file = File();
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, opening the temporary file
    // fails and gives the warning.
    std::filesystem::create_directories(dir, ec);
    std::string text = "{\"";
    text += kLvlKey;
    text += "\": " + std::to_string(progress.level) + ", \"";
    text += kGunsKey;
    text += "\": \"" + Escaped(progress.guns) + "\"}\n";
    // Every writer has a file of its own (another install may share the folder and write at the
    // same moment); the rename then swaps whole files, the last one winning.
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = dir / TempName();
        // O_EXCL refuses a name that already exists. Only that case is retried with a new name, up
        // to eight times; other errors would just repeat.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        kx::Logger::Warning("cloud: cannot write in " + dir.string() + ": " + std::strerror(errno));
        return false;
    }
    bool ok = true;
    // write may take only part of the text: if 40 of 60 bytes go out, the next pass sends the 20
    // from offset 40. An interrupted call is repeated, and a result of 0 counts as failure so the
    // loop cannot spin forever.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;  // the rename must not reach the disk before the text does
    // close comes first in the expression so that the descriptor is released even after an earlier
    // failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        kx::Logger::Warning("cloud: cannot write " + tmp.string());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        kx::Logger::Warning("cloud: cannot replace " + file.string() + ": " + ec.message());
        // The warning has to be logged before this call, which overwrites ec.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}
