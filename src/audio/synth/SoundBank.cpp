/*
 * Maps sound names to recipes and keeps the resulting clips in one vector whose slots follow the
 * name table. Build() fills that vector once: depending on the mode, a slot gets a finished clip,
 * one made on demand, or a deferred one that a worker may fill later. Lookups by name or gun index
 * then only read the slots. The order of the name table is what ties names, slots and gun indices
 * together, so it is checked at compile time. Theme workers are joined before the bank goes away.
 */
#include "audio/synth/SoundBank.h"

#include <algorithm>
#include <array>

#include "audio/synth/GunShots.h"
#include "audio/synth/RunCues.h"
#include "audio/synth/SynthKit.h"
#include "audio/synth/Themes.h"
#include "audio/synth/UiCues.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/DenormalGuard.h"
#include "engine/core/Logger.h"

namespace {

using Recipe = kx::dsp::SampleBuffer (*)();

// The recipe is a plain function pointer, which lets the table be constexpr; the star entries use
// lambdas without captures because those convert to one.
struct Cue {
    std::string_view name;
    Recipe recipe;
    float loudness;  // see SampleBuffer::Loudness: taps quieter, rewards and shots fuller
};

// Loudness targets: taps -21, transitions -19, rewards and warnings -17, shots -15.
constexpr std::array<Cue, 21> kCues = {{
    {"btn_click", &UiCues::ButtonClick, -21},
    {"slider", &UiCues::Slider, -22},
    {"play_btn", &UiCues::PlayButton, -18},
    {"popup_up", &UiCues::PopUpUp, -20},
    {"popup_down", &UiCues::PopUpDown, -20},
    {"buy", &UiCues::Buy, -17},
    {"lvl_defeat", &UiCues::LevelDefeat, -18},
    {"lvl_win", &UiCues::LevelWin, -17},
    {"alert_count", &UiCues::AlertCount, -18},
    {"best_score", &UiCues::BestScore, -17},
    {"chest_open", &UiCues::ChestOpen, -17},
    {"defeat", &UiCues::Defeat, -18},
    {"star_drop", &UiCues::StarDrop, -18},
    {"game_over", &RunCues::GameOver, -17},
    {"contact", &RunCues::Contact, -19},
    {"coin", &RunCues::Coin, -18},
    {"bullets", &RunCues::Bullets, -18},
    {"star_1", [] { return RunCues::Star(1); }, -18},
    {"star_2", [] { return RunCues::Star(2); }, -17.5f},
    {"star_3", [] { return RunCues::Star(3); }, -17},
    {"empty_click", &RunCues::EmptyClick, -21},
}};

constexpr float kShotLoudness = -15.0f;

// A position here is also the slot in clips_, so moving an entry moves its clip.
constexpr std::array<std::string_view, 39> kNames = {
    "btn_click",   "slider",     "play_btn",   "popup_up", "popup_down",  "buy",        "lvl_defeat", "lvl_win",
    "alert_count", "best_score", "chest_open", "defeat",   "star_drop",   "game_over",  "contact",    "coin",
    "bullets",     "star_1",     "star_2",     "star_3",   "empty_click", "shot_g1",    "shot_g2",    "shot_g3",
    "shot_g4",     "shot_g5",    "shot_g6",    "shot_g7",  "shot_g8",     "shot_g9",    "shot_g10",   "shot_g11",
    "shot_g12",    "shot_g13",   "shot_g14",   "shot_g15", "shot_g16",    "theme_menu", "theme_run"};

// The shots follow the cues in kNames, the themes follow the shots.
constexpr std::size_t kFirstShot = kCues.size();
// 21 cues, 16 shots and 2 themes make 39. A new cue needs an entry in both tables and larger array
// sizes.
static_assert(kFirstShot + SoundBank::kShotCount + 2 == kNames.size());
static_assert(
    [] {
        for (std::size_t i = 0; i < kCues.size(); ++i)
            if (kCues[i].name != kNames[i]) return false;
        return true;
    }(),
    "kNames must list the cues in the order of kCues");

// Doesn't check the range; callers do. Index 0 gives kNames[21], "shot_g1".
std::string_view ShotNameView(int index) { return kNames[kFirstShot + static_cast<std::size_t>(index)]; }

int ShotIndex(std::string_view name) {
    for (int i = 0; i < SoundBank::kShotCount; ++i)
        if (name == ShotNameView(i)) return i;
    return -1;
}

// Any name but "theme_menu" counts as the run theme, so callers test IsTheme() first.
Themes::Kind ThemeKind(std::string_view name) { return name == "theme_menu" ? Themes::Kind::Menu : Themes::Kind::Run; }

std::shared_ptr<kx::AudioClip> MakeTheme(std::string_view name) {
    kx::dsp::SampleBuffer loop = Themes::Make(ThemeKind(name));
    std::string error;
    auto clip = loop.ToClip(std::string(name), error);
    if (!clip) kx::Logger::Error("sound '" + std::string(name) + "': " + error);
    return clip;
}

}  // namespace

std::span<const std::string_view> SoundBank::Names() { return kNames; }

bool SoundBank::IsTheme(std::string_view name) { return name == "theme_menu" || name == "theme_run"; }

std::string SoundBank::ShotName(int index) {
    if (index < 0 || index >= kShotCount) return {};
    return std::string(ShotNameView(index));
}

