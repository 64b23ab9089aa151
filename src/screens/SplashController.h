#pragma once
// The first scene: shows the logo for 8.5 s (1.5 s, then the profile, the background load of
// "Start" held back, the skin records, 5 x 1 s and 2 s) and hands over to the menu under the
// closed cover. The terms-and-privacy panel's accept button records the acceptance; the splash
// does not wait for it. Times are scaled seconds. Main thread only.
#include <memory>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace kx {
class AsyncOperation;
class GameObject;
}  // namespace kx

class DataManager;
class GlobalSplash;
struct Guns;

class SplashController : public kx::Component {
public:
    static constexpr float kFirstWait = 1.5f;
    static constexpr int kSecondWaits = 5;
    static constexpr float kLastWait = 2.0f;

    // --- Configured.
    const Guns* guns = nullptr;
    kx::GameObject* _termsAndPrivacy = nullptr;

    std::shared_ptr<kx::AsyncOperation> sceneLoader;
    GlobalSplash* gs = nullptr;

    // Closes the cover at once and lets "Start" activate.
    void StartGame();
    void AcceptTermsAndPrivacyPressed();
    void SetupSkins();
    // Every skin of every gun gets a stored entry (its stored value, 0 when none); skin 0 of gun 0
    // is unlocked.
    static void SetupSkins(DataManager& dm, const Guns& guns);

protected:
    void Awake() override;
    void Start() override;

private:
    kx::Routine ShowLogo();
};
