#pragma once
// A UI test with sound: a profile on a temporary store and the audio controller on the null
// backend, so tests can count which clips played.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "profile/DataManager.h"
#include "profile/SPrefs.h"
#include "support/TempDir.h"

class UiSoundTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        {
            kx::LogCapture quiet;
            kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
        }
        backend = kx::AudioSystem::nullBackend();
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(SPrefs::Open(dir / "prefs.db"));
        kx::GameObject::Create("DataManager")->AddComponent<DataManager>();  // adopted: no start-up
        ac = AudioController::Create();
    }
    void TearDown() override {
        UiTest::TearDown();
        SPrefs::Close();
    }

    // A short clip under a cue's name, so the null backend's log says which cue played.
    static std::shared_ptr<kx::AudioClip> Clip(const std::string& name) {
        std::string error;
        auto clip = kx::AudioClip::Create(name, 1, 1000, std::vector<float>(50, 0.25f), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    int Played(const std::string& clip) const {
        const auto starts = backend->Starts();
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [&](const auto& e) { return e.clip == clip; }));
    }

    TempDir dir;
    kx::NullBackend* backend = nullptr;
    AudioController* ac = nullptr;
};
