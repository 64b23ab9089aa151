// The rewarded-video service against the scripted network: start-up and consent, the load
// back-off, and what a caller of ShowRewardedVideo can rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/ProtectedStore.h"
#include "support/AdNetworkFake.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using CV::AdsManager;
using Calls = std::vector<std::string>;

namespace {

// Drives one AdsManager by hand against a fake network and checks it from outside. A test builds
// the manager with Make or Ready, raises network events on net and steps frames so that they are
// handled, then compares the recorded network calls, the "[ADS] " log lines and the timeline. Both
// static video events and the reward callbacks write to that one timeline, so a single comparison
// proves their order as well as their number. The events outlive a test, so the fixture adds its
// listeners in SetUp and removes them in TearDown.
const CV::AdSettings kSettings{std::string(43, 'k') + std::string(43, '_'), "00112233445566ff"};
const std::string kLoad = "LoadRewardedAd(00112233445566ff)";
const std::string kShow = "ShowRewardedAd(00112233445566ff)";

class Ads : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = kx::ProtectedStore::Open(StoreFile(), "test secret");
        ASSERT_NE(store, nullptr);
        // Both listeners capture this fixture and sit on static events. Their ids are kept because
        // Remove needs them.
        startedId = AdsManager::OnAdVideoStarted.Add([this] {
            timeline.push_back("started");
            // Takes the number of show requests at the moment of the event. 0 means the event came
            // first, 1 that the request did, and the initial -1 that the event was never raised.
            showsWhenStarted = net.Count("ShowRewardedAd");
        });
        finishedId = AdsManager::OnAdVideoFinished.Add([this] { timeline.push_back("finished"); });
    }
    void TearDown() override {
        // The listeners must go before the fixture does, or the next test's videos would call into
        // a destroyed object.
        AdsManager::OnAdVideoStarted.Remove(startedId);
        AdsManager::OnAdVideoFinished.Remove(finishedId);
        EngineTest::TearDown();
    }

    std::filesystem::path StoreFile() const { return dir.path() / "protected.db"; }

    // Only builds and configures the manager. The debug flag is set before Configure and before
    // the first frame, so it is in place when the manager starts. The network and the store are
    // handed over as plain pointers and stay owned by the fixture.
    AdsManager* Make(bool debugConsent = false) {
        auto* ads = kx::GameObject::Create("ads")->AddComponent<AdsManager>();
        ads->_setDebugConsent = debugConsent;
        ads->Configure(kSettings, &net, store.get());
        return ads;
    }
    // Started, the network up and one video loaded.
    AdsManager* Ready() {
        AdsManager* ads = Make();
        Frames(1);
        // The order matters: the first load request follows the initialised event, so a loaded
        // event makes sense only after it. A frame between the steps lets each one be handled
        // before the next is raised.
        net.RaiseSdkInitialized();
        Frames(1);
        net.RaiseLoaded();
        Frames(1);
        return ads;
    }
    // The result is spelled out in the entry, so a callback made with false would show up as
    // "name(false)" and not pass for silence.
    AdsManager::RewardCallback Recorder(std::string name) {
        return [this, name](bool granted) { timeline.push_back(name + (granted ? "(true)" : "(false)")); };
    }
    // Keeps only the service's own lines, in log order, so that tests can compare the whole
    // sequence whatever else the engine logs.
    Calls AdsLines() const {
        Calls out;
        for (const std::string& t : log.Texts())
            if (t.starts_with("[ADS] ")) out.push_back(t);
        return out;
    }
    // Steps frames of 0.25 s (exact in binary) until the network is asked for a video; the real
    // seconds from the frame that delivered the failure.
    double SecondsFromFailureToNextLoad() {
        const int loads = net.Count("LoadRewardedAd");
        net.RaiseLoadFailed("no fill");
        kx::Engine::Step(0.25f);
        // Without this check an immediate retry would end the loop below before its first step and
        // be reported as a wait of 0 seconds.
        EXPECT_EQ(net.Count("LoadRewardedAd"), loads) << "a failed load is retried at once";
        const double failedAt = kx::Time::realtimeSinceStartup();
        // A wait of 2 s takes 8 steps. The limit of 1000 steps is 250 s, well past the longest
        // expected wait of 64 s, so a retry that never comes fails the test instead of hanging it.
        for (int i = 0; i < 1000 && net.Count("LoadRewardedAd") == loads; ++i) kx::Engine::Step(0.25f);
        EXPECT_EQ(net.Count("LoadRewardedAd"), loads + 1);
        return kx::Time::realtimeSinceStartup() - failedAt;
    }

    // Members are destroyed in reverse order, so the store is closed before the directory that
    // holds its file goes.
    kx::LogCapture log;
    TempDir dir;
    std::unique_ptr<kx::ProtectedStore> store;
    kx::AdNetworkFake net;
    Calls timeline;
    int showsWhenStarted = -1;
    kx::ListenerId startedId = 0, finishedId = 0;
};

