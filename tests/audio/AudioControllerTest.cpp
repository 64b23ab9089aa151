// The audio controller's lifetime and how it follows the profile's sound and music switches.
#include <gtest/gtest.h>

#include "AudioControllerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using audio_test::AudioControllerTest;

// Checks which controller owns AudioController::instance() and when a controller listens to the
// profile. The first one created claims the instance and moves to the persistent scene, so it
// outlives scene loads; one created later stays an ordinary object of its own scene. Sound and
// music switches reach the controller through DataManager's events while it is enabled, and its
// sMute and mMute show what it last took over.
TEST_F(AudioControllerTest, TheFirstControllerIsKeptAcrossScenesAndALaterOneDoesNotReplaceIt) {
    AudioController* later = nullptr;
    kx::SceneManager::Register(0, "Splash", [](kx::Scene&) {});
    kx::SceneManager::Register(1, "Start", [&later](kx::Scene&) { later = AudioController::Create(); });
    kx::SceneManager::LoadScene(0);
    AudioController* first = Make();
    EXPECT_EQ(AudioController::instance(), first);

    kx::SceneManager::LoadScene(1);
    // The Start scene's builder sets the later pointer, so frames must run for the load to finish
    // before it is read.
    Frames(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(AudioController::instance(), first);
    EXPECT_EQ(&first->gameObject().scene(), &kx::SceneManager::PersistentScene());
    EXPECT_EQ(&later->gameObject().scene(), &kx::SceneManager::GetActiveScene()) << "the copy is not kept";

    first->PlayButton();
    EXPECT_EQ(StartsOf(first->soundSourceNormal).size(), 1u) << "the kept controller still plays";

    // The later controller still exists in the active scene, yet it is not promoted: the instance
    // becomes null.
    kx::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(AudioController::instance(), nullptr);
}

TEST_F(AudioControllerTest, StartsFromTheProfileAndFollowsItsSwitchesOnlyWhileEnabled) {
    profile->SetSoundMute(true);
    profile->SetMusicMute(true);
    // Counted before the controller exists, so the comparison at the end shows that destroying it
    // removed just its own listeners.
    const int soundListeners = DataManager::OnSoundMuteChanged.ListenerCount();
    const int musicListeners = DataManager::OnMusicMute.ListenerCount();
    Make();
    EXPECT_TRUE(ac->sMute());
    EXPECT_TRUE(ac->mMute());

    profile->SetSoundMute(false);
    profile->SetMusicMute(false);
    EXPECT_FALSE(ac->sMute());
    EXPECT_FALSE(ac->mMute());

    ac->SetEnabled(false);
    profile->SetSoundMute(true);
    profile->SetMusicMute(true);
    EXPECT_FALSE(ac->sMute()) << "a disabled controller does not listen";
    EXPECT_FALSE(ac->mMute());

    // The profile's sound switch has been true since the disabled stretch, so the next call sets
    // the same value again.
    ac->SetEnabled(true);
    profile->SetSoundMute(true);
    EXPECT_TRUE(ac->sMute());

    kx::DestroyImmediate(&ac->gameObject());
    EXPECT_EQ(DataManager::OnSoundMuteChanged.ListenerCount(), soundListeners);
    EXPECT_EQ(DataManager::OnMusicMute.ListenerCount(), musicListeners);
}

}  // namespace
