/*
 * Carries typed values to and from a key-value store as sealed text. A typed setter formats its
 * value and hands it to SetString, which seals it and writes through SetRaw; a getter goes back
 * through GetRaw and decrypt, then parses, and takes the default if a step fails. SetInts seals
 * several values itself to write them together, and the two Easy methods skip the cipher. The
 * store and the cipher live in one static record, are made on first use and are dropped by Close.
 */
#include "profile/SPrefs.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Logger.h"
#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"
#include "engine/services/crypto/DesCipher.h"
#include "engine/store/KeyValueStore.h"
#include "profile/ValueText.h"

namespace {

// The tried flag remembers that an open was attempted, so a failed one is not repeated at every
// read and write.
struct State {
    std::unique_ptr<kx::KeyValueStore> store;
    std::optional<kx::DesCipher> cipher;
    bool tried = false;
};

State& S() {
    static State s;
    return s;
}

// Builds the cipher from the app settings on first need. Unlike the store, a failed attempt is not
// remembered: the next call tries again. The pointer leads into the static record and is good
// until Close.
const kx::DesCipher* Cipher() {
    State& s = S();
    if (!s.cipher) {
        const auto& settings = kx::AppSettings::Get();
        s.cipher = kx::DesCipher::Create(settings.GetString("prefs.cipherKey"), settings.GetString("prefs.cipherIv"));
    }
    return s.cipher ? &*s.cipher : nullptr;
}

// Only for defaults passed in by callers. Stored text never comes here, so an exception points at
// the call site and not at the player's data.
std::vector<int> ParseDefaultIntList(std::string_view text) {
    auto v = ValueText::ToIntList(text, ',');
    if (!v) throw std::invalid_argument("int list default is not a list of integers: '" + std::string(text) + "'");
    return *v;
}

// "1,2||3" gives [1,2], [] and [3]: an empty part is an empty list, handled before the integer
// parser sees it. One unreadable part rejects the whole text, so a caller never gets half a value.
std::optional<std::vector<std::vector<int>>> ToListIntList(std::string_view text) {
    std::vector<std::vector<int>> lists;
    if (text.empty()) return lists;
    for (const std::string& part : ValueText::Split(text, '|')) {
        if (part.empty()) {
            lists.emplace_back();
            continue;
        }
        auto inner = ValueText::ToIntList(part, ',');
        if (!inner) return std::nullopt;
        lists.push_back(std::move(*inner));
    }
    return lists;
}

}  // namespace

bool SPrefs::Open(const std::filesystem::path& file) {
    State& s = S();
    // Set before the result is known: after a failed Open, later accesses find no store and do not
    // turn to the default file.
    s.tried = true;
    s.store = kx::KeyValueStore::Open(file);
    return s.store != nullptr;
}

// Clearing the flag lets the next access open a store again, and dropping the cipher makes the
// next use read its settings afresh. Store pointers taken earlier are no longer valid.
void SPrefs::Close() {
    S().store.reset();
    S().tried = false;
    S().cipher.reset();
}

// Null when no store could be opened; each caller checks for that.
kx::KeyValueStore* SPrefs::Store() {
    State& s = S();
    if (!s.store && !s.tried) Open(kx::Paths::dataDir() / "prefs.db");
    return s.store.get();
}

std::string SPrefs::encrypt(std::string_view text) {
    const kx::DesCipher* c = Cipher();
    return c ? c->Encrypt(text) : std::string();
}

bool SPrefs::HasCipher() { return Cipher() != nullptr; }

std::optional<std::string> SPrefs::decrypt(std::string_view sealed) {
    const kx::DesCipher* c = Cipher();
    return c ? c->Decrypt(sealed) : std::nullopt;
}

// Gives the stored text untouched, so a value written by a typed setter comes back still sealed.
std::optional<std::string> SPrefs::GetRaw(std::string_view key) {
    kx::KeyValueStore* store = Store();
    return store ? store->Get(key) : std::nullopt;
}

bool SPrefs::SetRaw(std::string_view key, std::string_view text) {
    if (kx::KeyValueStore* store = Store()) return store->Set(key, text);
    kx::Logger::Error("Preference store unavailable: '" + std::string(key) + "' was not saved");
    return false;
}

// No store, no such key, no cipher and text that does not unseal all give nullopt, which is why
// the typed getters treat them alike and use the default.
std::optional<std::string> SPrefs::Opened(std::string_view key) {
    const auto raw = GetRaw(key);
    return raw ? decrypt(*raw) : std::nullopt;
}

bool SPrefs::SetString(std::string_view key, std::string_view value) {
    const kx::DesCipher* c = Cipher();
    if (!c) {
        kx::Logger::Error("Preference cipher unavailable: '" + std::string(key) + "' was not saved");
        return false;
    }
    // Empty only when the text did not seal; storing it would wipe the old value.
    const std::string sealed = c->Encrypt(value);
    if (sealed.empty()) {
        kx::Logger::Error("Preference '" + std::string(key) + "' was not saved: its text is not valid UTF-8");
        return false;
    }
    return SetRaw(key, sealed);
}

