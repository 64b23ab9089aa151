#pragma once
// A block of float audio, mono or stereo, interleaved, nominal -1..1: what synthesis writes and
// the mastering steps (DC removal, fades, loudness, limiting) work on before it becomes a clip.
// "Looped" operations treat the buffer as a circle, so a loop stays seamless at its wrap point.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kx {
class AudioClip;
}

namespace kx::dsp {

class SampleBuffer {
public:
    SampleBuffer() = default;
    SampleBuffer(int channels, int sampleRate, std::int64_t frames);
    static SampleBuffer Seconds(int channels, int sampleRate, double seconds);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / sampleRate_; }
    std::span<float> data() { return data_; }
    std::span<const float> data() const { return data_; }
    float& at(std::int64_t frame, int channel) { return data_[static_cast<std::size_t>(frame * channels_ + channel)]; }
    float at(std::int64_t frame, int channel) const {
        return data_[static_cast<std::size_t>(frame * channels_ + channel)];
    }
    // Frames for a duration at this rate.
    std::int64_t FramesOf(double seconds) const;

    // Adds `src` starting at frame `at` with `gain`; a mono source into a stereo buffer is placed
    // with equal-power `pan` (-1 left .. 1 right). With `wrap`, what runs past the end continues
    // at the start (and a negative `at` comes in from the end); otherwise it is cut.
    void Add(const SampleBuffer& src, std::int64_t at, float gain = 1.0f, float pan = 0.0f, bool wrap = false);
    void Add(std::span<const float> mono, std::int64_t at, float gain = 1.0f, float pan = 0.0f, bool wrap = false);
    void Scale(float gain);
    // Cuts or extends (with silence) to `frames`.
    void Resize(std::int64_t frames);

    // Largest absolute sample (linear).
    float Peak() const;
    // Loudness in dB (full-scale sine = -3): the loudest 400 ms window (or the whole buffer, if
    // shorter) of the mean square after a perceptual weighting that favours presence over rumble.
    float Loudness() const;

    // Removes DC: subtracts the mean, then a gentle 12 Hz high-pass.
    void RemoveDc();
    // Raised-cosine fades, seconds.
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Cuts the tail after the last sample above `thresholdDb` and fades the new end.
    void TrimTail(float thresholdDb, double fadeSeconds);
    // Scales so that Peak() == the level given in dBFS.
    void NormalizePeak(float dbfs);
    // Scales to `loudnessDb` (see Loudness), but never so far that the limiter below would have to
    // take off more than `maxLimitDb` at the peak.
    void NormalizeLoudness(float loudnessDb, float ceilingDb, float maxLimitDb);
    // A look-ahead peak limiter: no sample ends above `ceilingDb`; the gain falls smoothly over
    // `attack` seconds before a peak and recovers over `release`.
    void Limit(float ceilingDb, double attack = 0.002, double release = 0.06, bool looped = false);

    // The clip (a float clip of the same shape); null with a message when the buffer is empty.
    std::shared_ptr<AudioClip> ToClip(std::string name, std::string& error) const;
    std::vector<float> TakeSamples() { return std::move(data_); }

private:
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::int64_t frames_ = 0;
    std::vector<float> data_;
};

}  // namespace kx::dsp
