#pragma once
// A sound: interleaved PCM, mono or stereo, float (nominal -1..1) or 16-bit, at a sample rate.
// Clips are shared (std::shared_ptr) between the sources that play them; a backend uploads a clip
// once, on its first play, and drops the upload when the clip dies (so let the last reference
// go on the main thread).
//
// A deferred clip knows its shape (channels, rate, frames) at once and receives its samples later,
// from any thread, through Fill. Until then it is not ready: playing it starts silently when it
// arrives (sources wait for it; one-shots of a clip that is not ready are dropped).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kx {

class AudioClip final : public Object {
public:
    enum class Format { Float32, Int16 };

    static constexpr int kMaxSampleRate = 192000;

    // `interleaved` holds frames * channels samples. Null with a message in `error` when channels
    // is not 1 or 2, the rate is outside 1..192000 Hz, the count is not a whole number of frames,
    // the clip is empty or (float) a sample is not finite.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> interleaved, std::string& error);
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                             std::vector<std::int16_t> interleaved, std::string& error);
    // A float clip of `frames` frames whose samples arrive later through Fill.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int channels, int sampleRate,
                                                     std::int64_t frames, std::string& error);

    // A clip that `make` synthesises the first time anything asks about it (its shape, its
    // samples, whether it is ready): a sound nobody plays costs nothing. `make` runs once, on the
    // thread that asks first; if it returns null the clip stays empty and never becomes ready.
    static std::shared_ptr<AudioClip> CreateOnDemand(std::string name,
                                                     std::function<std::shared_ptr<AudioClip>()> make);

    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Gives a deferred clip its samples (frames * channels floats); callable from any thread, once.
    // False with a message when the clip is not deferred, already filled, or the size is wrong.
    bool Fill(std::vector<float> interleaved, std::string& error);
    bool isReady() const {
        Realize();
        return ready_.load(std::memory_order_acquire);
    }
    // Blocks until Fill has run (returns at once for an ordinary clip).
    void WaitUntilReady() const;

    const std::string& name() const { return name_; }
    int channels() const {
        Realize();
        return channels_;
    }
    int frequency() const {
        Realize();
        return sampleRate_;
    }
    // Length in frames (samples per channel) and in seconds.
    std::int64_t samples() const {
        Realize();
        return frames_;
    }
    float length() const {
        Realize();
        return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
    }
    Format format() const {
        Realize();
        return format_;
    }

    // The samples, interleaved; empty until ready, and empty for the other format.
    std::span<const float> floatData() const;
    std::span<const std::int16_t> int16Data() const;
    // One sample as a float in -1..1 (int16 scaled by 1/32768); 0 outside the clip or before ready.
    float Sample(std::int64_t frame, int channel) const;

private:
    AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames, Format format);
    static bool CheckShape(int channels, int sampleRate, std::size_t count, std::string& error);
    void Realize() const {
        if (made_) std::call_once(*made_, [this] { MakeNow(); });
    }
    void MakeNow() const;

    std::string name_;
    int channels_;
    int sampleRate_;
    std::int64_t frames_;
    Format format_;
    std::vector<float> float_;
    std::vector<std::int16_t> int16_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> filling_{false};
    bool deferred_ = false;
    // Set only for an on-demand clip, which fills its shape and samples once from it.
    mutable std::function<std::shared_ptr<AudioClip>()> maker_;
    std::unique_ptr<std::once_flag> made_;
};

}  // namespace kx
