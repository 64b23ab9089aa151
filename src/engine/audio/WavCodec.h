#pragma once
// RIFF WAVE files: writes 16-bit PCM; reads 8-, 16-, 24- and 32-bit PCM and 32-bit float,
// mono or stereo. Float clips are written clamped to -1..1 and rounded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kx {

class AudioClip;

class WavCodec {
public:
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    // An int16 clip named `name`; null with a message in `error` when the bytes are not a WAV
    // file this reader understands (the message says which part is wrong).
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> file, std::string name, std::string& error);
    // File forms; false / null with a message when the file cannot be written or read.
    static bool Write(const std::string& path, const AudioClip& clip, std::string& error);
    static std::shared_ptr<AudioClip> Read(const std::string& path, std::string& error);
};

}  // namespace kx
