#pragma once
// The audio output of the engine. Start(Auto) opens the sound device through OpenAL Soft and falls
// back to the null backend when no device opens (one info line either way); nothing here ever
// fails for want of a device. Code that plays sound before anyone called Start gets the null
// backend, so tests and headless runs never touch a device.
// SDL_AUDIODRIVER=dummy or KESTRIX_AUDIO=null in the environment make Auto choose null at once.
// Positions advance on real (unscaled) time, at the start of each frame; while the engine is
// suspended every voice is held.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace kx {

class AudioBackend;
class AudioClip;
class AudioSource;
class NullBackend;

class AudioSystem final : public Subsystem {
public:
    enum class Mode { Auto, Null };

    // Opens the output (replacing the current backend, whose voices stop) and plugs the system
    // into the engine loop. Returns true when a real device opened.
    static bool Start(Mode mode = Mode::Auto);
    // Closes the device; later use falls back to the null backend.
    static void Shutdown();

    static AudioBackend& backend();
    // The null backend when it is the one in use, else null: tests read its log through it.
    static NullBackend* nullBackend();
    static bool usingDevice();

    // Linear master gain over every source, 0..1 (the listener's volume).
    static void SetMasterVolume(float volume);
    static float masterVolume();

    // Bookkeeping called by clips and sources.
    static void ClipDestroyed(const AudioClip& clip);
    static void AddWaiting(AudioSource* source);
    static void RemoveWaiting(AudioSource* source);

    void FrameBegin() override;
    void Reset() override;
    // Holds every voice while the engine is suspended (the app in the background).
    void Suspend(bool suspended) override;

private:
    static AudioSystem& Get();
    void Install(std::unique_ptr<AudioBackend> backend, bool device);

    std::unique_ptr<AudioBackend> backend_;
    bool device_ = false;
    bool registered_ = false;
    float master_ = 1.0f;
    std::vector<AudioSource*> waiting_;
};

}  // namespace kx
