/*
 * Builds the texts of a JSON parse error, with and without the resource name.
 */
#include "engine/json/JsonError.h"

#include <utility>

namespace kx {
namespace {

// Shared by the constructor and problem(), so what() is always problem() with the resource in
// front.
std::string Problem(std::size_t line, std::size_t column, std::size_t byteOffset, const std::string& detail) {
    return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(byteOffset) + "): " + detail;
}

}  // namespace

// The base class is initialised first, so it reads `resource` and `detail` before they are moved
// into the members.
JsonError::JsonError(std::string resource, std::size_t line, std::size_t column, std::size_t byteOffset,
                     std::string detail)
    : std::runtime_error(resource + ": " + Problem(line, column, byteOffset, detail)),
      resource_(std::move(resource)),
      line_(line),
      column_(column),
      byteOffset_(byteOffset),
      detail_(std::move(detail)) {}

std::string JsonError::problem() const { return Problem(line_, column_, byteOffset_, detail_); }

}  // namespace kx
