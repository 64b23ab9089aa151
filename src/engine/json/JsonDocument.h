#pragma once
// A parsed JSON text. Parsing is strict (no comments, no trailing text); a text that does not parse
// throws JsonError with the resource name and the line, column and byte of the fault.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/json/JsonValue.h"

namespace kx {

class JsonDocument {
public:
    // `resource` names the text in error messages (a file path or an asset name).
    static JsonDocument Parse(std::string_view text, std::string_view resource);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    JsonValue root() const;

private:
    JsonDocument();
    std::unique_ptr<nlohmann::json> json_;
};

}  // namespace kx
