#pragma once
// Plays the two music themes and every sound cue of the game, following the player's sound and
// music switches in the profile (DataManager). The first controller made becomes instance() and
// is kept across scene loads; a later one stays as it is and does not replace it.
//
// Ways of playing a cue (each cue does nothing while the sound is muted):
// - normal:  soundSourceNormal at volume 1, pitch 1, as a one-shot (overlapping cues mix);
// - pitched: soundSourcePitched at volume 1 and a random pitch 0.90 .. 1.09 in steps of 0.01;
// - coin:    soundSourceCoin at coinPitchFloat, which rises by 0.01 per coin and falls back to 1
//            once 1 s of scaled time passes without a coin.
//
// Music volume = ramp level x theme gain. The ramp (MusicVolumeTo, and 0 -> 1 over 1 s on
// unmuting) moves the level; a theme change fades the gain out over 0.5 s, swaps the clip and
// fades it back in over 0.5 s. All fades run on scaled time (Time::timeScale 0 holds them). A new
// ramp replaces a running ramp, a new theme change a running theme change, each carrying on from
// the value reached, so the music always settles at the last ramp's target.
// Trap: the controller owns the music source's volume; change it with MusicVolumeTo, never with
// musicSource->SetVolume (the next fade step would overwrite it). instance() may be null: check.
// Main thread only.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

namespace kx {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace kx

class SoundBank;

class AudioController : public kx::Component {
public:
    using Clip = std::shared_ptr<kx::AudioClip>;

    static constexpr int kGunCount = 16;
    // Seconds of one half of a theme change (fade out, then fade in).
    static constexpr float kThemeFadeSeconds = 0.5f;
    // Seconds of the volume ramp on unmuting the music.
    static constexpr float kUnmuteRampSeconds = 1.0f;
    // Scaled seconds without a coin after which the coin pitch falls back to 1.
    static constexpr float kCoinPitchHoldSeconds = 1.0f;
    static constexpr float kCoinPitchStep = 0.01f;

    // The controller kept across scenes; null when none was made (or after it was destroyed).
    static AudioController* instance();

    // Builds "AudioController" (under `parent`, or a root) with its four configured sources on
    // child objects: music (looping), normal, pitched and coin. The clips are left empty: see
    // LoadClips.
    static AudioController* Create(kx::Transform* parent = nullptr);

    // Sets every clip field from `bank` by its recipe name (buttonClip = "btn_click", ...,
    // gunClip[i] = "shot_g<i+1>", mainTheme = "theme_menu", gameTheme = "theme_run"). Returns false
    // and logs the names the bank lacks (those fields become empty and their cues silent).
    bool LoadClips(const SoundBank& bank);

    // --- Configured.
    kx::AudioSource* musicSource = nullptr;
    kx::AudioSource* soundSourceNormal = nullptr;
    kx::AudioSource* soundSourcePitched = nullptr;
    kx::AudioSource* soundSourceCoin = nullptr;
    Clip mainTheme, gameTheme;
    // Menu and screen cues.
    Clip buttonClip, playBtnClip, popUpUpClip, popUpDownClip, buyClip, lvlDefeatClip, lvlWinClip, alertCountClip,
        bestScoreClip, chestOpenClip, defeatClip, starDropClip, sliderClip;
    // Run cues.
    Clip gameOverClip, contactClip, pickUPCoinClip, pickUPBulletClip, pickUPStarClip_1, pickUPStarClip_2,
        pickUPStarClip_3;
    Clip emptyClip;
    // gunClip[0] is the first gun's shot ... gunClip[15] the sixteenth's.
    std::array<Clip, kGunCount> gunClip{};

    // --- Music.
    // The menu theme from its start, through a theme change.
    void MusicToMain();
    // The run theme from the profile's gameMusicSeconds, through a theme change.
    void MusicToGame();
    // Profile gameMusicSeconds = the music's play position, while the run theme is on the music
    // source (otherwise the stored position is kept).
    void StoreMusicTime();
    // Ramps the music level from `from` to `to` (0..1) over `speed` scaled seconds (<= 0: at once).
    void MusicVolumeTo(float from, float to, float speed);

    // --- Cues.
    void PlayButton();
    void PlaySlider();
    void PlayPlayBtn();
    void PlayPopUpUp();
    void PlayPopUpDown();
    void PlayBestScore();
    void PlayDefeat();
    void PlayAlertCount();
    void PlayLvlWin();
    void PlayLvlDefeat();
    void PlayGameOver();
    void PlayBuyBtn();
    void PlayChestOpen();
    void PlayStarDrop();
    // i = 1, 2, 3: the star clip of that number; any other i plays nothing.
    void PlayPickUPStar(int i);
    void PlayPickUPBullets();
    void PlayContact();
    // index 0..15: that gun's shot; any other index plays nothing.
    void PlayShoot(int index);
    void PlayEmpty();
    void PlayPickUPCoin();

    // --- Settings (called by the profile's events while enabled).
    // sMute = the profile's soundMute; muting cuts the cues of the normal and pitched sources.
    void MuteSound();
    // Muting pauses the music; unmuting starts it (if it is not playing) and ramps 0 -> 1 over 1 s.
    void MuteMusic(bool mute);

    // --- State (read only).
    bool sMute() const { return sMute_; }
    bool mMute() const { return mMute_; }
    float coinPitchTime() const { return coinPitchTime_; }
    bool coinPitchedBool() const { return coinPitchedBool_; }
    float coinPitchFloat() const { return coinPitchFloat_; }
    // The two factors of the music volume.
    float musicLevel() const { return musicLevel_; }
    float themeGain() const { return themeGain_; }

    ~AudioController() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayNormal(const Clip& clip);
    void PlayPitched(const Clip& clip);
    kx::Routine CoinPitch();

    void ApplyMusicVolume();
    void StartMusicRamp(float from, float to, float speed);
    kx::Routine MusicTo(float from, float to, float speed);
    void ChangeMusic(Clip clip, float startTime, float pause, float speed);
    kx::Routine ChangeMusicRoutine(Clip clip, float startTime, float pause, float speed);
    void SwapMusicClip(const Clip& clip, float startTime);
    bool RoutinesCanRun() const;
    void StopListening();

    static void HookReset();
    static inline AudioController* instance_ = nullptr;

    bool sMute_ = false;
    bool mMute_ = false;
    float coinPitchTime_ = 0;
    bool coinPitchedBool_ = false;
    float coinPitchFloat_ = 1;

    float musicLevel_ = 1;
    float themeGain_ = 1;
    kx::RoutineHandle rampRoutine_{};
    kx::RoutineHandle themeRoutine_{};
    kx::RoutineHandle coinRoutine_{};

    // Pitches draw from their own stream so that a seeded course never shifts with the shots.
    kx::Rng pitchRandom_;

    kx::ListenerId soundMuteListener_ = 0;
    kx::ListenerId musicMuteListener_ = 0;
};
