/*
 * Plays clips on a fixed set of AL sources that Open creates once and the destructor frees. Start
 * finds or uploads the clip's buffer, takes a free or stolen slot and returns a handle of slot
 * index and generation; later calls resolve it through Find and do nothing once the voice is gone.
 * Voices end through Release, which detaches the buffer so that ForgetClip can delete it. Two
 * pauses are tracked apart: `paused` for one voice, `held` for the backend-wide hold.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Logger.h"

namespace kx {
namespace {

// The header keeps both handles as void*, so it needs no OpenAL include; these casts restore the
// types.
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// NaN would pass through clamp unchanged, so non-finite pitches become 1 before AL sees them.
float SafePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch) : 1.0f;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no OpenAL output device opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Nothing owns the device or context yet, so this path frees them by hand, context first.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "could not create an OpenAL context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = device;
    b->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    b->deviceName_ = name ? name : "OpenAL device";
    // Clears any older error, so the check after alGenSources reports only that call.
    alGetError();
    for (Voice& v : b->voices_) {
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) {
            error = "could not create OpenAL sources";
            return nullptr;  // the destructor frees what was made
        }
        // Position zero relative to the listener and no rolloff: distance never changes the level.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        v.source = src;
    }
    return b;
}

// Frees in dependency order: sources before the buffers they may use, then the context, then the
// device. A source of 0 was never created, which happens when Open gave up partway through the
// pool.
OpenAlBackend::~OpenAlBackend() {
    if (!context_) return;
    // AL calls act on the current context, so it must be this one before anything is deleted.
    alcMakeContextCurrent(Ctx(context_));
    for (Voice& v : voices_) {
        if (v.source == 0) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

// A handle matches only while its slot is alive and of the same generation, so one kept from an
// earlier use of the slot can't touch the voice that now plays there.
OpenAlBackend::Voice* OpenAlBackend::Find(VoiceHandle h) {
    if (!h || h.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[h.slot];
    return v.alive && v.generation == h.generation ? &v : nullptr;
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceHandle h) const {
    return const_cast<OpenAlBackend*>(this)->Find(h);
}

// A paused source is not finished, so held voices keep their slots. If the query fails, the preset
// AL_STOPPED makes the voice count as finished.
bool OpenAlBackend::Finished(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

// The AL source and the generation stay for the next Start; clearing `alive` is enough to make old
// handles stale.
void OpenAlBackend::Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.alive = false;
    v.paused = false;
    v.held = false;
    v.clip = nullptr;
}

// Buffers are keyed by the clip's address, so ForgetClip must run before that address can belong
// to another clip. `pcm` is declared outside the branch because `data` may point into it until
// alBufferData has copied the samples.
unsigned OpenAlBackend::Upload(const AudioClip& clip) {
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    // 16-bit for every clip: half the memory of float and no extension needed.
    std::vector<std::int16_t> pcm;
    std::span<const std::int16_t> data = clip.int16Data();
    if (clip.format() == AudioClip::Format::Float32) {
        const std::span<const float> f = clip.floatData();
        pcm.resize(f.size());
        // Full scale is 32767 on both sides: 0.5 gives 16383.5, rounded to 16384, and -1 gives
        // -32767.
        for (std::size_t i = 0; i < f.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(f[i], -1.0f, 1.0f) * 32767.0f));
        data = pcm;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size_bytes()), clip.frequency());
    // A failed upload isn't cached, so the next Start of the clip tries again; 0 tells Start to
    // give up.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Logger::Warning("audio: could not upload clip '" + clip.name() + "'");
        return 0;
    }
    buffers_.emplace(&clip, buffer);
    return buffer;
}

VoiceHandle OpenAlBackend::Start(const AudioClip& clip, const VoiceStart& start) {
    if (!clip.isReady()) return {};
    const unsigned buffer = Upload(clip);
    if (buffer == 0) return {};
    Voice* slot = nullptr;
    // The loop goes on after the first free slot, so each finished voice is released on the way.
    for (Voice& v : voices_) {
        if (v.alive && !v.paused && Finished(v)) Release(v);
        if (!v.alive && !slot) slot = &v;
    }
    // With the pool full, the one-shot with the lowest order gives way: of orders 7, 3 and 9, the
    // voice with 3. Other voices are never stolen; if no one-shot exists, the caller gets an empty
    // handle.
    if (!slot) {
        for (Voice& v : voices_)
            if (v.oneShot && (!slot || v.order < slot->order)) slot = &v;
        if (!slot) return {};
        Release(*slot);
    }
    Voice& v = *slot;
    // Skips 0 on wrap-around: after 4294967295 comes 1, so a started voice never has generation 0.
    v.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v.alive = true;
    v.paused = false;
    v.oneShot = start.oneShot;
    v.clip = &clip;
    v.order = ++startCounter_;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, std::clamp(start.gain, 0.0f, 1.0f));
    alSourcef(v.source, AL_PITCH, SafePitch(start.pitch));
    const double offset = std::clamp(start.offset, 0.0, static_cast<double>(clip.length()));
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(v.source);
    // Play comes before pause because AL ignores a pause on a source that has not started, and
    // Finished would then take the voice for ended.
    if (held_) {
        alSourcePause(v.source);
        v.held = true;
    }
    return VoiceHandle{static_cast<std::uint32_t>(slot - voices_.data()), v.generation};
}

void OpenAlBackend::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) Release(*v);
}

// The voice's own pause wins over the hold: pausing clears `held`, so the end of the hold won't
// restart it. Resuming during a hold only hands the voice over to SetHeld.
void OpenAlBackend::SetPaused(VoiceHandle voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    if (paused) {
        alSourcePause(v->source);
        v->held = false;
    } else if (held_) {
        v->held = true;  // already paused in AL: it goes on when the hold ends
    } else {
        alSourcePlay(v->source);
    }
    v->paused = paused;
}

void OpenAlBackend::SetGain(VoiceHandle voice, float gain) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::SetPitch(VoiceHandle voice, float pitch) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, SafePitch(pitch));
}

void OpenAlBackend::SetLoop(VoiceHandle voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Seek(VoiceHandle voice, double seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    const double offset = std::clamp(seconds, 0.0, static_cast<double>(v->clip->length()));
    alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(offset));
}

// A voice that has played out reads as dead here even before Update releases its slot.
bool OpenAlBackend::Alive(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && (v->paused || !Finished(*v));
}

double OpenAlBackend::Position(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return static_cast<double>(seconds);
}

void OpenAlBackend::Update(double /*realSeconds*/) {
    // The device mixes on its own thread; here only finished voices are handed back.
    for (Voice& v : voices_)
        if (v.alive && !v.paused && Finished(v)) Release(v);
}

void OpenAlBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f)); }

void OpenAlBackend::StopAll() {
    for (Voice& v : voices_)
        if (v.alive) Release(v);
}

// Skips voices paused on their own, so they stay silent when the hold ends. The flag also steers
// Start and SetPaused while the hold lasts.
void OpenAlBackend::SetHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    for (Voice& v : voices_) {
        if (!v.alive || v.paused) continue;
        if (held && !v.held && !Finished(v)) {
            alSourcePause(v.source);
            v.held = true;
        } else if (!held && v.held) {
            alSourcePlay(v.source);
            v.held = false;
        }
    }
}

// Voices go first, because AL refuses to delete a buffer that is still attached to a source.
void OpenAlBackend::ForgetClip(const AudioClip& clip) {
    const auto it = buffers_.find(&clip);
    for (Voice& v : voices_)
        if (v.alive && v.clip == &clip) Release(v);
    if (it == buffers_.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

}  // namespace kx
