#pragma once
// Clips and a fixture for audio tests: every case starts on a fresh null backend.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Logger.h"
#include "support/EngineFixture.h"

namespace audio_test {

// A mono float clip of `seconds` at 1 kHz rate (small, exact lengths).
inline std::shared_ptr<kx::AudioClip> Clip(const std::string& name, double seconds, int rate = 1000) {
    std::string error;
    auto clip = kx::AudioClip::Create(name, 1, rate,
                                      std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kx::LogCapture quiet;
        kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
        backend = kx::AudioSystem::nullBackend();
        ASSERT_NE(backend, nullptr);
    }
    kx::NullBackend* backend = nullptr;
};

}  // namespace audio_test
