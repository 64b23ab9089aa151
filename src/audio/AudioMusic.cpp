// The music of AudioController: theme changes, volume ramps and the run theme's resume point.
#include <algorithm>
#include <utility>

#include "audio/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/DataManager.h"

namespace {

// NaN is the one value that differs from itself; std::clamp would pass it through, so it becomes 0
// here.
float Clamp01(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// When this is false, callers jump straight to the end state of their fade.
bool AudioController::RoutinesCanRun() const { return gameObject().activeInHierarchy(); }

void AudioController::ApplyMusicVolume() {
    // The fades write the volume only through here, so a ramp and a theme change can overlap:
    // level 0.5 and gain 0.5 give 0.25.
    if (musicSource != nullptr) musicSource->SetVolume(musicLevel_ * themeGain_);
}

// --- Volume ramp.

void AudioController::MusicVolumeTo(float from, float to, float speed) { StartMusicRamp(from, to, speed); }

void AudioController::StartMusicRamp(float from, float to, float speed) {
    from = Clamp01(from);
    to = Clamp01(to);
    // Stopped before the level is set, or the old ramp would overwrite it on its next frame.
    StopRoutine(rampRoutine_);
    rampRoutine_ = {};
    musicLevel_ = from;
    ApplyMusicVolume();
    // Written as a negation so that NaN also ends here; it keeps MusicTo from dividing by 0.
    if (!(speed > 0) || !RoutinesCanRun()) {
        musicLevel_ = to;
        ApplyMusicVolume();
        return;
    }
    rampRoutine_ = StartRoutine(MusicTo(from, to, speed));
}

kx::Routine AudioController::MusicTo(float from, float to, float speed) {
    float t = 0;
    while (t < speed) {
        co_await kx::NextFrame();
        t += kx::Time::deltaTime();
        // From 1 to 0 over 2 s, 0.5 s in gives 0.75. The clamp catches a last frame that
        // overshoots.
        musicLevel_ = from + std::clamp(t / speed, 0.0f, 1.0f) * (to - from);
        ApplyMusicVolume();
    }
    musicLevel_ = to;
    ApplyMusicVolume();
}

// --- Theme change.

void AudioController::MusicToMain() { ChangeMusic(mainTheme, 0.0f, 0.0f, kThemeFadeSeconds); }

void AudioController::MusicToGame() {
    DataManager* profile = DataManager::instance();
    ChangeMusic(gameTheme, profile != nullptr ? profile->gameMusicSeconds : 0.0f, 0.0f, kThemeFadeSeconds);
}

void AudioController::StoreMusicTime() {
    // An empty gameTheme is refused first, as it would compare equal to a source without a clip.
    if (musicSource == nullptr || !gameTheme || musicSource->clip() != gameTheme) return;
    if (DataManager* profile = DataManager::instance()) profile->gameMusicSeconds = musicSource->time();
}

void AudioController::ChangeMusic(Clip clip, float startTime, float pause, float speed) {
    StopRoutine(themeRoutine_);
    themeRoutine_ = {};
    if (!RoutinesCanRun()) {
        SwapMusicClip(clip, startTime);
        themeGain_ = 1.0f;
        ApplyMusicVolume();
        return;
    }
    // The routine outlives this call, so it owns its clip by value; a reference could dangle after
    // the first wait.
    themeRoutine_ = StartRoutine(ChangeMusicRoutine(std::move(clip), startTime, pause, speed));
}

void AudioController::SwapMusicClip(const Clip& clip, float startTime) {
    if (musicSource == nullptr) return;
    // Stop first: Play on a source that still plays (the same theme again) would start it at 0.
    musicSource->Stop();
    musicSource->SetClip(clip);
    // The position belongs to the new clip, so it is set after SetClip and before Play.
    musicSource->SetTime(startTime);
    if (!mMute_) musicSource->Play();
}

kx::Routine AudioController::ChangeMusicRoutine(Clip clip, float startTime, float pause, float speed) {
    // Fade out from wherever a change cut short left the gain.
    const float v = themeGain_;
    float t = 0;
    while (t < speed) {
        co_await kx::NextFrame();
        t += kx::Time::deltaTime();
        // A gain left at 0.4 is at 0.2 halfway through the fade.
        themeGain_ = v * (1.0f - std::clamp(t / speed, 0.0f, 1.0f));
        ApplyMusicVolume();
    }
    themeGain_ = 0;
    ApplyMusicVolume();
    if (pause > 0) co_await kx::WaitForSeconds(pause);

    // Swapped at gain 0, so the cut is not heard. A change replaced before this point never puts
    // its clip on the source.
    SwapMusicClip(clip, startTime);

    t = 0;
    while (t < speed) {
        co_await kx::NextFrame();
        t += kx::Time::deltaTime();
        themeGain_ = std::clamp(t / speed, 0.0f, 1.0f);
        ApplyMusicVolume();
    }
    themeGain_ = 1.0f;
    ApplyMusicVolume();
}
