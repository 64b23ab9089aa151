#include "platform/CloudCopy.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}
}  // namespace

void CloudCopy::SetDir(std::filesystem::path dir) { Override() = std::move(dir); }

std::filesystem::path CloudCopy::Dir() {
    if (!Override().empty()) return Override();
    const std::string set = kx::AppSettings::Get().GetString("cloudDir");
    if (!set.empty()) return set;
    return kx::Paths::dataDir() / "cloud";
}

std::optional<CloudProgress> CloudCopy::Read() {
    const std::filesystem::path file = File();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        kx::Logger::Warning("cloud: cannot read " + file.string() + "; ignored");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text.str(), file.string());
        const kx::JsonValue root = doc.root();
        const kx::JsonValue level = root[kLvlKey], guns = root[kGunsKey];
        if (!root.IsObject() || !level.IsInteger() || !guns.IsString() || level.AsInt() < 0) {
            kx::Logger::Warning("cloud: " + file.string() + " is not a progress copy; ignored");
            return std::nullopt;
        }
        return CloudProgress{level.AsInt(), std::string(guns.AsString())};
    } catch (const kx::JsonError& e) {
        kx::Logger::Warning(std::string("cloud: damaged copy ignored: ") + e.what());
        return std::nullopt;
    }
}

bool CloudCopy::Write(const CloudProgress& progress) {
    const std::filesystem::path dir = Dir(), file = File();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path tmp = dir / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << "{\"" << kLvlKey << "\": " << progress.level << ", \"" << kGunsKey << "\": \"" << Escaped(progress.guns)
            << "\"}\n";
        out.flush();
        if (!out) {
            kx::Logger::Warning("cloud: cannot write " + tmp.string());
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        kx::Logger::Warning("cloud: cannot replace " + file.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}
