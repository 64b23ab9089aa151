/*
 * Reads and changes the stored preferences from the command line through SPrefs. The run first
 * picks out the options, then handles seal and open, which need only the cipher, and then checks
 * the operation, its word count and TYPE before it opens the store. Get and Set convert between
 * text and typed values, and List walks the raw keys. From opening to closing, the operations
 * report through one exit code, so that the store is closed at a single place.
 */
#include "app/cli/PrefsCommand.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/Logger.h"
#include "engine/services/config/Paths.h"
#include "engine/store/KeyValueStore.h"
#include "profile/SPrefs.h"
#include "profile/ValueText.h"

namespace kestrix {
namespace {

constexpr const char* kUsage =
    "usage: kestrix prefs [--data-dir DIR] get KEY TYPE | set KEY TYPE VALUE | delete KEY | list | reset |\n"
    "                     get-raw KEY | put-raw KEY TEXT | seal TEXT | open TEXT\n"
    "TYPE: string, int, float, bool, string-array, int-array, list-int-array (arrays as JSON)\n";

enum class Type { String, Int, Float, Bool, StringArray, IntArray, ListIntArray };

// The match is exact and case-sensitive. The caller turns an empty result into a usage fault
// before the store is opened.
std::optional<Type> ParseType(std::string_view word) {
    if (word == "string") return Type::String;
    if (word == "int") return Type::Int;
    if (word == "float") return Type::Float;
    if (word == "bool") return Type::Bool;
    if (word == "string-array") return Type::StringArray;
    if (word == "int-array") return Type::IntArray;
    if (word == "list-int-array") return Type::ListIntArray;
    return std::nullopt;
}

// Log lines go to `err` while the command runs. The exit code comes from what the operation
// returns, not from these lines: a damaged file kept aside on opening is an error line, yet the
// value given is still stored.
class LogToStream {
public:
    // The sink keeps a reference to err, so err must outlive this object. Lines that are neither
    // errors nor warnings get no prefix.
    explicit LogToStream(std::ostream& err)
        : previous_(kx::Logger::SetSink([&err](kx::LogLevel level, std::string_view text) {
              err << (level == kx::LogLevel::Error     ? "error: "
                      : level == kx::LogLevel::Warning ? "warning: "
                                                       : "")
                  << text << '\n';
          })) {}
    // Puts back the sink that was active before, on whichever return path the command takes.
    ~LogToStream() { kx::Logger::SetSink(std::move(previous_)); }
    // A copy would put the previous sink back a second time, so copying is ruled out.
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

private:
    kx::Logger::Sink previous_;
};

// Takes the number as long long first, so 2147483648 is refused and not wrapped into a negative
// int. 1.0 is refused too, because JSON parsing keeps it as a floating-point number.
std::optional<int> JsonInt(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    return std::nullopt;
}

// All or nothing: [1,"2"] gives no list at all, not a shortened one. An empty array is valid and
// gives an empty list.
std::optional<std::vector<int>> JsonIntList(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const auto& e : j) {
        auto v = JsonInt(e);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// Writes `value` as `type`. Empty (with the reason in `why`) when the text is not of that type;
// else whether the setter stored it (its reason is logged).
std::optional<bool> Set(std::string_view key, Type type, std::string_view value, std::string& why) {
    const std::string k(key);
    // Each refusal in this function leaves through here, so an empty result comes with its reason
    // in why.
    auto bad = [&why](const char* reason) -> std::optional<bool> {
        why = reason;
        return std::nullopt;
    };
    switch (type) {
        case Type::String:
            return SPrefs::SetString(k, value);
        case Type::Int: {
            auto v = ValueText::ToInt(value);
            if (!v) return bad("not a whole number in int's range");
            return SPrefs::SetInt(k, *v);
        }
        case Type::Float: {
            auto v = ValueText::ToFloat(value);
            if (!v) return bad("not a number (decimal point, no comma)");
            return SPrefs::SetFloat(k, *v);
        }
        case Type::Bool: {
            auto v = ValueText::ToBool(value);
            if (!v) return bad("not true or false");
            return SPrefs::SetBool(k, *v);
        }
        // The three array types leave the switch here and share the JSON parse below.
        default:
            break;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next line tests.
    const auto j = nlohmann::json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return bad("not a JSON array");
    if (type == Type::StringArray) {
        std::vector<std::string> items;
        // The items are collected and checked before the setter is called, so a bad one leaves the
        // stored value as it was.
        for (const auto& e : j) {
            if (!e.is_string()) return bad("not a JSON array of strings");
            items.push_back(e.get<std::string>());
        }
        // An item "a;b" could not be told from the two items "a" and "b" once stored, so it is
        // refused.
        for (const auto& s : items)
            if (s.find(';') != std::string::npos) return bad("an item holds ';', the separator of the stored form");
        return SPrefs::SetStringArray(k, items);
    }
    if (type == Type::IntArray) {
        auto v = JsonIntList(j);
        if (!v) return bad("not a JSON array of ints");
        return SPrefs::SetIntArray(k, *v);
    }
    std::vector<std::vector<int>> lists;
    // [[1,2],[3]] gives two lists, while [1,2] is refused because its element 1 is not an array.
    for (const auto& e : j) {
        auto v = JsonIntList(e);
        if (!v) return bad("not a JSON array of arrays of ints");
        lists.push_back(std::move(*v));
    }
    return SPrefs::SetListIntArray(k, lists);
}

// The value as the game reads it, printed; exit 1 when it reads as the default.
int Get(std::string_view key, Type type, std::ostream& out, std::ostream& err) {
    const std::string k(key);
    // The typed getters fall back to a default, which would hide why a value is not there. So the
    // stored text is looked at first, in three steps: is there any, does it open, and does it read
    // as the type. Each failure gets its own message.
    const auto raw = SPrefs::GetRaw(k);
    if (!raw) {
        err << "kestrix prefs: no value stored under '" << k << "'\n";
        return 1;
    }
    const auto text = SPrefs::decrypt(*raw);
    if (!text) {
        err << "kestrix prefs: '" << k << "' holds text that does not open with this game's key; the game reads "
            << "its default (see get-raw)\n";
        return 1;
    }
    // Shows the opened text next to the type it failed to match, and gives the exit code for the
    // caller to return.
    auto unreadable = [&](const char* what) {
        err << "kestrix prefs: '" << k << "' opens to '" << *text << "', which is not " << what
            << "; the game reads its default\n";
        return 1;
    };
    switch (type) {
        case Type::String:
            out << *text << '\n';
            return 0;
        case Type::Int:
            // The parse is only a test. The printed number comes from the getter, the same way the
            // game obtains it.
            if (!ValueText::ToInt(*text)) return unreadable("an int");
            out << SPrefs::GetInt(k) << '\n';
            return 0;
        case Type::Float:
            if (!ValueText::ToFloat(*text)) return unreadable("a float");
            out << ValueText::FromFloat(SPrefs::GetFloat(k)) << '\n';
            return 0;
        case Type::Bool:
            if (!ValueText::ToBool(*text)) return unreadable("a bool");
            out << (SPrefs::GetBool(k) ? "true" : "false") << '\n';
            return 0;
        case Type::StringArray:
            // No test of the form here: whatever list the getter returns for the opened text is
            // printed.
            out << nlohmann::json(SPrefs::GetStringArray(k)).dump() << '\n';
            return 0;
        case Type::IntArray:
        case Type::ListIntArray:
            // A default that is not a list makes the getter throw exactly when the stored text
            // does not read, so the tool sees what the game would.
            try {
                if (type == Type::IntArray)
                    out << nlohmann::json(SPrefs::GetIntArray(k, "-")).dump() << '\n';
                else
                    out << nlohmann::json(SPrefs::GetListIntArray(k, "-")).dump() << '\n';
            } catch (const std::invalid_argument&) {
                return unreadable(type == Type::IntArray ? "an int-array" : "a list-int-array");
            }
            return 0;
    }
    // Each Type has returned above; this line only gives the function a value on its last path.
    return 1;
}

int List(std::ostream& out, std::ostream& err) {
    // A second handle on the file that SPrefs already has open, used to walk the key names.
    // Decryption still goes through SPrefs.
    auto store = kx::KeyValueStore::Open(kx::Paths::dataDir() / "prefs.db");
    if (!store) {
        err << "kestrix prefs: cannot open the store\n";
        return 1;
    }
    for (const std::string& key : store->Keys()) {
        const auto raw = store->Get(key);
        // A key that has no value when it is read is left out and does not end the listing.
        if (!raw) continue;
        nlohmann::ordered_json line;
        line["key"] = key;
        if (auto text = SPrefs::decrypt(*raw))
            line["value"] = *text;
        else
            line["raw"] = *raw;
        // Stored text need not be UTF-8 (a hand edit); show such bytes replaced, not fail.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return 0;
}

// Returns the usage exit code, so a caller can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "kestrix prefs: " << problem << '\n' << kUsage;
    return 2;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string_view>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> args;
    for (std::size_t i = 0; i < argsIn.size(); ++i) {
        // Options are picked out wherever they stand, even after the operation, so a KEY or VALUE
        // cannot be one of these words. The folder is set for the whole process at once, before
        // the store is opened; of several, the last counts.
        if (argsIn[i] == "--data-dir") {
            if (i + 1 >= argsIn.size() || argsIn[i + 1].empty()) return Usage(err, "--data-dir needs a folder");
            kx::Paths::SetDataDir(std::string(argsIn[++i]));
        } else if (argsIn[i] == "--help" || argsIn[i] == "-h") {
            out << kUsage;
            return 0;
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) return Usage(err, "which operation?");
    const std::string_view op = args[0];
    // Counts the words after the operation: set KEY TYPE VALUE has 3, so args holds 4.
    auto wants = [&](std::size_t n) { return args.size() == n + 1; };

    // Installed before the cipher and the store are used, so their log lines reach err too.
    LogToStream log(err);
    // The cipher alone: no store is opened.
    if (op == "seal" && wants(1)) {
        // Tested first because an empty result from encrypt is read below as bad UTF-8; without
        // this a missing cipher would get the wrong message.
        if (!SPrefs::HasCipher())
            return err << "kestrix prefs: no cipher (see prefs.cipherKey in the app settings)\n", 1;
        const std::string sealed = SPrefs::encrypt(args[1]);
        // The comma operator prints the message and then makes 1 the returned value.
        if (sealed.empty()) return err << "kestrix prefs: the text is not valid UTF-8, so it cannot be sealed\n", 1;
        out << sealed << '\n';
        return 0;
    }
    if (op == "open" && wants(1)) {
        const auto text = SPrefs::decrypt(args[1]);
        if (!text) return err << "kestrix prefs: not a value sealed with this game's key\n", 1;
        out << *text << '\n';
        return 0;
    }

    // Name and word count are tested together, before the store is opened, so a mistyped call does
    // not touch it. A seal or open with the wrong number of words also ends here.
    const bool known = (op == "get" && wants(2)) || (op == "set" && wants(3)) || (op == "delete" && wants(1)) ||
                       (op == "list" && wants(0)) || (op == "reset" && wants(0)) || (op == "get-raw" && wants(1)) ||
                       (op == "put-raw" && wants(2));
    if (!known) return Usage(err, "unknown operation or wrong number of words: '" + std::string(op) + "'");
    std::optional<Type> type;
    // For get and set the type is known to be present from here on, which lets the branches below
    // dereference it.
    if (op == "get" || op == "set") {
        type = ParseType(args[2]);
        if (!type) return Usage(err, "unknown TYPE '" + std::string(args[2]) + "'");
    }
    if (!SPrefs::Open(kx::Paths::dataDir() / "prefs.db")) return 1;  // the reason is logged

    int code = 0;
    if (op == "get") {
        code = Get(args[1], *type, out, err);
    } else if (op == "set") {
        std::string why;
        // Two answers in one: an empty optional means the text did not fit the type (exit 2),
        // while a false inside it means the store did not take it (exit 1).
        if (auto stored = Set(args[1], *type, args[3], why)) {
            if (!*stored) code = 1;  // the setter logged why
        } else {
            err << "kestrix prefs: '" << args[3] << "' is " << why << "; nothing was stored\n";
            code = 2;
        }
    } else if (op == "delete") {
        code = SPrefs::DeleteKey(args[1]) ? 0 : 1;
    } else if (op == "list") {
        code = List(out, err);
    } else if (op == "reset") {
        code = SPrefs::DeleteAll() ? 0 : 1;
    } else if (op == "get-raw") {
        if (auto raw = SPrefs::GetRaw(args[1]))
            out << *raw << '\n';
        else
            code = (err << "kestrix prefs: no value stored under '" << args[1] << "'\n", 1);
    } else if (op == "put-raw") {
        code = SPrefs::SetRaw(args[1], args[2]) ? 0 : 1;
    }
    // The branches above set code and do not return, so a failed operation closes the store as
    // well.
    SPrefs::Close();
    return code;
}

}  // namespace kestrix
