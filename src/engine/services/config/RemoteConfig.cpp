/*
 * Loads a flat JSON object into a map of typed values and converts them on lookup. The file
 * constructor reads a bounded amount of text and hands it to Parse, as FromString does with text
 * it is given. Parse stores scalars under their keys, and the getters reach them through Find,
 * returning nullopt when the stored type or range does not fit. Load failures are logged and leave
 * the map empty, so callers see only absent values.
 */
#include "engine/services/config/RemoteConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Logger.h"

namespace kx {

RemoteConfig::RemoteConfig(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto refuse = [&name](const std::string& why) {
        Logger::Warning("RemoteConfig: '" + name + "' " + why + "; using built-in defaults");
    };
    // Non-blocking: opening a FIFO with no writer must not wait for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // not delivered yet: defaults
        Logger::Error("RemoteConfig: cannot read '" + name + "' (" + std::strerror(errno) +
                      "); using built-in defaults");
        return;
    }
    // Closes the descriptor on each of the early returns below, and also if a string allocation
    // throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the very one read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse("is not a regular file");
        return;
    }
    const std::string tooBig = "is over 1 MiB, the most remote settings may be";
    if (info.st_size > static_cast<off_t>(kMaxFileBytes)) {
        refuse(tooBig);
        return;
    }
    // Room for one byte past what fstat said, up to the limit: a file that grew is still caught.
    std::string text(std::min(static_cast<std::size_t>(info.st_size) + 4096, kMaxFileBytes + 1), '\0');
    std::size_t have = 0;
    // A read may return less than asked for, so the loop goes on until end of file or a full
    // buffer that may not grow further.
    while (have < text.size()) {
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Logger::Error("RemoteConfig: cannot read '" + name + "' (" + std::strerror(errno) +
                          "); using built-in defaults");
            return;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        // A full buffer may mean the file grew after fstat. A size of 100 gives 4196 bytes of
        // room, then 8392, and so on up to one byte over the limit.
        if (have == text.size() && text.size() <= kMaxFileBytes)
            text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
    }
    // The extra byte tells the cases apart: a file of exactly 1048576 bytes passes, while one that
    // has grown past it fills 1048577 and is refused.
    if (have > kMaxFileBytes) {
        refuse(tooBig);
        return;
    }
    // Cuts off the unused zero bytes, which the JSON parser would reject as trailing input.
    text.resize(have);
    Parse(text, name);
}

RemoteConfig RemoteConfig::FromString(std::string_view json, std::string_view sourceName) {
    RemoteConfig config;
    config.Parse(json, sourceName);
    return config;
}

void RemoteConfig::Parse(std::string_view json, std::string_view sourceName) {
    // Exceptions stay in here; the parse error already says "at line L, column C".
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        // parse_error for bad syntax, out_of_range for a number beyond double (4e4444)
        Logger::Error("RemoteConfig: '" + std::string(sourceName) + "' is not valid JSON (" + e.what() +
                      "); using built-in defaults");
        return;
    }
    if (!root.is_object()) {
        Logger::Error("RemoteConfig: '" + std::string(sourceName) + "' must hold one JSON object, found " +
                      root.type_name() + "; using built-in defaults");
        return;
    }
    // Keys are unique in the parsed object and values_ starts empty, so emplace never meets an
    // existing key.
    for (auto& [key, value] : root.items()) {
        switch (value.type()) {
            case nlohmann::json::value_t::boolean:
                values_.emplace(key, value.get<bool>());
                break;
            case nlohmann::json::value_t::number_integer:
                values_.emplace(key, value.get<std::int64_t>());
                break;
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // 5 arrives here and -5 in the case above.
            case nlohmann::json::value_t::number_unsigned:
                values_.emplace(key, value.get<std::uint64_t>());
                break;
            case nlohmann::json::value_t::number_float:
                values_.emplace(key, value.get<double>());
                break;
            case nlohmann::json::value_t::string:
                values_.emplace(key, value.get<std::string>());
                break;
            default:
                break;
        }
    }
}

const RemoteConfig::Value* RemoteConfig::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Each stored number type has its own range check, and a value that fails falls through to
// nullopt: 3000000000 is held as unsigned, exceeds INT_MAX and reads as absent, while 1e3 is held
// as a double and gives 1000.
std::optional<int> RemoteConfig::GetInt(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<std::int64_t>(v))
        if (*i >= INT_MIN && *i <= INT_MAX) return static_cast<int>(*i);
    if (auto* u = std::get_if<std::uint64_t>(v))
        if (*u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(*u);
    // Range first: the cast of an out-of-range double is undefined.
    if (auto* d = std::get_if<double>(v))
        if (*d >= INT_MIN && *d <= INT_MAX && std::trunc(*d) == *d) return static_cast<int>(*d);
    return std::nullopt;
}

std::optional<float> RemoteConfig::GetFloat(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    double d;
    if (auto* i = std::get_if<std::int64_t>(v))
        d = static_cast<double>(*i);
    else if (auto* u = std::get_if<std::uint64_t>(v))
        d = static_cast<double>(*u);
    else if (auto* f = std::get_if<double>(v))
        d = *f;
    else
        return std::nullopt;
    // Written as a negated comparison so that a NaN, for which each comparison is false, would be
    // refused too.
    if (!(std::fabs(d) <= FLT_MAX)) return std::nullopt;  // beyond float: undefined to convert
    return static_cast<float>(d);
}

std::optional<std::string> RemoteConfig::GetString(std::string_view key) const {
    const Value* v = Find(key);
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::nullopt;
}

std::optional<bool> RemoteConfig::GetBool(std::string_view key) const {
    const Value* v = Find(key);
    // get_if matches the stored type exactly, so a number is never converted to a bool.
    if (auto* b = v ? std::get_if<bool>(v) : nullptr) return *b;
    return std::nullopt;
}

}  // namespace kx
