#pragma once
// Every clip of the game, made by the recipes of this folder, under the names the audio
// controller asks for:
//   menu and screens: btn_click, slider, play_btn, popup_up, popup_down, buy, lvl_defeat,
//                     lvl_win, alert_count, best_score, chest_open, defeat, star_drop
//   run:              game_over, contact, coin, bullets, star_1, star_2, star_3, empty_click
//   guns:             shot_g1 ... shot_g16 (gun record order)
//   music (stereo loops): theme_menu, theme_run
// Cues are mono. Build() makes the cues at once (some 25 ms, on a few threads) and the themes on worker
// threads: their clips exist at once as deferred clips, which sources start playing when the
// samples arrive. Peaks stay below -1 dBFS.
// The game's bank (Shared) makes its sounds up front only when a sound device is open: without one
// (the headless tools, tests) nobody hears them, and they cost most of a tool's start-up. Then each
// cue is made when first played (or asked about), and the themes never: their deferred clips never
// fill, so music sources wait silently. Trap: a device opened after the bank was built gets no themes.
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kx {
class AudioClip;
}

class SoundBank {
public:
    static constexpr int kShotCount = 16;

    // All names, cues first, then the shots, then the two themes.
    static std::span<const std::string_view> Names();
    static bool IsTheme(std::string_view name);
    // "shot_g1" for index 0 ... "shot_g16" for 15; empty outside.
    static std::string ShotName(int index);
    // Synthesises one clip now, on this thread (a theme takes a while). Null for an unknown name.
    static std::shared_ptr<kx::AudioClip> Make(std::string_view name);

    SoundBank() = default;
    // Waits for theme workers still running.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Now: every clip at once. Background: the cues now, the themes on a worker. Unheard: the
    // cues on first use, the themes never. Silent: no clip is ever made; each is a deferred clip
    // that never fills, so sources drop its one-shots and wait on it without a sound.
    enum class ThemeWork { Now, Background, Unheard, Silent };
    // Calling it again does nothing.
    void Build(ThemeWork themes);
    // The themes on worker threads when `themesInBackground`, else now.
    void Build(bool themesInBackground = true) { Build(themesInBackground ? ThemeWork::Background : ThemeWork::Now); }
    bool built() const { return !clips_.empty(); }
    // Null for an unknown name or before Build.
    std::shared_ptr<kx::AudioClip> Get(std::string_view name) const;
    // The shot of gun `index` (0..15); null outside.
    std::shared_ptr<kx::AudioClip> Shot(int index) const;
    bool themesReady() const;
    void WaitForThemes();
    // In the order of Names().
    const std::vector<std::shared_ptr<kx::AudioClip>>& clips() const { return clips_; }

    // The bank of the running game, built on first use (themes only with a sound device open).
    static SoundBank& Shared();
    // Makes Shared() silent, for tools that run the game where nobody listens. Call it before the
    // first Shared(); later it changes nothing.
    static void SilenceShared();

private:
    std::vector<std::shared_ptr<kx::AudioClip>> clips_;
    std::vector<std::thread> workers_;
};
