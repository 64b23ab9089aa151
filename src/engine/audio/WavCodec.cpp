/*
 * Converts between clips and RIFF WAVE bytes in memory; Write and Read wrap Encode and Decode with
 * file access. Encode emits a fixed 44-byte header and then the samples. Decode walks the chunks
 * up to the sample data, checks the format and turns each sample into int16 before
 * AudioClip::Create builds the clip. Numbers are put together byte by byte, low byte first, so the
 * host's byte order doesn't matter.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"

namespace kx {
namespace {

// Only the low 16 bits are written; Put32 relies on this order too, so 0x11223344 becomes 44 33 22
// 11.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Neither reader checks bounds: the caller must know that 2 or 4 bytes are there.
std::uint32_t Get16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

}  // namespace

std::vector<std::uint8_t> WavCodec::Encode(const AudioClip& clip) {
    const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency());
    // A clip that isn't ready gives a header with an empty data chunk, which Decode rejects as
    // having no samples.
    const std::uint64_t count = clip.isReady() ? static_cast<std::uint64_t>(clip.samples()) * channels : 0;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(count * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame below: 44100 Hz stereo gives 176400 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    const auto i16 = clip.int16Data();
    const auto f32 = clip.floatData();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::int32_t s;
        if (clip.format() == AudioClip::Format::Int16) {
            s = i16[i];
        } else {
            s = static_cast<std::int32_t>(std::lround(std::clamp(f32[i], -1.0f, 1.0f) * 32767.0f));
        }
        // The mask keeps the two's complement bits: -1 is stored as FF FF.
        Put16(out, static_cast<std::uint32_t>(s) & 0xFFFF);
    }
    return out;
}

std::shared_ptr<AudioClip> WavCodec::Decode(std::span<const std::uint8_t> file, std::string name, std::string& error) {
    const std::uint8_t* p = file.data();
    // The size in bytes 4 to 7 isn't checked; the real length of `file` bounds the reads.
    if (file.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "wav: not a RIFF WAVE file";
        return nullptr;
    }
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    std::span<const std::uint8_t> data;
    std::size_t pos = 12;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. The walk stops at the first data
    // chunk, so fmt must come before it, and unknown chunks are skipped.
    while (pos + 8 <= file.size()) {
        const std::uint8_t* chunk = p + pos;
        const std::uint64_t size = Get32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                error = "wav: the fmt chunk is truncated";
                return nullptr;
            }
            format = Get16(p + body);
            channels = Get16(p + body + 2);
            rate = Get32(p + body + 4);
            bits = Get16(p + body + 14);
            // The sub-format's first two bytes hold the real format code, at offset 24, hence the
            // need for 26 bytes.
            if (format == 0xFFFE && size >= 26) format = Get16(p + body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk that claims more than the file holds is cut to what is there.
            data = file.subspan(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, available)));
            break;
        }
        if (size > available) break;
        // Bodies are padded to an even length: a size of 5 moves on by 6. If the pad byte is
        // missing at the end, `pos` passes the file size and the loop ends.
        pos = body + static_cast<std::size_t>(size) + (size & 1);
    }
    if (!haveFmt) {
        error = "wav: no fmt chunk";
        return nullptr;
    }
    if (data.empty()) {
        error = "wav: no samples (missing or empty data chunk)";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "wav: unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = "wav: " + std::to_string(channels) + " channels (only mono and stereo are read)";
        return nullptr;
    }
    const std::size_t width = bits / 8;
    // Drops an incomplete last frame: 11 bytes of 16-bit stereo are 5 samples, or 2 whole frames,
    // so 4 are read.
    const std::size_t count = data.size() / width / channels * channels;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data.data() + i * width;
        float v = 0;
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about
                // 0.992.
                v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
                break;
            case 16:
                // Copied without the trip through float, so 16-bit files keep their exact values;
                // `continue` skips the scaling below.
                out[i] = static_cast<std::int16_t>(Get16(s));
                continue;
            case 24:
                // The three bytes go into the top of a 32-bit word, so the shift back down extends
                // the sign: FF FF FF becomes -1, not 16777215.
                v = static_cast<float>(static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) |
                                                                 (static_cast<std::uint32_t>(s[2]) << 24)) >>
                                       8) /
                    8388608.0f;
                break;
            case 32:
                if (flt) {
                    const std::uint32_t u = Get32(s);
                    std::memcpy(&v, &u, 4);
                    // Rounding NaN to an integer has no defined result, so non-finite samples
                    // become silence.
                    if (!std::isfinite(v)) v = 0;
                } else {
                    v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Get32(s))) / 2147483648.0);
                }
                break;
        }
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    auto clip =
        AudioClip::Create(std::move(name), static_cast<int>(channels), static_cast<int>(rate), std::move(out), error);
    if (!clip) error = "wav: " + error;
    return clip;
}

bool WavCodec::Write(const std::string& path, const AudioClip& clip, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches both a failed open and a failed write, since either leaves the stream in a failed
    // state.
    if (!f) {
        error = "wav: cannot write '" + path + "'";
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> WavCodec::Read(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "wav: cannot open '" + path + "'";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The clip is named after the file without folder or extension: "sfx/hit.wav" gives "hit".
    return Decode(bytes, std::filesystem::path(path).stem().string(), error);
}

}  // namespace kx
