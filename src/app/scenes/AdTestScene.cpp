/*
 * Runs a rewarded advert in an endless loop to exercise the desktop ad network. The loop is driven
 * by the network's events, not by Update: initialised leads to load, loaded to show, and dismissed
 * to load again, with both failure events leading back to a load. AdTestDriver owns the network
 * from Awake to OnDestroy, and Build places it in a scene beside a camera.
 */
#include "app/scenes/AdTestScene.h"

#include <memory>
#include <string>

#include "ads/AdNetworkDesktop.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/services/config/AppSettings.h"

namespace kestrix {
namespace {

constexpr const char* kAdUnit = "00000000000ad7e5";

// Owns the scene's network and plays its advert in a loop.
class AdTestDriver : public kx::Component {
protected:
    void Awake() override {
        AdNetworkDesktop::Settings settings = AdNetworkDesktop::Settings::FromApp(kx::AppSettings::Get());
        // Replaces just the load time. The other values stay as the app settings gave them.
        settings.loadSeconds = 0.25f;
        network_ = std::make_unique<AdNetworkDesktop>(settings);
        kx::AdNetworkHandlers h;
        h.onSdkInitialized = [this](const kx::AdSdkConfiguration&) {
            Log("initialised");
            network_->LoadRewardedAd(kAdUnit);
        };
        h.onRewardedAdLoaded = [this](const std::string&, const kx::AdInfo&) {
            Log("loaded");
            network_->ShowRewardedAd(kAdUnit);
        };
        h.onRewardedAdLoadFailed = [this](const std::string&, const kx::AdError& e, const kx::AdInfo&) {
            Log("load failed: " + e.message + "; again in 2 s");
            // A failed load waits before trying again, so a network that keeps failing is not
            // asked in a tight loop. A failed display below loads again at once.
            StartRoutine(LoadLater(2));
        };
        h.onRewardedAdFailedToDisplay = [this](const std::string&, const kx::AdError& e, const kx::AdInfo&) {
            Log("failed to display: " + e.message);
            network_->LoadRewardedAd(kAdUnit);
        };
        // These three only report. Log is static, so they need no `this`, and they leave the loop
        // alone.
        h.onRewardedAdDisplayed = [](const std::string&, const kx::AdInfo&) { Log("displayed"); };
        h.onRewardedAdClicked = [](const std::string&, const kx::AdInfo&) { Log("clicked"); };
        h.onRewardedAdReceivedReward = [](const std::string&, const kx::AdReward&, const kx::AdInfo&) {
            Log("reward granted");
        };
        h.onRewardedAdDismissed = [this](const std::string&, const kx::AdInfo&) {
            Log("dismissed");
            network_->LoadRewardedAd(kAdUnit);
        };
        // The handlers must be in place before Initialize, because the first load is started from
        // the initialised event. If that event were missed, the loop would never begin.
        network_->SetHandlers(std::move(h));
        network_->SetSdkKey("ad-test");
        network_->SetVerboseLogging(false);
        network_->SetHasUserConsent(true);
        network_->Initialize();
    }

    void Update() override {
        if (kx::Input::GetKeyDown(kx::KeyCode::F1)) network_->ShowMediationDebugger();
    }

    void OnDestroy() override {
        // The handlers capture `this`, so they are cleared before the network is destroyed and
        // none can reach a component that is going away.
        network_->SetHandlers({});
        network_.reset();
    }

private:
    static void Log(const std::string& what) { kx::Logger::Info("ad-test: " + what); }

    kx::Routine LoadLater(float seconds) {
        co_await kx::WaitForSecondsRealtime(seconds);
        network_->LoadRewardedAd(kAdUnit);
    }

    // Set in Awake and emptied in OnDestroy. Update and the handlers use it without a null check,
    // so they rely on running between the two.
    std::unique_ptr<AdNetworkDesktop> network_;
};

void Build(kx::Scene&) {
    auto* camera = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    camera->backgroundColor = {0.12f, 0.09f, 0.2f, 1};
    kx::GameObject::Create("Ad test")->AddComponent<AdTestDriver>();
}

}  // namespace

// Build is handed over as a function, not called here.
void RegisterAdTestScene() { kx::SceneManager::Register(kAdTestSceneIndex, std::string(kAdTestSceneName), &Build); }

}  // namespace kestrix
