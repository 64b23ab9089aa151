/*
 * Answers a read in two steps: the remote value, turned into text and parsed as the type asked
 * for, then the default registered under the same key. Reads call InitDefaults first, so the
 * built-in table fills itself on the first one. The defaults, the borrowed service pointer and the
 * generation counter share one static record, which Reset empties. Indexed reads work on the
 * result of GetString, so they see remote text and text defaults alike, but an element that does
 * not parse gives 0 instead of going back to the default.
 */
#include "profile/RSettings.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "profile/DefaultSettings.h"
#include "profile/ValueText.h"

bool RSettings::_initialized = false;

namespace {

// A key sits in at most one of the four maps, because Register looks through them all before
// adding. std::less<> lets a string_view be looked up without building a std::string. The service
// is borrowed and has to outlive its use here.
struct Defaults {
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::vector<int>, std::less<>> intArrays;
    const kx::RemoteConfig* service = nullptr;
    unsigned generation = 0;
};

// Built on the first call, so a default registered during static initialization still finds its
// maps ready.
Defaults& D() {
    static Defaults d;
    return d;
}

// The pointer leads into the map itself. Later insertions leave it valid; Reset, which clears the
// maps, does not.
template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Tests the pointers, not the values, so a default of 0 or of empty text still counts as
// registered.
bool Registered(std::string_view key) {
    const Defaults& d = D();
    return Lookup(d.ints, key) || Lookup(d.floats, key) || Lookup(d.texts, key) || Lookup(d.intArrays, key);
}

// The generation moves only when an entry is really added; a refused duplicate changes nothing a
// reader could see.
template <class Map, class V>
void Register(Map& map, std::string_view key, V value) {
    if (Registered(key)) {
        kx::Logger::Error("Remote setting '" + std::string(key) + "' already has a default; keeping the first");
        return;
    }
    map.emplace(std::string(key), std::move(value));
    ++D().generation;
}

void WarnUnreadable(std::string_view key, std::string_view text, std::string_view wanted) {
    kx::Logger::Warning("Remote setting '" + std::string(key) + "' = '" + std::string(text) + "' is not " +
                        std::string(wanted) + "; using the built-in default");
}

int DefaultInt(std::string_view key, bool textBools) {
    const Defaults& d = D();
    if (const int* v = Lookup(d.ints, key)) return *v;
    if (const float* v = Lookup(d.floats, key)) return static_cast<int>(std::trunc(*v));
    if (const std::string* t = Lookup(d.texts, key)) {
        if (textBools)
            if (auto b = ValueText::ToBool(*t)) return *b ? 1 : 0;
        return ValueText::ToInt(*t).value_or(0);
    }
    return 0;
}

// Mirrors DefaultInt with the float map first; an int default is widened, so 3 reads as 3.0.
float DefaultFloat(std::string_view key) {
    const Defaults& d = D();
    if (const float* v = Lookup(d.floats, key)) return *v;
    if (const int* v = Lookup(d.ints, key)) return static_cast<float>(*v);
    if (const std::string* t = Lookup(d.texts, key)) return ValueText::ToFloat(*t).value_or(0.0f);
    return 0.0f;
}

// Looks at text defaults only. A default registered as a number gives empty text here, while a
// remote number comes through RemoteText as digits.
std::string DefaultText(std::string_view key) {
    const std::string* t = Lookup(D().texts, key);
    return t ? *t : std::string();
}

void EnsureDefaults() { RSettings::InitDefaults(); }

}  // namespace

// The generation moves even when the same service is set again, so cached readers parse once more.
void RSettings::SetService(const kx::RemoteConfig* service) {
    D().service = service;
    ++D().generation;
}

unsigned RSettings::generation() { return D().generation; }

// Brings whatever type the service holds to one text form, which the getters then parse. Text is
// asked for first, then int, float and bool. A bool becomes "1" or "0" because GetInt and GetBool
// both parse a whole number.
std::optional<std::string> RSettings::RemoteText(std::string_view key) {
    const kx::RemoteConfig* s = D().service;
    if (!s) return std::nullopt;
    if (auto t = s->GetString(key)) return t;
    if (auto i = s->GetInt(key)) return std::to_string(*i);
    if (auto f = s->GetFloat(key)) return ValueText::FromFloat(*f);
    if (auto b = s->GetBool(key)) return std::string(*b ? "1" : "0");
    return std::nullopt;
}

int RSettings::GetInt(std::string_view key) {
    EnsureDefaults();
    if (auto t = RemoteText(key)) {
        if (auto v = ValueText::ToInt(*t)) return *v;
        WarnUnreadable(key, *t, "a whole number");
    }
    return DefaultInt(key, false);
}

// A remote value counts as true when its whole number is not 0, so 5 is true. Truth words are
// tried only for a text default, through the second argument of DefaultInt.
bool RSettings::GetBool(std::string_view key) {
    EnsureDefaults();
    if (auto t = RemoteText(key)) {
        if (auto v = ValueText::ToInt(*t)) return *v != 0;
        WarnUnreadable(key, *t, "a whole number");
    }
    return DefaultInt(key, true) != 0;
}

float RSettings::GetFloat(std::string_view key) {
    EnsureDefaults();
    if (auto t = RemoteText(key)) {
        if (auto v = ValueText::ToFloat(*t)) return *v;
        WarnUnreadable(key, *t, "a number");
    }
    return DefaultFloat(key);
}

