#pragma once
// Plays clips: one main clip (Play, Pause, Stop, with a settable play position) and any number of
// one-shots mixed over it. Sound ignores Time::timeScale: positions advance on real time.
//
// Rules worth knowing:
// - Play starts the clip at `time` (0 after Stop or after a clip ran out; the paused position
//   after Pause; whatever SetTime gave, also while stopped). Play while playing restarts at 0.
// - Setting another clip stops the main clip and rewinds `time` to 0; one-shots go on.
// - Pause holds the main clip and ends the one-shots in progress; a later PlayOneShot plays.
// - Volume and pitch apply at once to the main clip and to the one-shots in progress.
// - A deferred clip that is not ready yet: Play waits silently and starts when it arrives
//   (isPlaying is true meanwhile, time stays put); PlayOneShot of it does nothing.
// - Disabling or destroying the source stops everything it plays.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace kx {

class AudioClip;

class AudioSource final : public Cloneable<AudioSource> {
public:
    // Pitch is kept within these bounds (playback-rate multiplier).
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;
    // One-shots in flight per source; one more ends the oldest.
    static constexpr int kMaxOneShots = 12;

    AudioSource() = default;
    // A copy takes the clip and the settings, not the playing state.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback-rate multiplier; clamped to kMinPitch..kMaxPitch.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Play position of the main clip in seconds. Setting it clamps to the clip's length and
    // works in every state.
    float time() const;
    void SetTime(float seconds);
    // The main clip is playing (or waiting for its deferred clip); false when paused or stopped.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever this source plays, at volume * volumeScale (volumeScale
    // 0..1) and this source's pitch.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // One-shots of this source still sounding.
    int oneShotCount() const;

    // Called by AudioSystem each frame while Play waits for a deferred clip.
    void StartIfClipReady();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused, Waiting };
    struct OneShot {
        VoiceHandle voice;
        float scale = 1;
        std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
        std::uint64_t order = 0;
    };

    void Sync() const;
    void StartMain();
    void StopOneShots();
    double ClipLength() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    mutable State state_ = State::Stopped;
    mutable VoiceHandle main_{};
    mutable double time_ = 0;  // the position while not playing
    mutable std::array<OneShot, kMaxOneShots> oneShots_{};
    std::uint64_t oneShotCounter_ = 0;
};

}  // namespace kx
