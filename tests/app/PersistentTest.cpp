// The services a game scene starts with: made once, and the profile's first run told whether
// this machine can vibrate.
#include <gtest/gtest.h>

#include "app/scenes/Persistent.h"
#include "audio/AudioController.h"
#include "audio/HapticFeedback.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Find.h"
#include "engine/core/Logger.h"
#include "profile/ProfileFixture.h"
#include "screens/GlobalSplash.h"
#include "support/HapticsFake.h"

namespace {

// Each test calls EnsurePersistent on a fresh profile with the audio system in its null mode. The
// haptics test is left out of the services passed in, so the vibration answer comes from whatever
// HapticFeedback has set.
class Persistent : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        kx::LogCapture quiet;
        kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
    }
    void TearDown() override {
        // The fake set by a test lives in the test body and is already gone here, so the pointer
        // is cleared before the base class tears down.
        HapticFeedback::SetService(nullptr);
        ProfileTest::TearDown();
    }
    // The test's fakes, but no haptics test of its own: the start-up must bring it.
    ProfileServices WithoutHaptics() {
        ProfileServices s = Services();
        s.hapticsSupported = nullptr;
        return s;
    }
};

TEST_F(Persistent, TheFirstRunStoresTheVibrationMuteThatFitsTheMachine) {
    kx::HapticsFake haptics;
    HapticFeedback::SetService(&haptics);
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        // Both passes expect a first run, so the second must find no objects and no stored values
        // from the first.
        kx::Engine::Reset();
        SPrefs::DeleteAll();
        HapticFeedback::SetService(&haptics);
        haptics.supported = supported;
        kestrix::EnsurePersistent(WithoutHaptics());
        DataManager* dm = DataManager::instance();
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(dm->firstTimeRun);
        EXPECT_EQ(dm->vibroMute(), !supported);
    }
}

TEST_F(Persistent, ASecondCallMakesNothingNew) {
    kestrix::EnsurePersistent(WithoutHaptics());
    // The second call comes before any frame has run and the third after one, so both moments are
    // covered.
    kestrix::EnsurePersistent(WithoutHaptics());
    Frames(1);
    kestrix::EnsurePersistent(WithoutHaptics());
    Frames(1);
    int covers = 0, audio = 0;
    // Counting by type shows a duplicate that instance() alone would hide.
    for (auto* c : kx::FindObjectsOfType<GlobalSplash>()) covers += c != nullptr;
    for (auto* a : kx::FindObjectsOfType<AudioController>()) audio += a != nullptr;
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(audio, 1);
    EXPECT_NE(GlobalSplash::instance(), nullptr);
    EXPECT_NE(AudioController::instance(), nullptr);
    ASSERT_NE(AudioController::instance()->buttonClip, nullptr);
}

}  // namespace