std::shared_ptr<kx::AudioClip> SoundBank::Make(std::string_view name) {
    // Held for the whole call because decaying filter and reverb tails sink into denormal numbers,
    // which many processors handle slowly.
    const kx::dsp::DenormalGuard flushDenormals;
    for (const Cue& c : kCues)
        if (c.name == name) return SynthKit::MasterCue(c.recipe(), std::string(name), c.loudness);
    if (const int shot = ShotIndex(name); shot >= 0)
        return SynthKit::MasterCue(GunShots::Shot(shot), std::string(name), kShotLoudness);
    if (IsTheme(name)) return MakeTheme(name);
    return nullptr;
}

// Destroying a std::thread that is still joinable ends the program, so the join must come before
// the members are destroyed.
SoundBank::~SoundBank() { WaitForThemes(); }

void SoundBank::Build(ThemeWork themeWork) {
    // The first call fixes the mode; a later call with another mode leaves the clips as they are.
    if (built()) return;
    const bool themesInBackground = themeWork != ThemeWork::Now;
    // Sized before any thread starts. The vector never grows afterwards, so threads can write
    // different slots without a lock.
    clips_.resize(kNames.size());
    // The themes' clips exist at once (deferred); their synthesis starts after the cues, so the
    // cues the game waits for have the cores to themselves.
    std::vector<std::pair<std::size_t, Themes::Kind>> themes;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string_view name = kNames[i];
        // With ThemeWork::Now this skips every name, leaving the theme slots null for the thread
        // pool to fill.
        if (!IsTheme(name) || !themesInBackground) continue;
        const Themes::Kind kind = ThemeKind(name);
        std::string error;
        clips_[i] = kx::AudioClip::CreateDeferred(std::string(name), 2, Themes::kRate, Themes::Frames(kind), error);
        themes.emplace_back(i, kind);
    }
    if (themeWork == ThemeWork::Silent) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            std::string error;
            // Also replaces the deferred themes made above: here each name gets a one-frame mono
            // placeholder.
            clips_[i] = kx::AudioClip::CreateDeferred(std::string(kNames[i]), 1, SynthKit::kRate, 1, error);
        }
        return;
    }
    if (themeWork == ThemeWork::Unheard) {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (!clips_[i])
                clips_[i] =
                    kx::AudioClip::CreateOnDemand(std::string(kNames[i]), [name = kNames[i]] { return Make(name); });
        return;
    }
    // The cues (and the themes when not in the background) on a few threads; each recipe is
    // independent and writes only its own slot.
    std::atomic<std::size_t> next{0};
    // The atomic increment gives each index to one thread, so a slow recipe holds up only its own
    // thread. next is captured by reference, which holds because the pool is joined before this
    // function returns.
    auto work = [this, &next] {
        for (std::size_t i = next++; i < kNames.size(); i = next++)
            if (!clips_[i]) clips_[i] = Make(kNames[i]);
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence the minus one: 4 cores give 3 helpers, 16 give 7, and 1
    // gives none. hardware_concurrency() may return 0, which counts as 1.
    const unsigned helpers = std::min(hw, 8u) - 1;
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < helpers; ++k) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // One worker makes the themes one after the other: each needs tens of megabytes of scratch,
    // and two at once would double the game's peak memory for a few hundred milliseconds saved.
    if (themes.empty() || themeWork == ThemeWork::Unheard) return;
    // The worker gets its own shared pointers and never touches clips_ or the bank itself.
    std::vector<std::pair<std::shared_ptr<kx::AudioClip>, Themes::Kind>> jobs;
    for (const auto& [index, kind] : themes) jobs.emplace_back(clips_[index], kind);
    workers_.emplace_back([jobs = std::move(jobs)] {
        for (const auto& [clip, kind] : jobs) {
            kx::dsp::SampleBuffer loop = Themes::Make(kind);
            std::string fillError;
            // A failed fill is logged and the loop goes on to the next theme.
            if (!clip->Fill(loop.TakeSamples(), fillError)) kx::Logger::Error("sound: " + fillError);
        }
    });
}

std::shared_ptr<kx::AudioClip> SoundBank::Get(std::string_view name) const {
    // Bounded by clips_, not kNames, so before Build() the loop doesn't run and the result is
    // null.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (kNames[i] == name) return clips_[i];
    return nullptr;
}

std::shared_ptr<kx::AudioClip> SoundBank::Shot(int index) const {
    if (index < 0 || index >= kShotCount || clips_.empty()) return nullptr;
    return clips_[kFirstShot + static_cast<std::size_t>(index)];
}

bool SoundBank::themesReady() const {
    // Looks at every clip, not just the themes. Null slots count as ready, and so does an empty
    // bank before Build().
    return std::all_of(clips_.begin(), clips_.end(), [](const auto& c) { return !c || c->isReady(); });
}

void SoundBank::WaitForThemes() {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    // Leaves nothing to join, so a second call, such as the destructor's, returns at once.
    workers_.clear();
}

namespace {
bool silenced = false;
}  // namespace

void SoundBank::SilenceShared() { silenced = true; }

SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    // Runs on each call, but Build() returns early once the bank has clips, so only the first
    // call's mode counts.
    bank.Build(silenced                         ? ThemeWork::Silent
               : kx::AudioSystem::usingDevice() ? ThemeWork::Background
                                                : ThemeWork::Unheard);
    return bank;
}
