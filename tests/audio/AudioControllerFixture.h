#pragma once
// A launched profile on fakes (its own stores in a temporary folder), the null audio backend and
// a configured AudioController with small clips named after their recipes. The controller is
// made on demand, so a test can set the profile's switches first; Make() steps one frame so the
// controller has started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "profile/ProfileFixture.h"

namespace audio_test {

class AudioControllerTest : public ProfileTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kThemeSeconds = 60.0f;

    void SetUp() override {
        ProfileTest::SetUp();
        {
            kx::LogCapture quiet;
            kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
        }
        backend = kx::AudioSystem::nullBackend();
        ASSERT_NE(backend, nullptr);
        {
            kx::LogCapture quiet;
            profile = Launch();
        }
        ASSERT_NE(profile, nullptr);
    }

    AudioController* Make() {
        ac = AudioController::Create();
        ac->mainTheme = Clip("theme_menu", kThemeSeconds);
        ac->gameTheme = Clip("theme_run", kThemeSeconds);
        ac->pickUPCoinClip = Clip("coin", 0.2);
        ac->buttonClip = Clip("btn_click", 0.5);
        ac->contactClip = Clip("contact", 0.5);
        ac->emptyClip = Clip("empty_click", 0.5);
        for (int i = 0; i < AudioController::kGunCount; ++i)
            ac->gunClip[static_cast<std::size_t>(i)] = Clip("shot_g" + std::to_string(i + 1), 0.3);
        Frames(1);
        backend->ClearEvents();
        return ac;
    }

    // Start events of one source (all sources for null).
    std::vector<kx::NullBackend::Event> StartsOf(const kx::AudioSource* source) const {
        return backend->Starts(source ? source->instanceId() : 0);
    }
    // Seconds of frames at 60 per second.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f), kFrame); }

    kx::NullBackend* backend = nullptr;
    DataManager* profile = nullptr;
    AudioController* ac = nullptr;
};

}  // namespace audio_test
