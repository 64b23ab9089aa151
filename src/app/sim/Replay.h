#pragma once
// A run's inputs and what it came to, as a small versioned JSON file:
//   {"format":"kestrix-replay","version":1,"content":"<hash of the content>",
//    "level":N,"gun":G,"skin":S,"seed":X | "rng":[a,b,c,d],"arena":[i,same],"fixedStep":0.02,
//    "maxFrames":M,"taps":[down,up,down,up,...],"outcome":"finished","frames":F,"hash":"<16 hex>"}
// Taps are frame numbers counted from the first frame after the run's set-up; a finger is down from
// a `down` frame up to (not including) the next `up` frame; a last `down` without an `up` is held
// to the end. Frames rise strictly.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/RunSim.h"

namespace kestrix {

struct Replay {
    static constexpr int kVersion = 1;
    std::string content;  // ContentHash() of the content it was made with
    SimSetup setup;
    std::vector<long> taps;
    SimOutcome outcome = SimOutcome::Running;
    long frames = 0;
    std::uint64_t hash = 0;

    std::string ToJson() const;
    // Throws std::runtime_error with a one-line reason.
    static Replay FromJson(std::string_view text, std::string_view name);
    static Replay Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

// A finger state per frame from `taps` (see Replay).
bool FingerAt(const std::vector<long>& taps, long frame, std::size_t& cursor);

// Taps from a plain text list: one tap a line, "DOWN" (lifted the next frame) or "DOWN UP";
// '#' starts a comment. Throws std::runtime_error with a one-line reason.
std::vector<long> ParseTapList(std::string_view text);

// FNV-1a over the names and bytes of every .json file under config/ and sections/ of `assetsDir`, in
// name order: any change of a number or a map changes it. 16 hex digits.
std::string ContentHash(const std::filesystem::path& assetsDir);

// Runs the replay's set-up and taps; the result of the whole run.
SimResult Play(const SimSetup& setup, const std::vector<long>& taps, std::string& error);

}  // namespace kestrix
