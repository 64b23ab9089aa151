/*
 * Builds the whole sound bank in memory, then either prints a table measuring its clips or writes
 * them out as WAV files. RunSoundsCommand picks the action from the first option, and List and
 * Export each make their own bank, so no state is shared between them. PeakDb and Loudness only
 * read a clip. Results go to standard output and errors to standard error.
 */
#include "app/cli/SoundsCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "audio/synth/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/audio/synth/SampleBuffer.h"

namespace kestrix {
namespace {

constexpr const char* kUsage =
    "Usage: kestrix sounds --list\n"
    "       kestrix sounds --export DIR\n"
    "\n"
    "The game's sounds and music, made by its own synthesiser.\n"
    "  --list          print every clip: channels, length, peak level\n"
    "  --export DIR    write every clip as a 16-bit WAV file DIR/<name>.wav\n"
    "  --help          show this help\n";

// Takes the largest absolute sample over both the float and the 16-bit data, with 16-bit values
// scaled to the same range by 32768. A peak of 0.5 gives about -6.02 dB, and -32768 gives exactly
// 0 dB. Silence has no logarithm, so it is reported as -180.
double PeakDb(const kx::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.floatData()) peak = std::max(peak, std::fabs(s));
    for (std::int16_t s : clip.int16Data()) peak = std::max(peak, std::fabs(static_cast<float>(s) / 32768.0f));
    return peak > 0 ? 20.0 * std::log10(peak) : -180.0;
}

// The loudness measure the recipes are levelled with (loudest 400 ms, weighted), in dB.
double Loudness(const kx::AudioClip& clip) {
    // The measure belongs to SampleBuffer, so the clip is copied into one with the same channel
    // count, rate and length.
    kx::dsp::SampleBuffer b(clip.channels(), clip.frequency(), clip.samples());
    for (std::int64_t i = 0; i < clip.samples(); ++i)
        for (int c = 0; c < clip.channels(); ++c) b.at(i, c) = clip.Sample(i, c);
    return b.Loudness();
}

int List() {
    ::SoundBank bank;
    // A steady clock is used because a change of the system time cannot disturb the measured span.
    // It covers the build alone, not the measuring in the table below.
    const auto start = std::chrono::steady_clock::now();
    bank.Build(false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-12s %3s %8s %9s %9s\n", "name", "ch", "seconds", "peak dBFS", "loudness");
    for (const auto& clip : bank.clips()) {
        if (!clip) continue;
        std::printf("%-12s %3d %8.3f %9.2f %9.1f\n", clip->name().c_str(), clip->channels(), clip->length(),
                    PeakDb(*clip), Loudness(*clip));
    }
    std::printf("%zu clips made in %.0f ms (waiting for the themes too)\n", bank.clips().size(), ms);
    return 0;
}

int Export(const std::string& dir) {
    std::error_code ec;
    // A folder that already exists is no error here, so a second export to the same place goes
    // ahead.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "kestrix sounds: cannot create '%s': %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    ::SoundBank bank;
    bank.Build(false);
    int written = 0;
    for (const auto& clip : bank.clips()) {
        if (!clip) continue;
        const std::string path = (std::filesystem::path(dir) / (clip->name() + ".wav")).string();
        std::string error;
        // The first failed write ends the export. Files written before it stay on disk, and the
        // closing count is not printed.
        if (!kx::WavCodec::Write(path, *clip, error)) {
            std::fprintf(stderr, "kestrix sounds: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("kestrix sounds: wrote %d WAV files to %s\n", written, dir.c_str());
    return 0;
}

}  // namespace

int RunSoundsCommand(int argc, char** argv) {
    // Every path through the body returns, so the first option decides and later words are not
    // read, except the folder after --export. "--list --export x" just lists.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("kestrix %s\n", KESTRIX_VERSION);
            return 0;
        }
        if (a == "--list") return List();
        if (a == "--export") {
            // An empty folder name is refused like a missing one. The bound is tested first, so
            // argv[i + 1] is read only when it exists.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "kestrix sounds: --export needs a folder\n");
                return 2;
            }
            return Export(argv[i + 1]);
        }
        std::fprintf(stderr, "kestrix sounds: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    // Reached only when no option was given. The help text then goes to standard error with code
    // 2, whereas --help prints it to standard output with code 0.
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace kestrix