// --- Start-up and consent ---

TEST_F(Ads, ConsentIsStoredOnceTheNetworkHasStarted) {
    Make();
    Frames(1);
    // The comparison is ordered: handlers, key and logging must all be in place before Initialize.
    // No consent call appears, since none is stored yet.
    EXPECT_EQ(net.calls(), (Calls{"SetHandlers()", "SetSdkKey(" + kSettings.sdkKey + ")", "SetVerboseLogging(true)",
                                  "Initialize()"}));
    EXPECT_EQ(AdsLines(), Calls{"[ADS] Initialize"});
    // Asking the network to start is not enough; the key is written only after the network reports
    // that it has started.
    EXPECT_FALSE(store->Has(AdsManager::kConsentSetKey));

    // Clears the start-up calls so that the next comparison covers just the reaction to the
    // initialised event.
    net.ClearCalls();
    net.RaiseSdkInitialized();
    Frames(1);
    EXPECT_EQ(net.calls(), (Calls{kLoad, "SetHasUserConsent(true)"}));
    EXPECT_EQ(store->GetInt(AdsManager::kConsentSetKey), 1);

    store.reset();  // the flag is on disk, not only in the open store
    auto reopened = kx::ProtectedStore::Open(StoreFile(), "test secret");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt(AdsManager::kConsentSetKey), 1);
}

// One row of the start-up table: what is known about consent beforehand, and whether the network
// should hear of it early.
struct ConsentCase {
    const char* name;
    bool storedBefore;
    bool debugConsent;
    bool reportedBeforeStart;  // consent reaches the network before it is initialised
};

// Deriving from Ads gives each case a fresh store and network, so a consent flag stored by one
// case cannot reach another.
class ConsentAtStartUp : public Ads, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAtStartUp, ReachesTheNetworkBeforeItStartsOnlyWhenAlreadyGiven) {
    const ConsentCase& c = GetParam();
    // Has to be written before the manager's first frame, because stored consent is reported
    // during start-up.
    if (c.storedBefore) {
        ASSERT_TRUE(store->SetInt(AdsManager::kConsentSetKey, 1));
    }
    AdsManager* ads = Make(c.debugConsent);
    Frames(1);
    Calls expected{"SetHandlers()", "SetSdkKey(" + kSettings.sdkKey + ")", "SetVerboseLogging(true)", "Initialize()"};
    // Early consent goes in front of everything, even SetHandlers, which makes five calls instead
    // of four.
    if (c.reportedBeforeStart) expected.insert(expected.begin(), "SetHasUserConsent(true)");
    EXPECT_EQ(net.calls(), expected);
    EXPECT_EQ(ads->ConsentAsked(), c.reportedBeforeStart);
}

// The debug flag counts only in a development build, so that row expects kDevelopmentBuild itself
// and holds in both kinds of build. The last argument names the cases after their rows instead of
// numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentAtStartUp,
                         ::testing::Values(ConsentCase{"NotGiven", false, false, false},
                                           ConsentCase{"StoredEarlier", true, false, true},
                                           ConsentCase{"DebugFlag", false, true, AdsManager::kDevelopmentBuild}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, ASecondManagerLeavesTheRunningOneInCharge) {
    Make();
    Frames(1);
    Make();
    Frames(1);
    // Counts of 1 after two managers have had their frame show that the second neither restarted
    // the network nor replaced the first one's handlers.
    EXPECT_EQ(net.Count("Initialize"), 1);
    EXPECT_EQ(net.Count("SetHandlers"), 1);
    EXPECT_TRUE(log.Contains("a second AdsManager"));
}

