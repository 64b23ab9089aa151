#pragma once
// A JSON text that does not parse. The message names the resource and the position:
// "<resource>: malformed JSON at line L, column C (byte B): <what the parser saw>".
// Lines and columns count from 1; a column counts bytes, not characters; the byte offset counts from 0.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace kx {

class JsonError : public std::runtime_error {
public:
    JsonError(std::string resource, std::size_t line, std::size_t column, std::size_t byteOffset, std::string detail);

    const std::string& resource() const { return resource_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    std::size_t byteOffset() const { return byteOffset_; }
    const std::string& detail() const { return detail_; }
    // The message without the resource: "malformed JSON at line L, column C (byte B): <detail>".
    std::string problem() const;

private:
    std::string resource_;
    std::size_t line_;
    std::size_t column_;
    std::size_t byteOffset_;
    std::string detail_;
};

}  // namespace kx
