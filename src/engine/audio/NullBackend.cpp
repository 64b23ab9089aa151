/*
 * Plays clips without sound: voices are slots whose positions move only in Update, and the changes
 * worth testing are logged as events. Start fills a slot and returns a handle of slot and
 * generation; the other calls look it up through Find and do nothing when that voice is gone.
 * Voices end through Kill, which logs the reason. Results depend only on the calls and the seconds
 * passed in, not on a real clock.
 */
#include "engine/audio/NullBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace kx {

// Log never lets the list grow past this size, so appending does not reallocate.
NullBackend::NullBackend() { events_.reserve(kMaxEvents); }

NullBackend::Voice* NullBackend::Find(VoiceHandle h) {
    if (!h || h.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[h.slot];
    // A reused slot has a newer generation, so a handle from its earlier voice finds nothing
    // instead of controlling the new one.
    return v.alive && v.generation == h.generation ? &v : nullptr;
}

const NullBackend::Voice* NullBackend::Find(VoiceHandle h) const { return const_cast<NullBackend*>(this)->Find(h); }

void NullBackend::Log(EventKind kind, const Voice& v) {
    // Dropping the older half at once, rather than one event per call, keeps the cost of shifting
    // the rest rare.
    if (events_.size() == kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(Event{kind, v.clip ? v.clip->name() : std::string(), v.sourceId, clock_, v.position, v.gain,
                            v.pitch, v.loop, v.oneShot});
}

void NullBackend::Kill(Voice& v, EventKind kind) {
    // Logged first, because the event takes its name from the clip pointer cleared below. The
    // generation stays for the next Start to count on from.
    Log(kind, v);
    v.alive = false;
    v.clip = nullptr;
}

VoiceHandle NullBackend::Start(const AudioClip& clip, const VoiceStart& start) {
    if (!clip.isReady()) return {};
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.alive) {
            slot = &v;
            break;
        }
    if (!slot) {
        // With no free slot, the oldest one-shot gives way. Main voices are never taken, so if
        // they fill every slot the start is refused.
        for (Voice& v : voices_)
            if (v.oneShot && (!slot || v.order < slot->order)) slot = &v;
        if (!slot) return {};
        Kill(*slot, EventKind::Steal);
    }
    Voice& v = *slot;
    // Read before the slot is wiped below. A count that wraps to 0 becomes 1, so 0 is never given
    // out.
    const std::uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = Voice{};
    v.clip = &clip;
    v.generation = generation;
    v.alive = true;
    v.loop = start.loop;
    v.oneShot = start.oneShot;
    v.gain = std::clamp(start.gain, 0.0f, 1.0f);
    v.pitch = start.pitch;
    v.length = static_cast<double>(clip.length());
    v.position = std::clamp(start.offset, 0.0, v.length);
    v.sourceId = start.sourceId;
    v.order = ++startCounter_;
    Log(EventKind::Start, v);
    return VoiceHandle{static_cast<std::uint32_t>(slot - voices_.data()), generation};
}

void NullBackend::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) Kill(*v, EventKind::Stop);
}

void NullBackend::SetPaused(VoiceHandle voice, bool paused) {
    Voice* v = Find(voice);
    // Repeating the current state adds no event.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    Log(paused ? EventKind::Pause : EventKind::Resume, *v);
}

void NullBackend::SetGain(VoiceHandle voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

void NullBackend::SetPitch(VoiceHandle voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void NullBackend::SetLoop(VoiceHandle voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullBackend::Seek(VoiceHandle voice, double seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    // A voice sought to its end stays alive until the next Update that moves it.
    v->position = std::clamp(seconds, 0.0, v->length);
    Log(EventKind::Seek, *v);
}

bool NullBackend::Alive(VoiceHandle voice) const { return Find(voice) != nullptr; }

double NullBackend::Position(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

void NullBackend::SetHeld(bool held) { held_ = held; }

void NullBackend::Update(double realSeconds) {
    // Written this way round so NaN is refused along with zero and negative steps. While held, the
    // clock stops too, so event times leave out suspended time.
    if (!(realSeconds > 0) || held_) return;
    clock_ += realSeconds;
    for (Voice& v : voices_) {
        if (!v.alive || v.paused) continue;
        // Position counts clip seconds: half a second at pitch 2 moves it by 1.
        v.position += realSeconds * static_cast<double>(v.pitch);
        if (v.position < v.length) continue;
        // The length test avoids dividing by zero below.
        if (v.loop && v.length > 0) {
            // Takes off all whole passes at once, as a long step may span several: position 5 in a
            // 2 s clip gives 5 - 2 * 2 = 1.
            v.position -= std::floor(v.position / v.length) * v.length;
        } else {
            // Removes the overshoot so the End event reports exactly the clip's length.
            v.position = v.length;
            Kill(v, EventKind::End);
        }
    }
}

void NullBackend::StopAll() {
    for (Voice& v : voices_)
        if (v.alive) Kill(v, EventKind::Stop);
}

// Reached from the clip's destructor. Every voice still using it must end now, or its pointer
// would dangle.
void NullBackend::ForgetClip(const AudioClip& clip) {
    for (Voice& v : voices_)
        if (v.alive && v.clip == &clip) Kill(v, EventKind::Stop);
}

std::vector<NullBackend::Event> NullBackend::Starts(std::uint64_t sourceId) const {
    std::vector<Event> out;
    // A sourceId of 0 selects all sources. Starts already trimmed from the log are not found.
    for (const Event& e : events_)
        if (e.kind == EventKind::Start && (sourceId == 0 || e.sourceId == sourceId)) out.push_back(e);
    return out;
}

std::vector<NullBackend::VoiceState> NullBackend::Voices() const {
    std::vector<VoiceState> out;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!v.alive) continue;
        // The clip pointer needs no test: Start sets it together with alive, and Kill clears both.
        out.push_back(VoiceState{VoiceHandle{static_cast<std::uint32_t>(i), v.generation}, v.clip->name(), v.sourceId,
                                 v.position, v.gain, v.pitch, v.loop, v.paused, v.oneShot});
    }
    return out;
}

}  // namespace kx
