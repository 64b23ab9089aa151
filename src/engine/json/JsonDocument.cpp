#include "engine/json/JsonDocument.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/json/JsonError.h"

namespace kx {
namespace {

// A second, silent pass over a text that failed: the event parser reports every kind of fault
// (syntax, bad UTF-8, numbers beyond double) with the position, which the tree parser loses for some.
class FaultFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t position = 0;  // characters read when the fault was seen, from 1
    std::string what;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        position = pos;
        what = ex.what();
        return false;
    }
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ...",
// with ill-formed UTF-8 from the text replaced so the message prints cleanly.
std::string Detail(const std::string& what) {
    std::string_view s = what;
    if (const auto close = s.find("] "); !s.empty() && s.front() == '[' && close != std::string_view::npos) {
        s.remove_prefix(close + 2);
    }
    if (s.starts_with("parse error")) {
        if (const auto colon = s.find(": "); colon != std::string_view::npos) s.remove_prefix(colon + 2);
    }
    std::string clean;
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(clean), '?');
    constexpr std::size_t kMaxDetail = 200;
    if (clean.size() > kMaxDetail) {
        clean.resize(kMaxDetail);
        std::string trimmed;
        utf8::replace_invalid(clean.begin(), clean.end(), std::back_inserter(trimmed), '?');
        clean = trimmed + "...";
    }
    return clean;
}

}  // namespace

JsonDocument::JsonDocument() : json_(std::make_unique<nlohmann::json>()) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonValue JsonDocument::root() const { return JsonValue(json_.get()); }

JsonDocument JsonDocument::Parse(std::string_view text, std::string_view resource) {
    JsonDocument doc;
    *doc.json_ = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.json_->is_discarded()) return doc;

    FaultFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    // The position counts the faulty character itself; past the end it is one beyond the text.
    const std::size_t offset = std::min(finder.position > 0 ? finder.position - 1 : 0, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    throw JsonError(std::string(resource), line, column, offset,
                    finder.what.empty() ? std::string("the text is not JSON") : Detail(finder.what));
}

}  // namespace kx