TEST_F(Ads, WithoutUsableSettingsNoVideoIsOfferedAndNothingBreaks) {
    AdsManager* unconfigured = kx::GameObject::Create("ads")->AddComponent<AdsManager>();
    Frames(1);
    EXPECT_FALSE(unconfigured->IsRewardedAdAvailable());
    EXPECT_FALSE(unconfigured->ShowRewardedVideo(Recorder("cb")));
    EXPECT_TRUE(log.Contains("without Configure"));
    // Removed at once, so that the next manager starts alone and is not taken for a second one.
    kx::DestroyImmediate(&unconfigured->gameObject());

    AdsManager* badKey = kx::GameObject::Create("ads")->AddComponent<AdsManager>();
    // "short" has 5 characters where 86 are required; kSettings passes with 43 + 43.
    badKey->Configure({"short", "00112233445566ff"}, &net, store.get());
    Frames(1);
    EXPECT_TRUE(log.Contains("\"sdkKey\" must be 86 characters"));
    // A rejected key stops start-up before the first network call, so not even the handlers are
    // set.
    EXPECT_TRUE(net.calls().empty());
    EXPECT_FALSE(badKey->ShowRewardedVideo(Recorder("cb")));
    EXPECT_TRUE(timeline.empty());
}

TEST_F(Ads, TheNetworkOutlivingTheManagerCallsNothingOfIt) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("cb")));
    // Destroyed while its video is still on screen. The frame that follows lets the destruction
    // take effect before the network raises anything more.
    kx::Destroy(&ads->gameObject());
    Frames(1);
    net.RaiseReward();
    net.RaiseDismissed();
    net.RaiseLoadFailed("gone");
    Frames(3);  // under ASan a handler left pointing at the manager would fail here
    // Neither "finished" nor the callback arrives: a request ends silently with its manager.
    EXPECT_EQ(timeline, Calls{"started"});
}

// --- Loading ---

TEST_F(Ads, FailedLoadsBackOffAndOneSuccessResetsTheSequence) {
    AdsManager* ads = Make();
    Frames(1);
    net.RaiseSdkInitialized();
    Frames(1);
    ASSERT_EQ(net.Count("LoadRewardedAd"), 1);
    kx::Time::timeScale = 0;  // the waits run in real time: a paused game still gets its video

    std::vector<double> waits;
    for (int i = 0; i < 8; ++i) waits.push_back(SecondsFromFailureToNextLoad());
    // The wait doubles from 2 s with each failure and stops growing at the sixth, 64 s. The
    // attempt counter has no such cap and reads 8 afterwards.
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_EQ(ads->retryAttemptRewarded(), 8);

    net.RaiseLoaded();
    Frames(1);
    EXPECT_EQ(ads->retryAttemptRewarded(), 0);
    // After one success the waits begin again at 2 s and 4 s; without the reset this one would be
    // 64 s.
    EXPECT_EQ(SecondsFromFailureToNextLoad(), 2);
    EXPECT_EQ(SecondsFromFailureToNextLoad(), 4);

    int failedLines = 0;
    for (const std::string& line : AdsLines()) failedLines += line == "[ADS] Rewarded load failed: no fill";
    // Eight failures before the success and two after it, each logged once.
    EXPECT_EQ(failedLines, 10);
    EXPECT_TRUE(log.Contains("[ADS] Rewarded loaded"));
}

TEST_F(Ads, TheManagerAndItsWaitingRetryOutliveASceneLoad) {
    kx::SceneManager::Register(0, "Menu", [this](kx::Scene&) { Make(); });
    kx::SceneManager::Register(1, "Game", [](kx::Scene&) {});
    kx::SceneManager::LoadScene("Menu");
    Frames(1);
    net.RaiseSdkInitialized();
    Frames(1);
    net.RaiseLoadFailed("no fill");
    Frames(1);
    kx::SceneManager::LoadScene("Game");
    Frames(121);  // past the 2 s back-off
    // The first load plus the retry that was pending when the scene changed. The single Initialize
    // shows that the same manager carried on and none was started anew.
    EXPECT_EQ(net.Count("LoadRewardedAd"), 2);
    EXPECT_EQ(net.Count("Initialize"), 1);
}

