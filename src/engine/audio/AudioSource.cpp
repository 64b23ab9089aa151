/*
 * Drives one main voice and a fixed set of one-shot voices on the current backend, through
 * handles. The main clip moves between Stopped, Playing, Paused and Waiting. The backend ends
 * voices by itself, so Sync compares Playing with the voice before the state is relied on. While
 * playing, the position lives in the voice; otherwise it lives in time_, which StartMain uses as
 * its offset. A clip that is not ready puts the source on AudioSystem's waiting list, which calls
 * StartIfClipReady each frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace kx {

// The voice handles stay empty in the copy: if both sources held the same one, stopping or
// destroying either would silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() {
    // The waiting list holds raw pointers, so this source must be off it before its memory goes.
    Stop();
    AudioSystem::RemoveWaiting(this);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

double AudioSource::ClipLength() const { return clip_ ? static_cast<double>(clip_->length()) : 0.0; }

// Only Playing is checked: a Waiting source has no voice yet and would look as if it had ended.
void AudioSource::Sync() const {
    if (state_ == State::Playing && !AudioSystem::backend().Alive(main_)) {
        // The clip ran out (or the backend dropped the voice).
        state_ = State::Stopped;
        main_ = {};
        time_ = 0;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback and position untouched.
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        AudioSystem::backend().Stop(main_);
        AudioSystem::RemoveWaiting(this);
        main_ = {};
        state_ = State::Stopped;
    }
    // Also done when stopped, so a position set for the old clip does not carry over.
    time_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& b = AudioSystem::backend();
    b.SetGain(main_, volume_);
    // Each slot keeps its own scale so the gain can be worked out anew: volume 0.5 and scale 0.4
    // give 0.2.
    for (const OneShot& s : oneShots_) b.SetGain(s.voice, volume_ * s.scale);
}

void AudioSource::SetPitch(float pitch) {
    if (!(pitch == pitch)) return;  // NaN: keep the old pitch
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    AudioBackend& b = AudioSystem::backend();
    b.SetPitch(main_, pitch_);
    for (const OneShot& s : oneShots_) b.SetPitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    AudioSystem::backend().SetLoop(main_, loop);
}

float AudioSource::time() const {
    Sync();
    if (state_ == State::Playing) return static_cast<float>(AudioSystem::backend().Position(main_));
    return static_cast<float>(time_);
}

void AudioSource::SetTime(float seconds) {
    if (!(seconds == seconds)) return;
    const double length = ClipLength();
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
    Sync();
    // time_ is kept as well because time() reads it while paused, and a source paused while
    // waiting has no voice to seek.
    if (state_ == State::Playing || state_ == State::Paused) AudioSystem::backend().Seek(main_, time_);
}

bool AudioSource::isPlaying() const {
    Sync();
    return state_ == State::Playing || state_ == State::Waiting;
}

// Callers clear main_ first, since the early returns here leave it as it is.
void AudioSource::StartMain() {
    if (!clip_) {
        state_ = State::Stopped;
        return;
    }
    if (!clip_->isReady()) {
        state_ = State::Waiting;
        AudioSystem::AddWaiting(this);
        return;
    }
    AudioSystem::RemoveWaiting(this);
    // Starting at the very end would finish at once. On a 2 s clip, SetTime(9) stores 2, and Play
    // then starts at 0.
    if (time_ >= ClipLength()) time_ = 0;
    VoiceStart start;
    start.offset = time_;
    start.gain = volume_;
    start.pitch = pitch_;
    start.loop = loop_;
    start.sourceId = instanceId();
    main_ = AudioSystem::backend().Start(*clip_, start);
    // The backend can refuse with an empty handle, for instance when no voice is free or can be
    // taken.
    state_ = main_ ? State::Playing : State::Stopped;
}

void AudioSource::StartIfClipReady() {
    if (state_ != State::Waiting) {
        AudioSystem::RemoveWaiting(this);
        return;
    }
    if (clip_ && clip_->isReady()) StartMain();
}

// Only the Playing branch rewinds; the other states keep time_. Playing again while waiting is
// harmless, as the list takes a source once.
void AudioSource::Play() {
    Sync();
    AudioBackend& b = AudioSystem::backend();
    if (state_ == State::Playing) {
        b.Stop(main_);
        time_ = 0;
    } else if (state_ == State::Paused) {
        b.Stop(main_);  // a fresh voice at the held position
    }
    main_ = {};
    StartMain();
}

void AudioSource::StopOneShots() {
    AudioBackend& b = AudioSystem::backend();
    for (OneShot& s : oneShots_) {
        // The voice stops before the slot is cleared, because clearing may drop the last reference
        // to its clip.
        b.Stop(s.voice);
        s = OneShot{};
    }
}

void AudioSource::Stop() {
    AudioSystem::backend().Stop(main_);
    AudioSystem::RemoveWaiting(this);
    main_ = {};
    state_ = State::Stopped;
    time_ = 0;
    StopOneShots();
}

void AudioSource::Pause() {
    // Without this, a clip that has just run out would be paused instead of stopped.
    Sync();
    StopOneShots();
    if (state_ == State::Playing) {
        time_ = AudioSystem::backend().Position(main_);
        AudioSystem::backend().SetPaused(main_, true);
        state_ = State::Paused;
    } else if (state_ == State::Waiting) {
        AudioSystem::RemoveWaiting(this);
        // There is no voice to hold here; UnPause finds none alive and goes through StartMain
        // again.
        state_ = State::Paused;
    }
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    AudioBackend& b = AudioSystem::backend();
    if (b.Alive(main_)) {
        b.SetPaused(main_, false);
        state_ = State::Playing;
    } else {
        main_ = {};
        StartMain();
    }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !clip->isReady()) return;
    if (!(volumeScale == volumeScale)) return;
    AudioBackend& b = AudioSystem::backend();
    // Reuse a finished slot, else end the oldest one-shot.
    OneShot* slot = nullptr;
    // Goes through every slot even after finding a free one, so finished one-shots release their
    // clips.
    for (OneShot& s : oneShots_) {
        if (!b.Alive(s.voice)) {
            s = OneShot{};
            if (!slot) slot = &s;
        }
    }
    if (!slot) {
        // The lowest order is the oldest: with orders 5 to 16 in flight, 5 is ended and the new
        // one gets 17.
        slot = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                                  [](const OneShot& a, const OneShot& c) { return a.order < c.order; });
        b.Stop(slot->voice);
        *slot = OneShot{};
    }
    VoiceStart start;
    start.gain = volume_ * std::clamp(volumeScale, 0.0f, 1.0f);
    start.pitch = pitch_;
    start.oneShot = true;
    start.sourceId = instanceId();
    const VoiceHandle voice = b.Start(*clip, start);
    if (!voice) return;
    slot->voice = voice;
    slot->scale = std::clamp(volumeScale, 0.0f, 1.0f);
    slot->clip = clip;
    slot->order = ++oneShotCounter_;
}

// Asks the backend, since a finished one-shot stays in its slot until a later call clears it.
int AudioSource::oneShotCount() const {
    const AudioBackend& b = AudioSystem::backend();
    int n = 0;
    for (const OneShot& s : oneShots_)
        if (b.Alive(s.voice)) ++n;
    return n;
}

}  // namespace kx
