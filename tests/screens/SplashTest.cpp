// The splash's hand-over to the menu and the skin records it prepares.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "level/Guns.h"
#include "profile/ProfileFixture.h"
#include "profile/SPrefs.h"
#include "screens/GlobalSplash.h"
#include "screens/SplashController.h"

namespace {

class Splash : public ProfileTest {
protected:
    // The guns have different numbers of skins, three and two, so code that used one gun's count
    // for the other would store too few or too many keys.
    static Guns TwoGuns() {
        Guns g;
        g.guns.resize(2);
        g.guns[0].skins.resize(3);
        g.guns[1].skins.resize(2);
        return g;
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

TEST_F(Splash, EverySkinGetsAStoredEntryAndTheFirstSkinIsUnlocked) {
    DataManager* dm = Launch();
    // Stored before SetupSkins runs, which may fill in missing entries but must leave this one
    // alone.
    dm->SetGunSkin(1, 1, -2);  // two videos watched toward it: kept
    const Guns guns = TwoGuns();
    SplashController::SetupSkins(*dm, guns);
    for (int g = 0; g < 2; ++g)
        for (int s = 0; s < static_cast<int>(guns.guns[g].skins.size()); ++s)
            EXPECT_TRUE(SPrefs::HasKey(DataManager::GunSkinKey(g, s))) << g << "/" << s;
    // Skin 0 is unlocked with 1 and a skin without progress gets a stored 0. Gun 1 has only skins
    // 0 and 1, so no key for index 2 may appear.
    EXPECT_EQ(dm->GetGunSkin(0, 0), 1);
    EXPECT_EQ(dm->GetGunSkin(0, 2), 0);
    EXPECT_EQ(dm->GetGunSkin(1, 1), -2);
    EXPECT_FALSE(SPrefs::HasKey(DataManager::GunSkinKey(1, 2)));
}

TEST_F(Splash, TheMenuActivatesUnderAClosedCoverAfterEightAndAHalfSeconds) {
    // Launch is not called here: the services are handed over beforehand, and the profile is there
    // once the splash has waited.
    DataManager::SetServices(Services());
    bool startBuilt = false;
    kx::SceneManager::Register(1, "Start", [&](kx::Scene&) { startBuilt = true; });
    auto* cover = kx::GameObject::Create("Cover")->AddComponent<GlobalSplash>();
    // Static because the splash keeps a pointer to it, so it has to outlive the objects that use
    // it.
    static Guns guns = TwoGuns();
    {
        kx::ConstructionScope scope;
        auto* splash = kx::GameObject::Create("Splash")->AddComponent<SplashController>();
        splash->guns = &guns;
    }
    Frames(1, 0.02f);
    EXPECT_FALSE(kx::Application::multiTouchEnabled);
    EXPECT_EQ(GlobalSplash::instance(), cover);
    // With the first frame this makes 1.42 s, just short of the 1.5 s wait; the next step passes
    // it at 1.62 s. The later steps reach 8.42 s and 8.72 s, either side of 8.5 s.
    Seconds(1.4f);
    EXPECT_FALSE(SPrefs::HasKey(DataManager::GunSkinKey(1, 1))) << "the profile waits 1.5 s";
    Seconds(0.2f);
    EXPECT_EQ(DataManager::instance()->GetGunSkin(0, 0), 1);
    EXPECT_TRUE(SPrefs::HasKey(DataManager::GunSkinKey(1, 1)));
    Seconds(6.8f);
    EXPECT_FALSE(startBuilt);
    // Each wait ends on a frame boundary: a few frames of slack.
    Seconds(0.3f);
    EXPECT_TRUE(startBuilt);
    EXPECT_TRUE(DataManager::instance()->showCrossAfterTutor) << "a first run offers the cloud panel";
    // The splash turns multi-touch off in a static setting, so the test turns it back on for the
    // others.
    kx::Application::multiTouchEnabled = true;
}

}  // namespace