// --- Showing: the caller contract ---

TEST_F(Ads, ShowWithNothingLoadedReturnsFalseAndNeverCallsBack) {
    AdsManager* ads = Make();
    Frames(1);
    net.RaiseSdkInitialized();
    Frames(1);
    EXPECT_FALSE(ads->IsRewardedAdAvailable());
    // A false return means the callback is dropped, not queued, so the caller must deal with the
    // refusal itself.
    EXPECT_FALSE(ads->ShowRewardedVideo(Recorder("refused")));
    EXPECT_EQ(net.Count("ShowRewardedAd"), 0);

    // Not even a later video, shown for someone else and rewarded, calls the refused request.
    net.RaiseLoaded();
    Frames(1);
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("shown")));
    net.RaiseReward();
    net.RaiseDismissed();
    Frames(10);
    EXPECT_EQ(timeline, (Calls{"started", "finished", "shown(true)"}));
}

TEST_F(Ads, RewardThenCloseCallsBackOnceWithTrueAfterTheFinish) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->IsRewardedAdAvailable());
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("cb")));
    EXPECT_EQ(timeline, Calls{"started"});
    EXPECT_EQ(showsWhenStarted, 0) << "OnAdVideoStarted comes before the show request";
    EXPECT_EQ(net.Count(kShow), 1);

    net.RaiseDisplayed();
    net.RaiseReward();
    Frames(5);
    EXPECT_EQ(timeline, Calls{"started"}) << "the reward waits for the close";

    net.RaiseDismissed();
    Frames(1);
    EXPECT_EQ(timeline, (Calls{"started", "finished", "cb(true)"}));
    // A further 60 frames give a repeated callback or a second finish time to show up.
    Frames(60);
    EXPECT_EQ(timeline.size(), 3u);
    // The approval is logged when the reward arrives, before the close, although the caller hears
    // of it only after the close.
    EXPECT_EQ(AdsLines(), (Calls{"[ADS] Initialize", "[ADS] Rewarded loaded", "[ADS] Rewarded showed",
                                 "[ADS] Reward approved", "[ADS] Rewarded closed"}));
}

TEST_F(Ads, CloseWithoutRewardFinishesAndCallsNothing) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("cb")));
    net.RaiseDisplayed();
    net.RaiseClicked();
    net.RaiseDismissed();
    Frames(10);
    // The callback is not made with false either. A caller that must know when an unrewarded video
    // ends has to listen to OnAdVideoFinished.
    EXPECT_EQ(timeline, (Calls{"started", "finished"}));
    EXPECT_TRUE(log.Contains("[ADS] Rewarded clicked"));
}

TEST_F(Ads, ARewardRepeatedOrLateGrantsOnlyOnce) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("first")));
    // Three rewards before one close still make a single grant, and what arrives after the close
    // is ignored.
    net.RaiseReward();
    net.RaiseReward();
    net.RaiseReward();
    net.RaiseDismissed();
    net.RaiseReward();     // late, after the close
    net.RaiseDismissed();  // and a repeated close
    net.RaiseReward();     // late again, with no close after it
    Frames(2);
    EXPECT_EQ(timeline, (Calls{"started", "finished", "first(true)"}));

    // The late reward does not carry over to the next video, closed early.
    net.RaiseLoaded();
    Frames(1);
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("second")));
    net.RaiseDismissed();
    Frames(2);
    // Had the late reward been kept, "second(true)" would follow the last "finished".
    EXPECT_EQ(timeline, (Calls{"started", "finished", "first(true)", "started", "finished"}));
}