std::string SPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Opened(key);
    return v ? *v : std::string(defaultValue);
}

bool SPrefs::SetInt(std::string_view key, int value) { return SetString(key, ValueText::FromInt(value)); }

// Nothing is written unless both store and cipher are there, and SetAll gets the whole batch in
// one call.
bool SPrefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    const kx::DesCipher* c = Cipher();
    kx::KeyValueStore* store = Store();
    if (!c || !store) {
        kx::Logger::Error("Preference store or cipher unavailable: a joint write was not saved");
        return false;
    }
    std::vector<std::string> sealed;
    sealed.reserve(values.size());
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    entries.reserve(values.size());
    // All texts are sealed before the first view is taken. The entries only point into these
    // strings, so growing the vector afterwards could leave them dangling.
    for (const auto& [key, value] : values) sealed.push_back(c->Encrypt(ValueText::FromInt(value)));
    std::size_t i = 0;
    // Walks the values in the same order as the sealing loop, so position i pairs each key with
    // its own sealed text.
    for (const auto& [key, value] : values) entries.emplace_back(key, sealed[i++]);
    return store->SetAll(entries);
}

// The default also answers for text that unseals but is not a whole number, such as a value saved
// under this key as words.
int SPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto text = Opened(key);
    const auto v = text ? ValueText::ToInt(*text) : std::nullopt;
    return v.value_or(defaultValue);
}

bool SPrefs::SetFloat(std::string_view key, float value) { return SetString(key, ValueText::FromFloat(value)); }

float SPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto text = Opened(key);
    const auto v = text ? ValueText::ToFloat(*text) : std::nullopt;
    return v.value_or(defaultValue);
}

bool SPrefs::SetBool(std::string_view key, bool value) { return SetString(key, ValueText::FromBool(value)); }

bool SPrefs::GetBool(std::string_view key, bool defaultValue) {
    const auto text = Opened(key);
    const auto v = text ? ValueText::ToBool(*text) : std::nullopt;
    return v.value_or(defaultValue);
}

bool SPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    return SetString(key, ValueText::Join(values, ';'));
}

// The default is split just like stored text: "0" gives one element, and an empty default gives
// one empty string, not an empty array.
std::vector<std::string> SPrefs::GetStringArray(std::string_view key, std::string_view defaultValue) {
    const auto text = Opened(key);
    return ValueText::Split(text ? std::string_view(*text) : defaultValue, ';');
}

bool SPrefs::SetStringArrayEasy(std::string_view key, const std::vector<std::string>& values) {
    return SetRaw(key, ValueText::Join(values, ';'));
}

// A key that is present is split even when its text is empty; the default matters only when the
// key is absent or there is no store.
std::vector<std::string> SPrefs::GetStringArrayEasy(std::string_view key, std::string_view defaultValue) {
    if (const auto raw = GetRaw(key)) return ValueText::Split(*raw, ';');
    if (defaultValue.empty()) return {};
    return ValueText::Split(defaultValue, ';');
}

bool SPrefs::SetIntArray(std::string_view key, const std::vector<int>& values) {
    return SetString(key, ValueText::FromIntList(values, ','));
}

// The default is parsed only when the stored text is missing or unreadable, so a malformed default
// can go unnoticed until the first read without a saved value.
std::vector<int> SPrefs::GetIntArray(std::string_view key, std::string_view defaultValue) {
    const auto text = Opened(key);
    if (text)
        if (auto v = ValueText::ToIntList(*text, ',')) return *v;
    return ParseDefaultIntList(defaultValue);
}

// Builds the text from the inside out: [[1,2],[3]] becomes "1,2" and "3", then "1,2|3", and is
// sealed as one value.
bool SPrefs::SetListIntArray(std::string_view key, const std::vector<std::vector<int>>& values) {
    std::vector<std::string> parts;
    parts.reserve(values.size());
    for (const auto& inner : values) parts.push_back(ValueText::FromIntList(inner, ','));
    return SetString(key, ValueText::Join(parts, '|'));
}

// Stored text that does not parse as a whole gives way to the default, which is parsed, and may
// throw, only at that point.
std::vector<std::vector<int>> SPrefs::GetListIntArray(std::string_view key, std::string_view defaultValue) {
    const auto text = Opened(key);
    if (text)
        if (auto v = ToListIntList(*text)) return *v;
    auto d = ToListIntList(defaultValue);
    if (!d) throw std::invalid_argument("list default is not lists of integers: '" + std::string(defaultValue) + "'");
    return *d;
}

// Asks about the key alone: a value that no longer unseals still counts as present, though its
// getter gives the default.
bool SPrefs::HasKey(std::string_view key) {
    kx::KeyValueStore* store = Store();
    return store && store->Has(key);
}

bool SPrefs::DeleteKey(std::string_view key) {
    if (kx::KeyValueStore* store = Store()) return store->Remove(key);
    return false;  // the failed open said why
}

// Clears the whole store, the values written without the cipher included.
bool SPrefs::DeleteAll() {
    if (kx::KeyValueStore* store = Store()) return store->Clear();
    return false;
}
