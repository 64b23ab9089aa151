#pragma once
// A backend with no device: it keeps every voice's state and advances play positions with the
// time it is given, so tests and headless runs see what would sound, where and how.
// It logs play events (the newest kMaxEvents) for tests to read.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace kx {

class NullBackend final : public AudioBackend {
public:
    enum class EventKind { Start, Stop, Pause, Resume, Seek, End, Steal };
    struct Event {
        EventKind kind;
        std::string clip;  // clip name
        std::uint64_t sourceId;
        double time;    // backend clock (sum of Update seconds) when it happened
        double offset;  // position in the clip, seconds
        float gain;
        float pitch;
        bool loop;
        bool oneShot;
    };
    struct VoiceState {
        VoiceHandle handle;
        std::string clip;
        std::uint64_t sourceId;
        double position;
        float gain;
        float pitch;
        bool loop;
        bool paused;
        bool oneShot;
    };
    static constexpr std::size_t kMaxEvents = 4096;

    NullBackend();
    const char* name() const override { return "null"; }

    VoiceHandle Start(const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceHandle voice) override;
    void SetPaused(VoiceHandle voice, bool paused) override;
    void SetGain(VoiceHandle voice, float gain) override;
    void SetPitch(VoiceHandle voice, float pitch) override;
    void SetLoop(VoiceHandle voice, bool loop) override;
    void Seek(VoiceHandle voice, double seconds) override;
    bool Alive(VoiceHandle voice) const override;
    double Position(VoiceHandle voice) const override;
    void Update(double realSeconds) override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void StopAll() override;
    void SetHeld(bool held) override;
    void ForgetClip(const AudioClip& clip) override;

    // The log, oldest first, and its reset.
    const std::vector<Event>& events() const { return events_; }
    // Only the Start events, optionally of one source (sourceId 0: all).
    std::vector<Event> Starts(std::uint64_t sourceId = 0) const;
    void ClearEvents() { events_.clear(); }
    // Every live voice, in slot order.
    std::vector<VoiceState> Voices() const;
    float masterGain() const { return masterGain_; }
    double clock() const { return clock_; }
    bool held() const { return held_; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        bool alive = false;
        bool paused = false;
        bool loop = false;
        bool oneShot = false;
        float gain = 1;
        float pitch = 1;
        double position = 0;
        double length = 0;
        std::uint64_t sourceId = 0;
        std::uint64_t order = 0;  // start order, for stealing the oldest
    };
    Voice* Find(VoiceHandle h);
    const Voice* Find(VoiceHandle h) const;
    void Log(EventKind kind, const Voice& v);
    void Kill(Voice& v, EventKind kind);

    std::array<Voice, kMaxVoices> voices_{};
    std::vector<Event> events_;
    std::uint64_t startCounter_ = 0;
    double clock_ = 0;
    float masterGain_ = 1;
    bool held_ = false;
};

}  // namespace kx
