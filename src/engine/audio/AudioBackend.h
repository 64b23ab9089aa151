#pragma once
// What plays sound: a fixed set of voices, each playing one clip. Sources (AudioSource) own the
// logic (play, pause, one-shots); a backend only starts, steers and reports voices.
// Every call is on the main thread. A handle stays safe to use after its voice ended: calls on a
// dead voice do nothing and Alive answers false.
#include <cstdint>

namespace kx {

class AudioClip;

struct VoiceHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

struct VoiceStart {
    double offset = 0;  // seconds into the clip
    float gain = 1;     // linear, 0..1
    float pitch = 1;    // playback-rate multiplier, > 0
    bool loop = false;
    bool oneShot = false;        // may be stolen first when every voice is busy
    std::uint64_t sourceId = 0;  // the AudioSource asking, for the event log
};

class AudioBackend {
public:
    // At most this many voices sound at once; a start beyond it steals the oldest one-shot, else fails.
    static constexpr int kMaxVoices = 32;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts `clip` (which must be ready) and returns its voice; an empty handle when none is free.
    virtual VoiceHandle Start(const AudioClip& clip, const VoiceStart& start) = 0;
    virtual void Stop(VoiceHandle voice) = 0;
    virtual void SetPaused(VoiceHandle voice, bool paused) = 0;
    virtual void SetGain(VoiceHandle voice, float gain) = 0;
    virtual void SetPitch(VoiceHandle voice, float pitch) = 0;
    virtual void SetLoop(VoiceHandle voice, bool loop) = 0;
    virtual void Seek(VoiceHandle voice, double seconds) = 0;
    // False once the voice has ended (a clip that does not loop ran out) or was stopped.
    virtual bool Alive(VoiceHandle voice) const = 0;
    // Seconds into the clip; 0 for a dead voice.
    virtual double Position(VoiceHandle voice) const = 0;
    // Once per frame with the real (unscaled) seconds since the last call: sound runs on wall time.
    virtual void Update(double realSeconds) = 0;
    // Linear master gain over every voice (the listener's volume).
    virtual void SetMasterGain(float gain) = 0;
    virtual void StopAll() = 0;
    // Holds every voice where it is (true) or lets the held ones go on (false), as when the app
    // goes to the background; apart from a source's own pause, which stays as it was. A voice
    // started while held waits too.
    virtual void SetHeld(bool held) = 0;
    // The clip is going away: stop its voices and drop its upload.
    virtual void ForgetClip(const AudioClip& clip) = 0;
};

}  // namespace kx
