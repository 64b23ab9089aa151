/*
 * Moves replays between memory, JSON text and files, plays a tap list through a simulation, and
 * computes a hash of the content a run reads. Load passes a file's text to FromJson, which checks
 * fields as it reads them and throws a runtime_error on bad input; Save writes what ToJson builds.
 * Play asks FingerAt before each step whether the finger is down. Tap lists share one form
 * throughout: strictly rising frame numbers that alternate between press and lift.
 */
#include "app/sim/Replay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonValue.h"

namespace kestrix {
namespace {

// Returns the error instead of throwing it, so that each call site says throw and visibly ends
// there.
std::runtime_error Bad(std::string_view name, const std::string& why) {
    return std::runtime_error(std::string(name) + ": " + why);
}

int IntField(const kx::JsonValue& root, std::string_view key, std::string_view name) {
    const kx::JsonValue v = root[key];
    if (!v.exists() || !v.IsInteger()) throw Bad(name, "\"" + std::string(key) + "\" must be a whole number");
    return v.AsInt();
}

// The checks come first so that stoull cannot fail: 16 hex digits fill exactly 64 bits. Capital
// letters are refused.
std::uint64_t ParseHash(std::string_view text, std::string_view name) {
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        throw Bad(name, "\"hash\" must be 16 hex digits");
    return std::stoull(std::string(text), nullptr, 16);
}

}  // namespace

// The cursor only moves forward, so a run must ask for its frames in rising order and start from a
// cursor of 0. With taps 10 and 14 the finger is down on frames 10 to 13 and up from 14 on. After
// an odd number of taps it stays down.
bool FingerAt(const std::vector<long>& taps, long frame, std::size_t& cursor) {
    while (cursor < taps.size() && taps[cursor] <= frame) ++cursor;
    return cursor % 2 == 1;  // an odd count of edges passed: the finger is down
}

std::string Replay::ToJson() const {
    std::ostringstream o;
    o << "{\"format\":\"kestrix-replay\",\"version\":" << kVersion << ",\"content\":\"" << content << "\""
      << ",\"level\":" << setup.level << ",\"gun\":" << setup.gun << ",\"skin\":" << setup.skin;
    // Either the generator's whole state or a seed is written, not both. FromJson looks for the
    // state first and requires a seed only without it.
    if (setup.rng) {
        const auto& r = *setup.rng;
        o << ",\"rng\":[" << r[0] << "," << r[1] << "," << r[2] << "," << r[3] << "]";
    } else {
        o << ",\"seed\":" << setup.seed;
    }
    char step[32];
    // Nine significant digits bring a float back to exactly the same value; fewer could change the
    // physics step and with it the whole run.
    std::snprintf(step, sizeof step, "%.9g", static_cast<double>(setup.fixedStep));
    o << ",\"arena\":[" << setup.arenaIndex << "," << (setup.arenaSame ? 1 : 0) << "],\"fixedStep\":" << step
      << ",\"maxFrames\":" << setup.maxFrames << ",\n\"taps\":[";
    for (std::size_t i = 0; i < taps.size(); ++i) o << (i ? "," : "") << taps[i];
    o << "],\n\"outcome\":\"" << OutcomeName(outcome) << "\",\"frames\":" << frames << ",\"hash\":\"" << HashText(hash)
      << "\"}\n";
    return o.str();
}

Replay Replay::FromJson(std::string_view text, std::string_view name) {
    // The lambda turns a parse failure into a runtime_error, so callers have one type to catch,
    // and still lets doc be const.
    const kx::JsonDocument doc = [&] {
        try {
            return kx::JsonDocument::Parse(text, name);
        } catch (const kx::JsonError& e) {
            throw std::runtime_error(e.what());
        }
    }();
    const kx::JsonValue root = doc.root();
    if (!root.IsObject() || !root["format"].IsString() || root["format"].AsString() != "kestrix-replay")
        throw Bad(name, "not a replay (no \"format\":\"kestrix-replay\")");
    const int version = IntField(root, "version", name);
    // The version must match exactly; an older replay is refused as well as a newer one.
    if (version != kVersion)
        throw Bad(name, "replay version " + std::to_string(version) + ", this build reads " + std::to_string(kVersion));
    Replay r;
    if (!root["content"].IsString()) throw Bad(name, "\"content\" must name the content hash");
    r.content = std::string(root["content"].AsString());
    r.setup.level = IntField(root, "level", name);
    r.setup.gun = IntField(root, "gun", name);
    r.setup.skin = IntField(root, "skin", name);
    if (root.Has("rng")) {
        const kx::JsonValue a = root["rng"];
        if (!a.IsArray() || a.size() != 4) throw Bad(name, "\"rng\" must hold 4 numbers");
        std::array<std::uint32_t, 4> s{};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!a[i].IsInteger() || a[i].AsDouble() < 0) throw Bad(name, "\"rng\" must hold 4 whole numbers");
            // Read through a double because a 32-bit word can exceed the largest int; a double
            // holds every such value exactly.
            s[i] = static_cast<std::uint32_t>(a[i].AsDouble());
        }
        r.setup.rng = s;
    } else {
        r.setup.seed = static_cast<std::uint32_t>(IntField(root, "seed", name));
    }
    // The arena and the physics step may be absent, in which case the defaults of SimSetup stand.
    if (root.Has("arena")) {
        const kx::JsonValue a = root["arena"];
        if (!a.IsArray() || a.size() != 2 || !a[0].IsInteger() || !a[1].IsInteger())
            throw Bad(name, "\"arena\" must be [index, same]");
        r.setup.arenaIndex = a[0].AsInt();
        r.setup.arenaSame = a[1].AsInt() != 0;
    }
    if (root.Has("fixedStep")) {
        if (!root["fixedStep"].IsNumber() || root["fixedStep"].AsFloat() <= 0)
            throw Bad(name, "\"fixedStep\" must be a positive number of seconds");
        r.setup.fixedStep = root["fixedStep"].AsFloat();
    }
    r.setup.maxFrames = IntField(root, "maxFrames", name);
    const kx::JsonValue taps = root["taps"];
    if (!taps.IsArray()) throw Bad(name, "\"taps\" must be a list of frames");
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (!taps[i].IsInteger() || taps[i].AsInt() < 0) throw Bad(name, "a tap frame must be a whole number >= 0");
        const long f = taps[i].AsInt();
        // Equal frames are refused too: with 10 and 10, FingerAt would pass both edges at once and
        // the press would never be seen.
        if (!r.taps.empty() && f <= r.taps.back()) throw Bad(name, "tap frames must rise");
        r.taps.push_back(f);
    }
    if (!root["outcome"].IsString()) throw Bad(name, "\"outcome\" is missing");
    const auto outcome = OutcomeFromName(root["outcome"].AsString());
    if (!outcome) throw Bad(name, "unknown outcome \"" + std::string(root["outcome"].AsString()) + "\"");
    r.outcome = *outcome;
    r.frames = IntField(root, "frames", name);
    if (!root["hash"].IsString()) throw Bad(name, "\"hash\" is missing");
    r.hash = ParseHash(root["hash"].AsString(), name);
    return r;
}

