#pragma once
// Tunable numbers and texts, read from the remote configuration at the moment of use, each with a
// built-in default so the game plays the same without the service. A remote value that does not
// read as the type asked for falls back to the default with a warning.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {
class RemoteConfig;
}

class RSettings {
public:
    RSettings() = delete;

    // The service to read; null (the start) means an empty service.
    static void SetService(const kx::RemoteConfig* service);
    // Moves whenever a value could read differently (a new service, a default, a reset): a reader
    // that parses a text once may keep the result while this stays the same.
    static unsigned generation();

    static int GetInt(std::string_view key);
    static bool GetBool(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    // The text split at every space; empty when the text is empty.
    static std::optional<std::vector<std::string>> GetStringsArray(std::string_view key);
    // The remote text split at "," when the service holds one, else the registered default.
    static std::vector<int> GetIntArray(std::string_view key);
    // Element `index` of the text split at spaces: 0 or "" for an empty text or an index past the
    // end (clamped instead when clampIndex); a negative index reads the first element.
    static int GetInt(std::string_view key, int index, bool clampIndex);
    static float GetFloat(std::string_view key, int index, bool clampIndex);
    static std::string GetString(std::string_view key, int index, bool clampIndex);

    // Registers a default once per key; a second registration keeps the first and logs an error.
    static void SetDefault(std::string_view key, int value);
    static void SetDefault(std::string_view key, bool value);
    static void SetDefault(std::string_view key, float value);
    static void SetDefault(std::string_view key, double value);
    static void SetDefault(std::string_view key, std::string_view value);
    static void SetDefault(std::string_view key, const char* value) { SetDefault(key, std::string_view(value)); }
    static void SetDefault(std::string_view key, std::vector<int> value);
    static bool HasDefault(std::string_view key);

    static void InitDefaults();
    // Forgets every default and the service (tests).
    static void Reset();

private:
    static bool _initialized;
    static std::optional<std::string> RemoteText(std::string_view key);
    static std::string IndexedElement(std::string_view key, int index, bool clampIndex);
};
