#pragma once
// Drives a real run of the "Game" scene for benchmarks: a profile on the busiest level (twenty
// floors of spinners, movers and gauntlets) and the gun climbing at a steady pace with shots,
// shells and bursts flying.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/GameContent.h"
#include "app/scenes/Persistent.h"
#include "app/scenes/SceneRegistry.h"
#include "audio/synth/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/config/Paths.h"
#include "engine/services/config/RemoteConfig.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "level/LevelGenerator.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"

namespace bench {

constexpr int kBusiestLevel = 80;  // stored, 0-based: level 81, the last band
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kClimbPerFrame = 0.12f;  // 7.2 units/s, about a good player's pace

inline void Prepare() {
    static const bool once = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrix-bench-run";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        kx::Paths::SetDataDir(dir);
        static kx::RemoteConfig remote = kx::RemoteConfig::FromString(R"({"tm.UseServerTime": 0})", "bench");
        RSettings::SetService(&remote);  // no time servers asked
        kestrix::GameContent::Shared();  // content is read once per process, before any run
        kestrix::EnsurePersistent();
        // As with a sound device open: every cue made up front, the themes on workers. Headless,
        // the bank would make each cue at its first play, inside a measured frame.
        SoundBank::Shared().WaitForThemes();
        for (const auto& clip : SoundBank::Shared().clips())
            if (clip) (void)clip->samples();
        return true;
    }();
    (void)once;
}

// A fresh world with the game's scenes (a reset forgets them) and a profile on the busiest level.
inline DataManager* NewWorld(int level = kBusiestLevel) {
    kx::Engine::Reset();
    kestrix::RegisterScenes();
    kestrix::EnsurePersistent();  // the profile, the audio and the cover outlive every run
    DataManager* dm = DataManager::Init();
    dm->SetShowTutor(false);
    dm->SetCurLevel(level);
    return dm;
}

// The same for a player who has played before: past the tutorial, the terms and the first box,
// so the menu shows everything.
inline DataManager* ReturningPlayer(int level) {
    DataManager* dm = NewWorld(level);
    dm->SetFirstTutorCompleted(true);
    dm->SetTermsAndPrivacyAccepted(true);
    dm->SetFirstLootbox(false);
    return dm;
}

// The level goes on for ever: the floor rolls repeat and the exit stands out of reach, so a long
// measurement keeps streaming the busiest band's sections through the pools.
inline void MakeEndless(GameController& gc) {
    constexpr int kFloors = 100000;
    const std::size_t rolls = gc.sectionPercents.size();
    for (std::size_t i = rolls; i < kFloors; ++i) gc.sectionPercents.push_back(gc.sectionPercents[i % rolls]);
    gc.maxFloors = kFloors;
    gc.lg->CorrectExit(1e7f);
}

inline GameController& StartRun() {
    NewWorld();
    kx::SceneManager::LoadScene("Game");
    kx::Engine::Step(kFrame);
    GameController& gc = *GameController::instance();
    MakeEndless(gc);
    return gc;
}

// The gun climbs at a steady pace (held by the game's own kinematic drive, so the course streams
// and every obstacle moves), firing a shell and a burst now and then so those pools cycle too.
inline void ClimbFrame(GameController& gc, int frame) {
    gc.mGun->rb->SetKinematic(true);
    const kx::Vector3 p = gc.mGunTR->position();
    gc.mGunTR->SetPosition({p.x, p.y + kClimbPerFrame, 0.0f});
    if (frame % 12 == 0) {
        gc.bullets = 100;
        gc.AfterShoot({0.0f, 1.0f, 0.0f});
        gc.MakeCoinFX(p);
    }
    kx::Engine::Step(kFrame);
}

// A kB figure of /proc/self/status, such as "VmRSS:" (resident now) or "VmHWM:" (its peak); 0
// when it cannot be read.
inline long StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
    return kb;
}
inline long PeakResidentKb() { return StatusKb("VmHWM:"); }
inline long ResidentKb() { return StatusKb("VmRSS:"); }

}  // namespace bench