Replay Replay::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), file.string());
}

// A failed open needs no test of its own: the stream stays failed, the write does nothing and the
// last line gives false.
bool Replay::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson();
    return static_cast<bool>(out);
}

// Each line gives one touch, and # starts a comment. "12 20" presses at 12 and lifts at 20; "12"
// alone lifts at 13.
std::vector<long> ParseTapList(std::string_view text) {
    std::vector<long> taps;
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in an error matches the line in the text.
        ++n;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        long down = 0, up = 0;
        if (!(words >> down)) {
            // A line that is blank, or was only a comment, is skipped; \r is in the set for
            // Windows line ends.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            throw std::runtime_error("line " + std::to_string(n) + ": expected DOWN [UP] frame numbers");
        }
        if (!(words >> up)) up = down + 1;
        std::string rest;
        if (words >> rest) throw std::runtime_error("line " + std::to_string(n) + ": more than DOWN UP");
        // A press must come after the last lift, not on it: with 10 14 and then 14 20, both edges
        // would fall on frame 14 and the finger would never seem to lift.
        if (down < 0 || up <= down || (!taps.empty() && down <= taps.back()))
            throw std::runtime_error("line " + std::to_string(n) + ": frames must rise (a tap after the last lift)");
        taps.push_back(down);
        taps.push_back(up);
    }
    return taps;
}

std::string ContentHash(const std::filesystem::path& assetsDir) {
    std::vector<std::filesystem::path> files;
    for (const char* sub : {"config", "sections"}) {
        // With an error code a missing folder yields no files instead of an exception, so the hash
        // then covers only what was found.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(assetsDir / sub, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            // Only the records a run reads: a tileset or picture beside the maps is for the editor.
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is not specified, and the hash depends on order; sorting makes it
    // repeatable.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    // FNV-1a over 64 bits, carried on in h from call to call. The unsigned cast keeps bytes of 128
    // and up from being sign-extended.
    auto mix = [&h](const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    };
    for (const auto& f : files) {
        // The relative path with forward slashes keeps the hash free of where the assets lie and
        // of the platform's separator. Renaming a file still changes it.
        const std::string rel = std::filesystem::relative(f, assetsDir).generic_string();
        // The extra byte is the string's closing zero. It parts the name from the contents, so "a"
        // with "bc" differs from "ab" with "c".
        mix(rel.data(), rel.size() + 1);
        std::ifstream in(f, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string b = bytes.str();
        mix(b.data(), b.size());
    }
    return HashText(h);
}

SimResult Play(const SimSetup& setup, const std::vector<long>& taps, std::string& error) {
    RunSim sim;
    // On a failed start the caller gets a default result and must look at error to tell.
    if (!sim.Start(setup, error)) return {};
    std::size_t cursor = 0;
    // The finger is worked out for the frame about to be played, before Step runs it. When the
    // taps run out the last state holds, and the run goes on until Step returns false.
    while (sim.Step(FingerAt(taps, sim.frame(), cursor))) {
    }
    return sim.result();
}

}  // namespace kestrix