std::string RSettings::GetString(std::string_view key) {
    EnsureDefaults();
    if (auto t = RemoteText(key)) return *t;
    return DefaultText(key);
}

std::optional<std::vector<std::string>> RSettings::GetStringsArray(std::string_view key) {
    const std::string text = GetString(key);
    if (text.empty()) return std::nullopt;
    return ValueText::Split(text, ' ');
}

// Only a default registered as a list can stand in here; a text default under the same key is not
// split. With neither value the result is an empty list and an error in the log, so callers must
// cope with no elements.
std::vector<int> RSettings::GetIntArray(std::string_view key) {
    EnsureDefaults();
    if (auto t = RemoteText(key)) {
        if (auto v = ValueText::ToIntList(*t, ',')) return *v;
        WarnUnreadable(key, *t, "a list of whole numbers");
    }
    if (const auto* v = Lookup(D().intArrays, key)) return *v;
    kx::Logger::Error("Remote setting '" + std::string(key) + "' has no value and no default list");
    return {};
}

// With "10 20 30" last is 2: index 5 gives "30" when clamped and empty text otherwise, and index
// -1 gives "10". The empty check comes first, so an empty setting gives empty text even when
// clamping.
std::string RSettings::IndexedElement(std::string_view key, int index, bool clampIndex) {
    const std::string text = GetString(key);
    if (text.empty()) return {};
    const std::vector<std::string> parts = ValueText::Split(text, ' ');
    const int last = static_cast<int>(parts.size()) - 1;
    if (index < 0) index = 0;
    if (index > last) {
        if (!clampIndex) return {};
        index = last;
    }
    return parts[static_cast<size_t>(index)];
}

// An empty element gives 0 without a warning, since a missing index is an ordinary answer; only
// text that is present but unreadable is logged.
int RSettings::GetInt(std::string_view key, int index, bool clampIndex) {
    const std::string e = IndexedElement(key, index, clampIndex);
    if (e.empty()) return 0;
    if (auto v = ValueText::ToInt(e)) return *v;
    WarnUnreadable(key, e, "a whole number");
    return 0;
}

float RSettings::GetFloat(std::string_view key, int index, bool clampIndex) {
    const std::string e = IndexedElement(key, index, clampIndex);
    if (e.empty()) return 0.0f;
    if (auto v = ValueText::ToFloat(e)) return *v;
    WarnUnreadable(key, e, "a number");
    return 0.0f;
}

std::string RSettings::GetString(std::string_view key, int index, bool clampIndex) {
    return IndexedElement(key, index, clampIndex);
}

void RSettings::SetDefault(std::string_view key, int value) { Register(D().ints, key, value); }
// Bools share the int map as 1 or 0, so GetBool and GetInt read the same default.
void RSettings::SetDefault(std::string_view key, bool value) { Register(D().ints, key, value ? 1 : 0); }
void RSettings::SetDefault(std::string_view key, float value) { Register(D().floats, key, value); }
void RSettings::SetDefault(std::string_view key, double value) { Register(D().floats, key, static_cast<float>(value)); }
void RSettings::SetDefault(std::string_view key, std::string_view value) {
    Register(D().texts, key, std::string(value));
}
void RSettings::SetDefault(std::string_view key, std::vector<int> value) {
    Register(D().intArrays, key, std::move(value));
}

bool RSettings::HasDefault(std::string_view key) { return Registered(key); }

// Runs its body once until the next Reset. A key registered earlier through SetDefault keeps that
// value, and the built-in one is refused with an error in the log.
void RSettings::InitDefaults() {
    if (_initialized) return;
    _initialized = true;
    using DS = DefaultSettings;
    SetDefault("ReviveCost", DS::ReviveCost);
    SetDefault("PlaysToGold", DS::PlaysToGold);
    SetDefault("NotifLevel1", DS::NotifLevel1);
    SetDefault("NotifLevel2", DS::NotifLevel2);
    SetDefault("FreeGiftAmmount", std::vector<int>(DS::FreeGiftAmmount.begin(), DS::FreeGiftAmmount.end()));
    SetDefault("StarGiftAmmount", std::vector<int>(DS::StarGiftAmmount.begin(), DS::StarGiftAmmount.end()));
    SetDefault("FreeChestRaw", std::vector<int>(DS::Free_CHEST.begin(), DS::Free_CHEST.end()));
    SetDefault("StarChestRaw", std::vector<int>(DS::Star_CHEST.begin(), DS::Star_CHEST.end()));
    // Each row yields two keys from its name: a row named X gives "X_GUN" and "X_SKINS". Names
    // must therefore be unique across the table.
    for (const auto& row : DS::Guns) {
        SetDefault(std::string(row.name) + "_GUN", row.gun);
        SetDefault(std::string(row.name) + "_SKINS", row.skins);
    }
    SetDefault("RateUsUrlA", DS::RateUsUrlA());
    SetDefault("TermsUrl", DS::TermsUrl());
    SetDefault("PrivacyUrl", DS::PrivacyUrl());
}

void RSettings::Reset() {
    Defaults& d = D();
    d.ints.clear();
    d.floats.clear();
    d.texts.clear();
    d.intArrays.clear();
    d.service = nullptr;
    // Counted up, not set back to 0: a reader holding an old number could otherwise meet it again
    // and keep a stale parse.
    ++d.generation;
    _initialized = false;
}