TEST_F(Ads, AFailedDisplayReloadsAndNeverCallsBack) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("cb")));
    const int loads = net.Count("LoadRewardedAd");
    net.RaiseFailedToDisplay("no video decoder");
    Frames(1);
    // The reload comes within one frame, unlike the retry after a failed load, which waits at
    // least 2 s.
    EXPECT_EQ(net.Count("LoadRewardedAd"), loads + 1);
    EXPECT_TRUE(log.Contains("[ADS] Rewarded failed to display: no video decoder"));
    // "finished" closes the "started" raised for it, so a listener that muted the music unmutes.
    EXPECT_EQ(timeline, (Calls{"started", "finished"}));

    net.RaiseReward();  // a confused network: still nothing for that request
    net.RaiseDismissed();
    Frames(5);
    EXPECT_EQ(timeline, (Calls{"started", "finished"}));
}

TEST_F(Ads, ARequestWhileAVideoIsOnScreenIsRefusedAndKeepsTheFirstCaller) {
    AdsManager* ads = Ready();
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("first")));
    // Readiness of the network alone is not enough: while a video is on screen the manager reports
    // none available.
    net.SetReady(true);  // the network has a second video ready
    EXPECT_FALSE(ads->IsRewardedAdAvailable());
    EXPECT_FALSE(ads->ShowRewardedVideo(Recorder("second")));
    net.RaiseReward();
    net.RaiseDismissed();
    Frames(2);
    EXPECT_EQ(timeline, (Calls{"started", "finished", "first(true)"}));
    EXPECT_EQ(net.Count("ShowRewardedAd"), 1);
}

TEST_F(Ads, AfterEveryCloseANewLoadStartsAtOnce) {
    AdsManager* ads = Ready();
    struct Ending {
        const char* name;
        void (*script)(kx::AdNetworkFake&);
    };
    // The endings run in turn on one manager, so each also proves that the one before it left the
    // manager able to show again.
    const Ending endings[] = {
        {"watched",
         [](kx::AdNetworkFake& n) {
             n.RaiseReward();
             n.RaiseDismissed();
         }},
        {"closed early", [](kx::AdNetworkFake& n) { n.RaiseDismissed(); }},
        {"failed to display", [](kx::AdNetworkFake& n) { n.RaiseFailedToDisplay("busy"); }},
        {"watched again",
         [](kx::AdNetworkFake& n) {
             n.RaiseReward();
             n.RaiseDismissed();
         }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("cb")));
        // Counted after the show and before the ending, so the one extra load can only come from
        // the ending.
        const int loads = net.Count("LoadRewardedAd");
        e.script(net);
        Frames(1);
        EXPECT_EQ(net.Count("LoadRewardedAd"), loads + 1);
        EXPECT_EQ(net.calls().back(), kLoad);
        EXPECT_FALSE(ads->IsRewardedAdAvailable());
        // Supplies the video that the next round's show needs.
        net.RaiseLoaded();
        Frames(1);
    }
    // Two of the four endings raise a reward, so two callbacks are due.
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "cb(true)"), 2);
}

// --- Event tracking ---

TEST_F(Ads, TrackedParametersReachTheNetworkAsText) {
    AdsManager* ads = Make();
    Frames(1);
    // The values are given in their exact types so that each kind of parameter is covered. The
    // initialised event has not been raised here, and the events still reach the network.
    ads->TrackEvent("level_end", {{"level", std::int64_t{12}},
                                  {"ratio", 0.1},
                                  {"won", true},
                                  {"gun", std::string("pistol 2")},
                                  {"none", std::monostate{}}});
    ads->TrackEvent("app_open");
    ASSERT_EQ(net.trackedEvents().size(), 2u);
    EXPECT_EQ(net.trackedEvents()[0].name, "level_end");
    // Numbers come out in short form, "0.1" without trailing zeros, and an empty value keeps its
    // key with empty text.
    EXPECT_EQ(net.trackedEvents()[0].parameters,
              (std::map<std::string, std::string>{
                  {"level", "12"}, {"ratio", "0.1"}, {"won", "true"}, {"gun", "pistol 2"}, {"none", ""}}));
    EXPECT_EQ(net.trackedEvents()[1].name, "app_open");
    EXPECT_TRUE(net.trackedEvents()[1].parameters.empty());
}

}  // namespace
