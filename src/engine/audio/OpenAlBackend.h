#pragma once
// Sound through OpenAL Soft: a fixed pool of AL sources (one per voice), one AL buffer per clip,
// uploaded as 16-bit PCM on the clip's first play and kept until the clip dies. Pitch is
// AL_PITCH, play position AL_SEC_OFFSET. Every voice is listener-relative (the game is flat).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace kx {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the default device; null with a message when there is none.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return "openal"; }
    const std::string& deviceName() const { return deviceName_; }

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
    void SetMasterGain(float gain) override;
    void StopAll() override;
    void SetHeld(bool held) override;
    void ForgetClip(const AudioClip& clip) override;

private:
    struct Voice {
        unsigned source = 0;  // AL name
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        bool alive = false;
        bool paused = false;
        bool held = false;  // paused in AL by SetHeld, not by its source
        bool oneShot = false;
        std::uint64_t order = 0;
    };
    OpenAlBackend() = default;
    Voice* Find(VoiceHandle h);
    const Voice* Find(VoiceHandle h) const;
    bool Finished(const Voice& v) const;
    void Release(Voice& v);
    unsigned Upload(const AudioClip& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    std::array<Voice, kMaxVoices> voices_{};
    std::unordered_map<const AudioClip*, unsigned> buffers_;
    std::uint64_t startCounter_ = 0;
    bool held_ = false;
};

}  // namespace kx
