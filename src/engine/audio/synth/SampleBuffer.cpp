/*
 * Mixes sounds into an interleaved float buffer, measures them and shapes the result for playback.
 * Positions and lengths are counted in frames, and a frame holds one sample per channel. The
 * mastering steps change the samples in place, so their order matters: NormalizeLoudness may leave
 * peaks above the ceiling, and Limit then brings them down. Trimming and fading also alter what
 * Peak and Loudness report, so they belong before the level steps.
 */
#include "engine/audio/synth/SampleBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Biquad.h"
#include "engine/audio/synth/DspMath.h"

namespace kx::dsp {

// A channel count other than 2 becomes mono. The data size is computed from the corrected members,
// which works because data_ is declared after them in the class.
SampleBuffer::SampleBuffer(int channels, int sampleRate, std::int64_t frames)
    : channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      frames_(frames > 0 ? frames : 0),
      data_(static_cast<std::size_t>(frames_ * channels_), 0.0f) {}

SampleBuffer SampleBuffer::Seconds(int channels, int sampleRate, double seconds) {
    return SampleBuffer(channels, sampleRate, static_cast<std::int64_t>(std::llround(seconds * sampleRate)));
}

std::int64_t SampleBuffer::FramesOf(double seconds) const {
    return static_cast<std::int64_t>(std::llround(seconds * sampleRate_));
}

// Overlapping sounds sum without clipping, so the result may exceed 1 until it is scaled or
// limited.
void SampleBuffer::Add(std::span<const float> mono, std::int64_t at, float gain, float pan, bool wrap) {
    if (frames_ == 0) return;
    const auto n = static_cast<std::int64_t>(mono.size());
    float gl = gain, gr = gain;
    if (channels_ == 2) {
        // Pan maps to an angle from 0 to a quarter turn. The factor of root 2 makes the centre
        // neutral: at pan 0 both sides get exactly the gain, while hard left gives 1.414 and 0
        // times the gain.
        const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;  // equal power
        gl = gain * std::cos(a) * 1.41421356f;
        gr = gain * std::sin(a) * 1.41421356f;
    }
    std::int64_t dst = at;
    // The remainder of a negative number is negative in C++, hence the second step: with 100
    // frames, -30 becomes 70.
    if (wrap) dst = ((at % frames_) + frames_) % frames_;
    for (std::int64_t i = 0; i < n; ++i, ++dst) {
        // The position moves one frame at a time, so one subtraction is enough to wrap, even for a
        // source that laps the buffer several times.
        if (dst >= frames_) {
            if (!wrap) break;
            dst -= frames_;
        }
        // Without wrap, a negative start skips the source's opening frames until frame 0 is
        // reached.
        if (dst < 0) continue;
        const float s = mono[static_cast<std::size_t>(i)];
        if (channels_ == 1) {
            data_[static_cast<std::size_t>(dst)] += s * gain;
        } else {
            data_[static_cast<std::size_t>(dst * 2)] += s * gl;
            data_[static_cast<std::size_t>(dst * 2 + 1)] += s * gr;
        }
    }
}

// A stereo source keeps its own image, so pan has no effect on it; into a mono buffer its sides
// are averaged. Frames are added one for one with no resampling, so both buffers need the same
// rate.
void SampleBuffer::Add(const SampleBuffer& src, std::int64_t at, float gain, float pan, bool wrap) {
    if (src.channels_ == 1) {
        Add(std::span<const float>(src.data_), at, gain, pan, wrap);
        return;
    }
    if (frames_ == 0) return;
    std::int64_t dst = wrap ? ((at % frames_) + frames_) % frames_ : at;
    for (std::int64_t i = 0; i < src.frames_; ++i, ++dst) {
        if (dst >= frames_) {
            if (!wrap) break;
            dst -= frames_;
        }
        if (dst < 0) continue;
        const float l = src.at(i, 0) * gain, r = src.at(i, 1) * gain;
        if (channels_ == 1) {
            data_[static_cast<std::size_t>(dst)] += 0.5f * (l + r);
        } else {
            data_[static_cast<std::size_t>(dst * 2)] += l;
            data_[static_cast<std::size_t>(dst * 2 + 1)] += r;
        }
    }
}

void SampleBuffer::Scale(float gain) {
    for (float& s : data_) s *= gain;
}

void SampleBuffer::Resize(std::int64_t frames) {
    // Updates frames_ first because the data size follows from it; the two must agree for at() to
    // stay in range.
    frames_ = std::max<std::int64_t>(0, frames);
    data_.resize(static_cast<std::size_t>(frames_ * channels_), 0.0f);
}

float SampleBuffer::Peak() const {
    float p = 0;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

float SampleBuffer::Loudness() const {
    if (frames_ == 0) return -180.0f;
    // Weighting after the broadcast loudness measure: a presence shelf and a rumble cut.
    std::vector<double> energy(static_cast<std::size_t>(frames_), 0.0);
    for (int c = 0; c < channels_; ++c) {
        Biquad shelf(Biquad::Type::HighShelf, 1500.0f, 0.707f, static_cast<float>(sampleRate_), 4.0f);
        Biquad cut(Biquad::Type::HighPass, 38.0f, 0.5f, static_cast<float>(sampleRate_));
        for (std::int64_t i = 0; i < frames_; ++i) {
            const float y = cut.Process(shelf.Process(at(i, c)));
            // Channel energies are summed, not averaged, so the same signal on both sides reads 3
            // dB louder than in mono.
            energy[static_cast<std::size_t>(i)] += static_cast<double>(y) * y;
        }
    }
    // At 44.1 kHz the window is 17640 frames and the hop 882.
    const std::int64_t window = std::min<std::int64_t>(frames_, FramesOf(0.4));
    const std::int64_t hop = std::max<std::int64_t>(1, FramesOf(0.02));
    double sum = 0;
    for (std::int64_t i = 0; i < window; ++i) sum += energy[static_cast<std::size_t>(i)];
    double best = sum;
    std::int64_t start = 0;
    // Slides the window with a running sum, dropping frames that leave and adding those that
    // enter, so the cost does not grow with window length. The last hop is shortened so that the
    // final window ends exactly at the buffer's end.
    while (start + window < frames_) {
        const std::int64_t next = std::min(start + hop, frames_ - window);
        for (std::int64_t i = start; i < next; ++i) {
            sum -= energy[static_cast<std::size_t>(i)];
            sum += energy[static_cast<std::size_t>(i + window)];
        }
        start = next;
        best = std::max(best, sum);
    }
    const double ms = best / static_cast<double>(window);
    // 1e-18 is -180 dB, so the floor for silence joins the measured range without a jump and log10
    // never sees zero.
    return ms > 1e-18 ? static_cast<float>(10.0 * std::log10(ms)) : -180.0f;
}

void SampleBuffer::RemoveDc() {
    for (int c = 0; c < channels_; ++c) {
        double mean = 0;
        for (std::int64_t i = 0; i < frames_; ++i) mean += at(i, c);
        mean /= static_cast<double>(std::max<std::int64_t>(1, frames_));
        // Each channel gets a fresh filter so no state leaks across. Taking off the mean first
        // spares the filter a large step at the start, which would ring as a thump.
        Biquad hp(Biquad::Type::HighPass, 12.0f, 0.6f, static_cast<float>(sampleRate_));
        for (std::int64_t i = 0; i < frames_; ++i) at(i, c) = hp.Process(at(i, c) - static_cast<float>(mean));
    }
}

void SampleBuffer::FadeIn(double seconds) {
    const std::int64_t n = std::min(frames_, FramesOf(seconds));
    for (std::int64_t i = 0; i < n; ++i) {
        // The gain starts at exactly 0 and would reach 1 at frame n, the first one left untouched.
        // A fade longer than the buffer is shortened to fit.
        const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
        for (int c = 0; c < channels_; ++c) at(i, c) *= g;
    }
}

void SampleBuffer::FadeOut(double seconds) {
    const std::int64_t n = std::min(frames_, FramesOf(seconds));
    for (std::int64_t i = 0; i < n; ++i) {
        // Same curve counted from the end, so the very last frame becomes exactly 0.
        const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
        for (int c = 0; c < channels_; ++c) at(frames_ - 1 - i, c) *= g;
    }
}

void SampleBuffer::TrimTail(float thresholdDb, double fadeSeconds) {
    const float threshold = DbToGain(thresholdDb);
    std::int64_t last = 0;
    for (std::int64_t i = frames_ - 1; i >= 0; --i) {
        bool loud = false;
        for (int c = 0; c < channels_; ++c) loud = loud || std::fabs(at(i, c)) > threshold;
        if (loud) {
            last = i;
            break;
        }
    }
    // Keeps the last loud frame plus the fade: if that is frame 999 and the fade is 441 frames,
    // 1441 remain and the fade begins just after the loud frame. With a shorter tail the fade
    // reaches back into the loud part. If nothing passes the threshold, frame 0 and the fade
    // length are kept.
    Resize(std::min(frames_, last + 1 + FramesOf(fadeSeconds)));
    FadeOut(fadeSeconds);
}

void SampleBuffer::NormalizePeak(float dbfs) {
    const float p = Peak();
    if (p > 0) Scale(DbToGain(dbfs) / p);
}

void SampleBuffer::NormalizeLoudness(float loudnessDb, float ceilingDb, float maxLimitDb) {
    const float loud = Loudness();
    const float peak = Peak();
    if (loud <= -170.0f || peak <= 0) return;
    float gainDb = loudnessDb - loud;
    const float peakAfter = GainToDb(peak) + gainDb;
    // Example: loudness -30, peak -6 and target -14 ask for 16 dB, putting the peak at +10. With
    // ceiling -1 and at most 6 dB of limiting the peak may reach +5, so the gain drops to 11 dB.
    if (peakAfter > ceilingDb + maxLimitDb) gainDb -= peakAfter - (ceilingDb + maxLimitDb);
    Scale(DbToGain(gainDb));
}

void SampleBuffer::Limit(float ceilingDb, double attack, double release, bool looped) {
    if (frames_ == 0) return;
    const float ceiling = DbToGain(ceilingDb);
    const auto n = static_cast<std::size_t>(frames_);
    std::vector<float> g(n);
    for (std::size_t i = 0; i < n; ++i) {
        float p = 0;
        for (int c = 0; c < channels_; ++c) p = std::max(p, std::fabs(data_[i * channels_ + c]));
        // The louder channel sets one gain for the whole frame, so limiting does not shift the
        // stereo image.
        g[i] = p > ceiling ? ceiling / p : 1.0f;
    }
    const float rel = SmoothingCoefficient(static_cast<float>(release), static_cast<float>(sampleRate_));
    const float att = SmoothingCoefficient(static_cast<float>(attack), static_cast<float>(sampleRate_));
    // Forward: drop at once, recover slowly. Backward: the drop starts ahead of the peak.
    // Looped, each pass goes on around the wrap for as long as its smoothing remembers.
    const std::size_t forwardWrap =
        looped ? std::min(n, static_cast<std::size_t>(12.0 * release * sampleRate_) + 1) : 0;
    // At 44.1 kHz the default attack gives 1059 extra frames, capped at one full lap.
    const std::size_t backwardWrap =
        looped ? std::min(n, static_cast<std::size_t>(12.0 * attack * sampleRate_) + 1) : 0;
    std::vector<float> f(g);
    float y = 1.0f;
    for (std::size_t k = 0; k < n + forwardWrap; ++k) {
        const std::size_t i = k < n ? k : k - n;
        y = std::min(g[i], y + (1.0f - y) * rel);
        // Frames revisited after the wrap keep the lower of their two gains.
        f[i] = std::min(f[i], y);
    }
    float z = 1.0f;
    for (std::size_t k = n + backwardWrap; k-- > 0;) {
        const std::size_t i = k < n ? k : k - n;
        // Running backward, the gain drops at once on a peak and recovers toward earlier frames,
        // which in playing order is a ramp down ahead of the peak.
        z = std::min(f[i], z + (f[i] - z) * att);
        g[i] = std::min(g[i], z);
    }
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels_; ++c) {
            float& s = data_[i * channels_ + c];
            // The gain already holds the peak to the ceiling; the clamp catches rounding error.
            s = std::clamp(s * g[i], -ceiling, ceiling);
        }
}

std::shared_ptr<AudioClip> SampleBuffer::ToClip(std::string name, std::string& error) const {
    return AudioClip::Create(std::move(name), channels_, sampleRate_, data_, error);
}

}  // namespace kx::dsp
