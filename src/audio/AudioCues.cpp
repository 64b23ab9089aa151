// The sound cues of AudioController and the rising coin pitch.
#include <cstddef>

#include "audio/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void AudioController::PlayNormal(const Clip& clip) {
    // The shared guard of the normal cues: a clip the bank lacked makes its cue silent instead of
    // failing.
    if (sMute_ || !clip || soundSourceNormal == nullptr) return;
    soundSourceNormal->SetVolume(1.0f);
    soundSourceNormal->SetPitch(1.0f);
    soundSourceNormal->PlayOneShot(clip);
}

void AudioController::PlayPitched(const Clip& clip) {
    // Returns before the draw below, so a muted or missing cue takes no number from pitchRandom_.
    if (sMute_ || !clip || soundSourcePitched == nullptr) return;
    soundSourcePitched->SetVolume(1.0f);
    // A whole number of hundredths, 0.90 .. 1.09.
    soundSourcePitched->SetPitch(static_cast<float>(pitchRandom_.Range(90, 110)) / 100.0f);
    soundSourcePitched->PlayOneShot(clip);
}

// This cue and those down to PlayPickUPBullets leave the mute, clip and source checks to
// PlayNormal.
void AudioController::PlayButton() { PlayNormal(buttonClip); }
void AudioController::PlaySlider() { PlayNormal(sliderClip); }
void AudioController::PlayPlayBtn() { PlayNormal(playBtnClip); }
void AudioController::PlayPopUpUp() { PlayNormal(popUpUpClip); }
void AudioController::PlayPopUpDown() { PlayNormal(popUpDownClip); }
void AudioController::PlayBestScore() { PlayNormal(bestScoreClip); }
void AudioController::PlayDefeat() { PlayNormal(defeatClip); }
void AudioController::PlayAlertCount() { PlayNormal(alertCountClip); }
void AudioController::PlayLvlWin() { PlayNormal(lvlWinClip); }
void AudioController::PlayLvlDefeat() { PlayNormal(lvlDefeatClip); }
void AudioController::PlayGameOver() { PlayNormal(gameOverClip); }
void AudioController::PlayBuyBtn() { PlayNormal(buyClip); }
void AudioController::PlayChestOpen() { PlayNormal(chestOpenClip); }
void AudioController::PlayStarDrop() { PlayNormal(starDropClip); }
void AudioController::PlayPickUPBullets() { PlayNormal(pickUPBulletClip); }

void AudioController::PlayPickUPStar(int i) {
    switch (i) {
        case 1:
            PlayNormal(pickUPStarClip_1);
            break;
        case 2:
            PlayNormal(pickUPStarClip_2);
            break;
        case 3:
            PlayNormal(pickUPStarClip_3);
            break;
        default:
            break;
    }
}

void AudioController::PlayContact() { PlayPitched(contactClip); }
void AudioController::PlayEmpty() { PlayPitched(emptyClip); }

void AudioController::PlayShoot(int index) {
    // Must come before the cast: -1 as a size_t would be a huge index.
    if (index < 0 || index >= kGunCount) return;
    PlayPitched(gunClip[static_cast<std::size_t>(index)]);
}

// Three coins in quick succession sound at 1.00, 1.01 and 1.02. The pitch is raised after playing,
// so each coin sets up the next one.
void AudioController::PlayPickUPCoin() {
    if (sMute_ || soundSourceCoin == nullptr) return;
    // The handle, not the flag, tells whether the routine runs: one stopped from outside (its
    // object deactivated) must not leave the pitch high for good.
    if (!coinRoutine_.IsRunning()) coinPitchFloat_ = 1.0f;
    soundSourceCoin->SetPitch(coinPitchFloat_);
    soundSourceCoin->PlayOneShot(pickUPCoinClip);
    // Set before the routine starts, because CoinPitch loops only while this is above 0. If the
    // routine already runs, this just gives it a full second again.
    coinPitchTime_ = kCoinPitchHoldSeconds;
    if (!coinRoutine_.IsRunning()) coinRoutine_ = StartRoutine(CoinPitch());
    if (coinRoutine_.IsRunning()) coinPitchFloat_ += kCoinPitchStep;  // else nothing brings it down
}

// Counts down the time that PlayPickUPCoin keeps refilling, so one routine serves a whole series
// of coins. The pitch drops back only once the countdown runs out.
kx::Routine AudioController::CoinPitch() {
    coinPitchedBool_ = true;
    while (coinPitchTime_ > 0) {
        co_await kx::NextFrame();
        // Subtracted after the wait, so the time of the new frame is what counts.
        coinPitchTime_ -= kx::Time::deltaTime();
    }
    coinPitchFloat_ = 1.0f;
    coinPitchedBool_ = false;
}
