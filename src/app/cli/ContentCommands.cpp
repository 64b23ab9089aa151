/*
 * Inspects section maps and the assets folder from the command line. RunContentCommand parses the
 * arguments and passes them to one of three functions, which print a map as JSON, draw it into a
 * picture, or check a whole folder. Results, including the faults a check finds, go to out, while
 * usage and failures go to err. Bad input gives 2; 1 means faults were found or no window opened.
 */
#include "app/cli/ContentCommands.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenes/SectionPreviewScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "engine/window/WindowLoop.h"
#include "game/ContentNeeds.h"
#include "game/CourseTemplates.h"
#include "level/ContentCheck.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/Maps.h"
#include "level/Rooms.h"
#include "level/Section.h"
#include "level/Sections.h"

namespace kestrix {
namespace {

constexpr const char* kSectionUsage =
    "usage: kestrix section FILE [--screenshot OUT.png [--scheme 0-7] [--frames N] [--fronts] [--exit] "
    "[--assets DIR]]";
constexpr const char* kCheckUsage = "usage: kestrix content check [--assets DIR]";

// Without a format or precision, to_chars writes the shortest digits that read back as the same
// float, so 0.1f comes out as 0.1. JSON has no infinity or NaN, hence null.
std::string Number(float v) {
    if (!std::isfinite(v)) return "null";
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (v == 0.0f) v = 0.0f;  // no "-0"
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string Vector(const kx::Vector3& v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

// A whole decimal number within lo..hi.
template <class T>
bool ParseCount(std::string_view text, long lo, long hi, T& out) {
    // Parsing into a long first lets the range check run before the cast narrows the value. "7x"
    // fails because the end is not reached, too many digits set ec, and out is untouched on
    // failure.
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

// Writes the JSON by hand in a fixed key order, with the numbers formatted by Number so that
// output does not depend on the locale.
std::string SectionToJson(const Section& s) {
    std::string out = "{\n";
    out += "  \"sectionHeight\": " + std::to_string(s.sectionHeight) + ",\n";
    out += "  \"sectionIndex\": " + std::to_string(s.sectionIndex) + ",\n";
    out += "  \"sectionObjects\": [";
    for (std::size_t i = 0; i < s.sectionObjects.size(); ++i) {
        const Placement& p = s.sectionObjects[i];
        // The separator goes in front of every entry but the first, so no trailing comma is left
        // to break the JSON.
        out += i ? ",\n    " : "\n    ";
        out += "{\"index\": " + std::to_string(static_cast<int>(p.index())) + ", \"posXYZ\": " + Vector(p.posXYZ()) +
               ", \"rotation\": " + Vector(p.rotation());
        // Optional keys are written only when the placement has them, which keeps a missing speed
        // distinct from a speed of 0.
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

// The section is parsed completely before anything is written, so a bad file leaves out empty.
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

// Loads all the records before opening a window, so bad content is reported even where no window
// can open. It then runs the preview scene for the requested frames and returns the loop's code.
int RunSectionScreenshot(const std::filesystem::path& file, const SectionShot& shot, std::ostream& err) {
    // Covers the failures that return 2; the window failure below prints its own message because
    // it returns 1.
    const auto fail = [&](const std::string& what) {
        err << "kestrix section: " << what << "\n";
        return 2;
    };
    // Optionals let the records be filled inside the try and still outlive it. The preview setup
    // stores their addresses, so they must stay alive until the engine is reset.
    std::optional<Section> section;
    std::optional<Sections> course;
    std::optional<Maps> maps;
    std::optional<Rooms> rooms;
    try {
        section.emplace(TextAsset{file.stem().string(), ContentFiles::ReadText(file, Section::kMaxMapBytes)});
        course.emplace(Sections::Load(shot.assets));
        maps.emplace(Maps::Load(shot.assets));
        rooms.emplace(Rooms::Load(shot.assets));
    } catch (const ContentError& e) {
        return fail(e.what());
    }
    // Repeats the parser's range check for callers that fill a SectionShot themselves.
    if (shot.scheme < 0 || shot.scheme >= Rooms::kSchemeCount) return fail("--scheme needs 0 to 7");

    kx::WindowSettings ws;
    std::string error;
    std::unique_ptr<kx::Window> window = kx::Window::Open(ws, error);
    if (!window) {
        err << "kestrix section: " << error << "\n";
        return 1;
    }
    int code = 0;
    {
        kx::RenderSystem renderer;
        // Meshes and textures go before the GL context does: the library lives in this block.
        const kx::TemplateLibrary templates = CourseTemplates::Make(*rooms);
        SectionPreviewSetup setup;
        setup.section = &*section;
        setup.course = &*course;
        setup.maps = &*maps;
        setup.rooms = &*rooms;
        setup.templates = &templates;
        setup.scheme = shot.scheme;
        setup.fronts = shot.fronts;
        setup.exit = shot.exit;
        RegisterSectionPreviewScene(setup);
        kx::Application::targetFrameRate = 60;
        kx::SceneManager::LoadScene(kSectionPreviewSceneName);
        kx::LoopOptions lo;
        lo.screenshotPath = shot.output.string();
        lo.frames = shot.frames;
        // Each frame advances the same time, so the default 60 frames show the section after one
        // second of movement on any machine.
        lo.fixedStep = true;
        code = kx::WindowLoop::Run(*window, lo);
        // The scene has to go while the templates and the renderer still exist; both are destroyed
        // at the end of this block.
        kx::Engine::Reset();
    }
    return code;
}

int RunContentCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // The error_code overload does not throw on a path that cannot be examined; it returns false,
    // and the path is reported as not a folder.
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        err << "kestrix content check: " << assetsDir.string() << " is not a folder\n";
        return 2;
    }
    const ContentCheck check = ContentCheck::Run(assetsDir, ContentNeeds::Course());
    // Every fault is listed before the summary, so one run shows them all.
    for (const ContentCheck::Fault& f : check.faults()) out << f.file << ": " << f.problem << "\n";
    out << "content check: " << check.records() << " course records, " << (check.roomsRead() ? 1 : 0)
        << " room colour record, " << check.sectionMaps() << " section maps, ";
    if (check.faults().empty()) {
        out << "no faults\n";
        return 0;
    }
    out << check.faults().size() << (check.faults().size() == 1 ? " fault\n" : " faults\n");
    return 1;
}

// Any first word other than "section" is handled as "content", so callers test it with
// IsContentCommand beforehand.
int RunContentCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return 2;
    if (args[0] == "section") {
        // A leading dash is taken for an option in the file's place; a file really named so needs
        // a prefix such as "./".
        if (args.size() < 2 || args[1].starts_with("-")) {
            err << kSectionUsage << "\n";
            return 2;
        }
        const std::filesystem::path file{std::string(args[1])};
        // FILE alone prints JSON. Any further argument asks for a picture, so "section FILE
        // --exit" without --screenshot ends in the usage text.
        if (args.size() == 2) return RunSectionCommand(file, out, err);
        SectionShot shot;
        shot.assets = ContentFiles::DefaultAssetsDir();
        bool haveOutput = false;
        for (std::size_t i = 2; i < args.size(); ++i) {
            const std::string_view a = args[i];
            const bool more = i + 1 < args.size();
            if (a == "--screenshot" && more) {
                shot.output = std::filesystem::path(std::string(args[++i]));
                haveOutput = true;
            } else if (a == "--scheme" && more && ParseCount(args[i + 1], 0, Rooms::kSchemeCount - 1, shot.scheme)) {
                // The condition has already parsed the value, so only stepping over it remains. A
                // value out of range, such as --scheme 8, fails the condition and ends in the
                // usage branch.
                ++i;
            } else if (a == "--frames" && more && ParseCount(args[i + 1], 1, 100000, shot.frames)) {
                ++i;
            } else if (a == "--assets" && more) {
                shot.assets = std::filesystem::path(std::string(args[++i]));
            } else if (a == "--fronts") {
                shot.fronts = true;
            } else if (a == "--exit") {
                shot.exit = true;
            } else {
                err << kSectionUsage << "\n";
                return 2;
            }
        }
        if (!haveOutput) {
            err << kSectionUsage << "\n";
            return 2;
        }
        return RunSectionScreenshot(file, shot, err);
    }
    // content check [--assets DIR]
    if (args.size() < 2 || args[1] != "check") {
        err << kCheckUsage << "\n";
        return 2;
    }
    std::filesystem::path assets = ContentFiles::DefaultAssetsDir();
    // Only two or four words are accepted: "content check --assets" has three and gets the usage
    // text, as do four words with another option.
    if (args.size() == 4 && args[2] == "--assets") {
        assets = std::filesystem::path(std::string(args[3]));
    } else if (args.size() != 2) {
        err << kCheckUsage << "\n";
        return 2;
    }
    return RunContentCheck(assets, out, err);
}

}  // namespace kestrix
