#pragma once
// Tuning values delivered as one flat JSON object, read once at start. Keys are flat names that
// may contain dots ("tm.UseServerTime" is one key, not a path). Anything missing, malformed or of
// the wrong type reads as absent, so the caller falls back to its built-in default.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kx {

class RemoteConfig {
public:
    RemoteConfig() = default;
    // A missing file gives no values and no error. Anything but a regular file (a folder, a FIFO,
    // a device) or a file over kMaxFileBytes gives no values and a warning naming it, without
    // reading it. An unreadable or malformed file, or one whose top level is not an object, logs
    // an error naming the file (and the line and column for a syntax error) and gives no values.
    explicit RemoteConfig(const std::filesystem::path& file);
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    // `sourceName` stands in for the file name in error lines.
    static RemoteConfig FromString(std::string_view json, std::string_view sourceName);

    // A number with no fractional part (5, -3, 5.0, 1e3) inside int's range; 5.5 or "5" is absent.
    std::optional<int> GetInt(std::string_view key) const;
    // Any number inside float's range, rounded to the nearest float.
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    // JSON true and false only: 0, 1 and "true" are absent.
    std::optional<bool> GetBool(std::string_view key) const;

    std::size_t size() const { return values_.size(); }

private:
    // Only the kinds a getter can return; null, arrays and objects are dropped on load.
    using Value = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

    void Parse(std::string_view json, std::string_view sourceName);
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace kx
