// The controller's lifetime, its configuration and the profile's sound and music switches.
#include "audio/AudioController.h"

#include <string>
#include <string_view>

#include "audio/synth/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "profile/DataManager.h"

namespace {

// Ties a recipe name to the member that receives its clip. LoadClips writes through the member
// pointer, so a new named clip needs only a field and a row in the table below; without the row
// the field stays empty.
struct ClipField {
    std::string_view recipe;
    AudioController::Clip AudioController::*field;
};

// The recipe of every named clip field (the shots are looked up by index).
constexpr ClipField kClipFields[] = {
    {"theme_menu", &AudioController::mainTheme},
    {"theme_run", &AudioController::gameTheme},
    {"btn_click", &AudioController::buttonClip},
    {"play_btn", &AudioController::playBtnClip},
    {"popup_up", &AudioController::popUpUpClip},
    {"popup_down", &AudioController::popUpDownClip},
    {"buy", &AudioController::buyClip},
    {"lvl_defeat", &AudioController::lvlDefeatClip},
    {"lvl_win", &AudioController::lvlWinClip},
    {"alert_count", &AudioController::alertCountClip},
    {"best_score", &AudioController::bestScoreClip},
    {"chest_open", &AudioController::chestOpenClip},
    {"defeat", &AudioController::defeatClip},
    {"star_drop", &AudioController::starDropClip},
    {"slider", &AudioController::sliderClip},
    {"game_over", &AudioController::gameOverClip},
    {"contact", &AudioController::contactClip},
    {"coin", &AudioController::pickUPCoinClip},
    {"bullets", &AudioController::pickUPBulletClip},
    {"star_1", &AudioController::pickUPStarClip_1},
    {"star_2", &AudioController::pickUPStarClip_2},
    {"star_3", &AudioController::pickUPStarClip_3},
    {"empty_click", &AudioController::emptyClip},
};

}  // namespace

// --- Lifetime.

void AudioController::HookReset() {
    // A function-local static is initialised once, so the hook is added once however many
    // controllers wake. The comma expression only supplies a value to initialise it with. The hook
    // empties instance_ on an engine reset, which lets the first controller of the next world take
    // the place.
    static const bool hooked = (kx::Engine::AddResetHook([] { instance_ = nullptr; }), true);
    (void)hooked;
}

AudioController* AudioController::instance() { return instance_; }

AudioController::~AudioController() {
    // Only the holder clears the pointer; the end of a later copy must not unset the controller in
    // use. OnDestroy makes the same test, and whichever runs second finds nothing left to do.
    if (instance_ == this) instance_ = nullptr;
}

void AudioController::Awake() {
    HookReset();
    if (instance_ != nullptr) return;  // a later copy stays as it is
    instance_ = this;
    kx::DontDestroyOnLoad(&gameObject());
}

void AudioController::OnEnable() {
    // The lambdas capture `this`, so the ids are kept for StopListening to remove them before the
    // object goes away.
    soundMuteListener_ = DataManager::OnSoundMuteChanged.Add([this] { MuteSound(); });
    musicMuteListener_ = DataManager::OnMusicMute.Add([this](bool mute) { MuteMusic(mute); });
}

void AudioController::OnDisable() { StopListening(); }

void AudioController::OnDestroy() {
    StopListening();
    if (instance_ == this) instance_ = nullptr;
}

// Reached from both OnDisable and OnDestroy. The ids go back to 0 so that the second pass does not
// name a listener already removed.
void AudioController::StopListening() {
    DataManager::OnSoundMuteChanged.Remove(soundMuteListener_);
    DataManager::OnMusicMute.Remove(musicMuteListener_);
    soundMuteListener_ = 0;
    musicMuteListener_ = 0;
}

void AudioController::Start() {
    DataManager* profile = DataManager::instance();
    if (profile == nullptr) return;  // quitting: nothing to follow
    // The events report later changes, so the initial switches are read here. The sound flag is
    // simply copied, while the music goes through MuteMusic, which also starts the theme and its
    // ramp when unmuted.
    sMute_ = profile->soundMute();
    MuteMusic(profile->musicMute());
}

// --- Configuration.

AudioController* AudioController::Create(kx::Transform* parent) {
    kx::ConstructionScope scope;  // hooks run once the sources are set
    kx::GameObject* root = kx::GameObject::Create("AudioController", parent);
    AudioController* ac = root->AddComponent<AudioController>();
    // Each source sits on its own child object, so the pitch set for coins or shots does not touch
    // the normal cues or the music.
    auto source = [root](const char* name) {
        return kx::GameObject::Create(name, &root->transform())->AddComponent<kx::AudioSource>();
    };
    ac->musicSource = source("Music");
    ac->musicSource->SetLoop(true);
    ac->soundSourceNormal = source("Sound");
    ac->soundSourcePitched = source("Sound Pitched");
    ac->soundSourceCoin = source("Sound Coin");
    return ac;
}

// Goes through every field even after a miss, so that one warning names all the missing recipes. A
// field whose recipe is missing is overwritten with an empty clip, even if it held one before.
bool AudioController::LoadClips(const SoundBank& bank) {
    std::string missing;
    auto take = [&](std::string_view recipe) {
        Clip clip = bank.Get(recipe);
        // The separator is added only from the second name on: "buy, coin".
        if (!clip) missing += (missing.empty() ? "" : ", ") + std::string(recipe);
        return clip;
    };
    for (const ClipField& f : kClipFields) this->*f.field = take(f.recipe);
    for (int i = 0; i < kGunCount; ++i) gunClip[static_cast<std::size_t>(i)] = take(SoundBank::ShotName(i));
    if (missing.empty()) return true;
    kx::Logger::Warning("audio: the sound bank has no clip " + missing + "; those cues stay silent");
    return false;
}

// --- Settings.

void AudioController::MuteSound() {
    // Without a profile the last known switch stays in force.
    if (DataManager* profile = DataManager::instance()) sMute_ = profile->soundMute();
    if (!sMute_) return;  // the next cue plays
    // Cues in progress stop; the coin source is left alone.
    if (soundSourceNormal != nullptr) soundSourceNormal->Pause();
    if (soundSourcePitched != nullptr) soundSourcePitched->Pause();
}

void AudioController::MuteMusic(bool mute) {
    // Set before the source is checked, because SwapMusicClip reads it: a theme change made while
    // muted swaps the clip but does not play it.
    mMute_ = mute;
    if (musicSource == nullptr) return;
    if (mute) {
        // Ramps and theme fades under way are not stopped; they go on moving the volume of the
        // paused source.
        musicSource->Pause();
        return;
    }
    // Play on a playing source would restart the theme from 0: a repeated "unmuted" must not.
    if (!musicSource->isPlaying()) musicSource->Play();
    // Moves only the level, so a theme change in progress keeps its own gain and goes on fading.
    StartMusicRamp(0.0f, 1.0f, kUnmuteRampSeconds);
}
