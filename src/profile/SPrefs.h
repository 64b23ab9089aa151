#pragma once
// Typed access to the player's preference store. Every value is sealed (DES-CBC over UTF-16LE,
// Base64) before it is stored, so a hand-edited value reads as its default. Keys stay plain.
// Every setter commits at once: once it returns, the value survives a crash or a kill.
// Main thread only.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {
class KeyValueStore;
}

class SPrefs {
public:
    SPrefs() = delete;

    // Opens the store at `file` with the cipher from the app settings. Until this is called the
    // first use opens <data dir>/prefs.db. Returns false (error logged) if no store can be had:
    // then reads give their defaults and writes are dropped.
    static bool Open(const std::filesystem::path& file);
    // Closes the store (tests reopen to see what a new launch would read).
    static void Close();

    // Setters return false, with an error logged, when nothing was stored: no store, no cipher, a
    // failed write, or text that is not valid UTF-8 (it cannot be sealed). The old value stays.
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // The ints in one committed write: a kill leaves all of them or none (a balance and the
    // amount it was credited from).
    static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // Joined with ";". An empty array stores the empty text, which reads back as one empty string.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);
    static std::vector<std::string> GetStringArray(std::string_view key, std::string_view defaultValue = "0");
    // Like SetStringArray but stored without the cipher. An absent key reads as an empty array
    // when defaultValue is empty, else defaultValue split at ";".
    static bool SetStringArrayEasy(std::string_view key, const std::vector<std::string>& values);
    static std::vector<std::string> GetStringArrayEasy(std::string_view key, std::string_view defaultValue = "");

    // Joined with ",". Trap: the default text is parsed without protection, so a default that is
    // not a ","-list of integers (the empty text included) throws std::invalid_argument.
    static bool SetIntArray(std::string_view key, const std::vector<int>& values);
    static std::vector<int> GetIntArray(std::string_view key, std::string_view defaultValue);
    // Inner lists joined with ",", then with "|". The empty text is no lists at all, so [[]]
    // reads back as []. The default follows the same trap as GetIntArray.
    static bool SetListIntArray(std::string_view key, const std::vector<std::vector<int>>& values);
    static std::vector<std::vector<int>> GetListIntArray(std::string_view key, std::string_view defaultValue);

    static bool HasKey(std::string_view key);
    // False when the store is unavailable (its open logged why) or the write failed (logged).
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Every setter already commits; kept for call sites that want to say so.
    static void Save() {}

    // Empty when there is no cipher (HasCipher) or the text is not valid UTF-8.
    static std::string encrypt(std::string_view text);
    // Whether the app settings give a usable cipher.
    static bool HasCipher();
    // Empty when the text is not a sealed value under this app's key.
    static std::optional<std::string> decrypt(std::string_view sealed);

    // The stored text as it is on disk (for the prefs tool and tests).
    static std::optional<std::string> GetRaw(std::string_view key);
    static bool SetRaw(std::string_view key, std::string_view text);

private:
    static kx::KeyValueStore* Store();
    static std::optional<std::string> Opened(std::string_view key);
};
