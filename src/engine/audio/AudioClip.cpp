/*
 * Builds clips in three ways and guards their samples behind the ready_ flag. Create checks its
 * data and returns a clip that is ready at once, CreateDeferred fixes the shape and leaves the
 * samples to Fill, and CreateOnDemand stores a maker that the first reader runs through Realize.
 * Each path puts the samples in place first and then sets ready_ with release order; readers load
 * it with acquire order before touching the vectors, so a thread that sees true also sees the
 * samples.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"

namespace kx {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames, Format format)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames), format_(format) {}

// Backends refer to clips by address, so they must let go here, while the members (the name too,
// which a log may still read) are intact.
AudioClip::~AudioClip() { AudioSystem::ClipDestroyed(*this); }

// The channel test comes first because the last test divides by channels. With 2 channels, 7
// samples leave a remainder of 1 and are refused.
bool AudioClip::CheckShape(int channels, int sampleRate, std::size_t count, std::string& error) {
    if (channels != 1 && channels != 2) {
        error = "audio clip: channels must be 1 or 2, not " + std::to_string(channels);
        return false;
    }
    if (sampleRate < 1 || sampleRate > kMaxSampleRate) {
        error = "audio clip: sample rate " + std::to_string(sampleRate) + " Hz is outside 1..192000";
        return false;
    }
    if (count == 0) {
        error = "audio clip: no samples";
        return false;
    }
    if (count % static_cast<std::size_t>(channels) != 0) {
        error = "audio clip: " + std::to_string(count) + " samples is not a whole number of " +
                std::to_string(channels) + "-channel frames";
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> interleaved, std::string& error) {
    if (!CheckShape(channels, sampleRate, interleaved.size(), error)) return nullptr;
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        if (!std::isfinite(interleaved[i])) {
            // The name is still whole here; it is moved only when the clip is constructed.
            error = "audio clip '" + name + "': sample " + std::to_string(i) + " is not a finite number";
            return nullptr;
        }
    }
    const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, frames, Format::Float32));
    clip->float_ = std::move(interleaved);
    clip->ready_.store(true, std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<std::int16_t> interleaved, std::string& error) {
    if (!CheckShape(channels, sampleRate, interleaved.size(), error)) return nullptr;
    const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, frames, Format::Int16));
    clip->int16_ = std::move(interleaved);
    clip->ready_.store(true, std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int sampleRate,
                                                     std::int64_t frames, std::string& error) {
    // Tested before the cast below, which would turn a negative count into a huge unsigned one.
    if (frames <= 0) {
        error = "audio clip: a deferred clip needs at least one frame";
        return nullptr;
    }
    if (!CheckShape(channels, sampleRate, static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), error))
        return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, frames, Format::Float32));
    clip->deferred_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateOnDemand(std::string name,
                                                     std::function<std::shared_ptr<AudioClip>()> make) {
    // A one-frame mono shape until made; every reader makes it first.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), 1, 44100, 0, Format::Float32));
    // The flag's presence marks the clip as on-demand: Realize does nothing without it.
    clip->made_ = std::make_unique<std::once_flag>();
    clip->maker_ = std::move(make);
    return clip;
}

// Runs inside call_once, so it must use this clip's fields directly: an accessor would call
// Realize again on the same flag and deadlock. If the maker fails, the placeholder shape stays and
// length() gives 0.
void AudioClip::MakeNow() const {
    auto* self = const_cast<AudioClip*>(this);  // readers see the clip as if it had been made at once
    const std::shared_ptr<AudioClip> made = maker_();
    if (made && made->isReady()) {
        self->channels_ = made->channels_;
        self->sampleRate_ = made->sampleRate_;
        self->frames_ = made->frames_;
        self->format_ = made->format_;
        // The samples are moved, not copied, so the maker must return a clip that nobody else is
        // using.
        self->float_ = std::move(made->float_);
        self->int16_ = std::move(made->int16_);
        self->ready_.store(true, std::memory_order_release);
        self->ready_.notify_all();
    }
    maker_ = nullptr;  // what it captured goes now; `made`, whose samples are ours, goes here
}

bool AudioClip::Fill(std::vector<float> interleaved, std::string& error) {
    if (!deferred_) {
        error = "audio clip '" + name_ + "': only a deferred clip can be filled";
        return false;
    }
    // The shape was promised at creation and readers may already rely on it, so the size must
    // match exactly: 100 stereo frames need 200 floats.
    if (interleaved.size() != static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_)) {
        error = "audio clip '" + name_ + "': fill has " + std::to_string(interleaved.size()) + " samples, expected " +
                std::to_string(frames_ * channels_);
        return false;
    }
    for (float& s : interleaved)
        if (!std::isfinite(s)) s = 0.0f;  // a bad sample must not reach the device
    // Of several threads filling at once, one sees false here and goes on. The claim comes after
    // the size check, so a refused fill leaves the clip open for a correct one.
    if (filling_.exchange(true)) {
        error = "audio clip '" + name_ + "': already filled";
        return false;
    }
    float_ = std::move(interleaved);
    ready_.store(true, std::memory_order_release);
    ready_.notify_all();
    return true;
}

void AudioClip::WaitUntilReady() const {
    Realize();
    // Without this return, a clip whose maker failed would block the caller forever below.
    if (made_) return;  // made (or failed) by now: nothing more will arrive
    ready_.wait(false, std::memory_order_acquire);
}

std::span<const float> AudioClip::floatData() const {
    // A deferred clip's vector may be being written by another thread until this is true. The span
    // is a view and must not outlive the clip.
    if (!isReady()) return {};
    return float_;
}

std::span<const std::int16_t> AudioClip::int16Data() const {
    if (!isReady()) return {};
    return int16_;
}

float AudioClip::Sample(std::int64_t frame, int channel) const {
    // isReady goes first because it makes an on-demand clip, and the bounds are placeholders until
    // then.
    if (!isReady() || frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Stereo frame 3, channel 1 is element 3 * 2 + 1 = 7.
    const auto i = static_cast<std::size_t>(frame * channels_ + channel);
    return format_ == Format::Float32 ? float_[i] : static_cast<float>(int16_[i]) / 32768.0f;
}

}  // namespace kx
