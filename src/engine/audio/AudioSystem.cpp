/*
 * Owns the one audio backend and passes engine events on to it. Start picks the device or the null
 * backend, and backend() installs a null one on demand, so callers need no start-up order. Master
 * volume and the waiting list live here rather than in the backend, and so survive its
 * replacement. At each frame start the backend advances first, then waiting sources are asked to
 * start.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"

namespace kx {
namespace {

bool EnvIs(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    // The null test must come first: an unset variable gives a null pointer, which cannot be
    // compared as text.
    return v && value == v;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    // Never destroyed: clips held by statics may die after main returns and still report here.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend, bool device) {
    if (backend_) backend_->StopAll();
    backend_ = std::move(backend);
    device_ = device;
    // A new backend knows neither the volume nor whether the engine is suspended, so both are
    // handed over before any voice starts.
    backend_->SetMasterGain(master_);
    backend_->SetHeld(Engine::suspended());
    // The flag outlives Shutdown, so starting again does not add the system to the engine twice.
    if (!registered_) {
        Engine::AddSubsystem(this);
        registered_ = true;
    }
}

bool AudioSystem::Start(Mode mode) {
    AudioSystem& s = Get();
    if (mode == Mode::Auto && !EnvIs("SDL_AUDIODRIVER", "dummy") && !EnvIs("KESTRIX_AUDIO", "null")) {
        std::string error;
        if (auto al = OpenAlBackend::Open(error)) {
            Logger::Info("audio: playing through " + al->deviceName());
            s.Install(std::move(al), true);
            return true;
        }
        Logger::Info("audio: no sound device (" + error + "); running silent");
    } else {
        Logger::Info("audio: running silent (null backend)");
    }
    s.Install(std::make_unique<NullBackend>(), false);
    return false;
}

void AudioSystem::Shutdown() {
    AudioSystem& s = Get();
    if (!s.backend_) return;
    s.backend_->StopAll();
    s.backend_.reset();
    s.device_ = false;
}

// The reference holds only until the backend is next replaced or shut down, so fetch it anew
// rather than storing it.
AudioBackend& AudioSystem::backend() {
    AudioSystem& s = Get();
    if (!s.backend_) s.Install(std::make_unique<NullBackend>(), false);
    return *s.backend_;
}

NullBackend* AudioSystem::nullBackend() {
    AudioSystem& s = Get();
    return s.device_ ? nullptr : dynamic_cast<NullBackend*>(&backend());
}

bool AudioSystem::usingDevice() { return Get().device_; }

void AudioSystem::SetMasterVolume(float volume) {
    AudioSystem& s = Get();
    s.master_ = std::clamp(volume, 0.0f, 1.0f);
    // With no backend yet the value is just kept; Install applies it later.
    if (s.backend_) s.backend_->SetMasterGain(s.master_);
}

float AudioSystem::masterVolume() { return Get().master_; }

void AudioSystem::ClipDestroyed(const AudioClip& clip) {
    AudioSystem& s = Get();
    // Tests backend_ instead of calling backend(), so a dying clip does not create a backend
    // merely to be forgotten.
    if (s.backend_) s.backend_->ForgetClip(clip);
}

void AudioSystem::AddWaiting(AudioSource* source) {
    auto& w = Get().waiting_;
    if (std::find(w.begin(), w.end(), source) == w.end()) w.push_back(source);
}

void AudioSystem::RemoveWaiting(AudioSource* source) { std::erase(Get().waiting_, source); }

void AudioSystem::FrameBegin() {
    // Advancing before the starts below keeps a new voice from being moved by time that passed
    // before it began.
    if (backend_) backend_->Update(static_cast<double>(Time::unscaledDeltaTime()));
    // A source may leave the list while it starts, so walk by index from the back.
    for (std::size_t i = waiting_.size(); i-- > 0;) {
        // With three waiting, the source at index 2 can remove itself without shifting 1 and 0.
        // The bound check covers a start that removes several.
        if (i < waiting_.size()) waiting_[i]->StartIfClipReady();
    }
}

void AudioSystem::Suspend(bool suspended) {
    if (backend_) backend_->SetHeld(suspended);
}

void AudioSystem::Reset() {
    waiting_.clear();
    master_ = 1.0f;
    if (!backend_) return;
    // An open device is kept and only its voices stop; the null backend is replaced outright.
    backend_->StopAll();
    if (!device_) backend_ = std::make_unique<NullBackend>();  // a clean log and clock for the next test
    backend_->SetMasterGain(master_);
}

}  // namespace kx
