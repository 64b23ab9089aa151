#include "app/cli/ContentCommands.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "level/ContentCheck.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/Section.h"

namespace kestrix {
namespace {

constexpr const char* kSectionUsage = "usage: kestrix section FILE";
constexpr const char* kCheckUsage = "usage: kestrix content check [--assets DIR]";

std::string Number(float v) {
    if (!std::isfinite(v)) return "null";
    if (v == 0.0f) v = 0.0f;  // no "-0"
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string Vector(const kx::Vector3& v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

}  // namespace

std::string SectionToJson(const Section& s) {
    std::string out = "{\n";
    out += "  \"sectionHeight\": " + std::to_string(s.sectionHeight) + ",\n";
    out += "  \"sectionIndex\": " + std::to_string(s.sectionIndex) + ",\n";
    out += "  \"sectionObjects\": [";
    for (std::size_t i = 0; i < s.sectionObjects.size(); ++i) {
        const Placement& p = s.sectionObjects[i];
        out += i ? ",\n    " : "\n    ";
        out += "{\"index\": " + std::to_string(static_cast<int>(p.index())) + ", \"posXYZ\": " + Vector(p.posXYZ()) +
               ", \"rotation\": " + Vector(p.rotation());
        if (p.Has(ObjectKey::speed)) out += ", \"speed\": " + Number(p.speed());
        if (p.Has(ObjectKey::sleep)) out += ", \"sleep\": " + Number(p.sleep());
        if (p.Has(ObjectKey::range)) out += ", \"range\": " + Number(p.range());
        out += "}";
    }
    out += s.sectionObjects.empty() ? "],\n" : "\n  ],\n";
    out += "  \"bulletPos\": [";
    for (std::size_t i = 0; i < s.bulletPos.size(); ++i) out += (i ? ", " : "") + Vector(s.bulletPos[i]);
    out += "],\n";
    out += "  \"starPos\": " + Vector(s.starPos) + "\n}\n";
    return out;
}

bool IsContentCommand(std::string_view word) { return word == "section" || word == "content"; }

int RunSectionCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    try {
        const TextAsset asset{file.stem().string(), ContentFiles::ReadText(file, Section::kMaxMapBytes)};
        const Section section(asset);
        out << SectionToJson(section);
        return 0;
    } catch (const ContentError& e) {
        err << "kestrix section: " << file.string() << ": " << e.problem() << "\n";
        return 2;
    }
}

int RunContentCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        err << "kestrix content check: " << assetsDir.string() << " is not a folder\n";
        return 2;
    }
    const ContentCheck check = ContentCheck::Run(assetsDir);
    for (const ContentCheck::Fault& f : check.faults()) out << f.file << ": " << f.problem << "\n";
    out << "content check: " << check.records() << " course records, " << check.sectionMaps() << " section maps, ";
    if (check.faults().empty()) {
        out << "no faults\n";
        return 0;
    }
    out << check.faults().size() << (check.faults().size() == 1 ? " fault\n" : " faults\n");
    return 1;
}

int RunContentCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return 2;
    if (args[0] == "section") {
        if (args.size() != 2 || args[1].starts_with("-")) {
            err << kSectionUsage << "\n";
            return 2;
        }
        return RunSectionCommand(std::filesystem::path(std::string(args[1])), out, err);
    }
    // content check [--assets DIR]
    if (args.size() < 2 || args[1] != "check") {
        err << kCheckUsage << "\n";
        return 2;
    }
    std::filesystem::path assets = ContentFiles::DefaultAssetsDir();
    if (args.size() == 4 && args[2] == "--assets") {
        assets = std::filesystem::path(std::string(args[3]));
    } else if (args.size() != 2) {
        err << kCheckUsage << "\n";
        return 2;
    }
    return RunContentCheck(assets, out, err);
}

}  // namespace kestrix
