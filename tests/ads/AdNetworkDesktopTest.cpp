// The desktop ad network end to end, headless: through the rewarded-video service (load, show,
// watch, reward once; early closes; the load back-off), the advert's own input and what it keeps
// from the game under it, the debugger panel, the network's refusals, its settings and start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdNetworkDesktop.h"
#include "ads/AdsManager.h"
#include "ads/AdsStartup.h"
#include "ads/DesktopAdvert.h"
#include "ads/DesktopAdvertArt.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/services/config/AppSettings.h"
#include "engine/store/ProtectedStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using CV::AdsManager;
using kx::Input;
using kx::KeyCode;
using kx::Vector2;
using Calls = std::vector<std::string>;

namespace {

// The key is 43 + 43 = 86 characters and the ad unit 16 lower-case hexadecimal digits, the lengths
// that AdSettings demands of a real file.
const CV::AdSettings kSettings{std::string(43, 'k') + std::string(43, '_'), "00112233445566ff"};
constexpr float kDt = 1.0f / 64;  // exact in binary: frame times add up without drift

AdNetworkDesktop::Settings Loads(float seconds, bool fail = false) {
    AdNetworkDesktop::Settings s;
    s.loadSeconds = seconds;
    s.failLoads = fail;
    return s;
}

void Step(int frames = 1) { kx::Engine::Run(frames, kDt); }
// Rounds to whole frames: 0.5 s is exactly 32 frames, while 0.1 s is 6.4 and becomes 6. Tests
// therefore leave a margin around the moments they check.
void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt))); }

Vector2 Middle() { return {0.5f * kx::Screen::width(), 0.5f * kx::Screen::height()}; }
Vector2 CloseButton() { return DesktopAdvertArt::LayoutFor(kx::Screen::width(), kx::Screen::height()).closeCenter; }
// The press gets a frame of its own, because a down and an up simulated in the same frame would
// not be seen as two steps. A tap takes three frames in all, which matters to tests that check the
// frame of the release.
void Tap(Vector2 p) {
    Input::Simulate::TouchDown(0, p);
    Step();
    Input::Simulate::TouchUp(0, p);
    Step(2);  // the lift, then the frame the touch is gone
}
// Takes two frames, one with the key down and one after its release, so an effect of the press is
// already a frame old when this returns.
void Press(KeyCode k) {
    Input::Simulate::KeyDown(k);
    Step();
    Input::Simulate::KeyUp(k);
    Step();
}

// Runs the real AdsManager over the desktop network with a store in a temporary folder. The
// service's start and finish events and the reward callbacks all append to `timeline`, so one
// comparison checks both what happened and in which order. `ads` is not owned here: the engine's
// object holds it.
class DesktopAds : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kx::Screen::Reset();
        store = kx::ProtectedStore::Open(dir.path() / "protected.db", "test secret");
        ASSERT_NE(store, nullptr);
        startedId = AdsManager::OnAdVideoStarted.Add([this] { timeline.push_back("started"); });
        finishedId = AdsManager::OnAdVideoFinished.Add([this] { timeline.push_back("finished"); });
    }
    void TearDown() override {
        // The two events are static and their listeners capture this fixture, so they must be
        // removed before it goes, or a later test's video would call into a destroyed object.
        AdsManager::OnAdVideoStarted.Remove(startedId);
        AdsManager::OnAdVideoFinished.Remove(finishedId);
        EngineTest::TearDown();  // destroys the manager while the network still lives
    }

    // The network is made before the manager because Configure receives plain pointers to it and
    // to the store; the fixture keeps both alive for as long as the manager runs.
    AdsManager* Start(AdNetworkDesktop::Settings settings = Loads(1.0f)) {
        net = std::make_unique<AdNetworkDesktop>(settings);
        ads = kx::GameObject::Create("ads")->AddComponent<AdsManager>();
        ads->Configure(kSettings, net.get(), store.get());
        return ads;
    }
    // Steps until `done` or `seconds` have passed; whether it is done.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so nothing runs if it already holds. A limit
        // of 5 s allows 5 * 64 = 320 frames. `done` is called once more for the result, so it must
        // be harmless to repeat.
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) Step();
        return done();
    }
    // Gives a load up to 5 s to finish, then shows the video. False means that it never became
    // ready or that the service refused to show it; otherwise the callback later adds an entry
    // such as "reward(true)".
    bool ShowWhenReady(const std::string& name) {
        if (!RunUntil([this] { return ads->IsRewardedAdAvailable(); }, 5)) return false;
        return ads->ShowRewardedVideo(
            [this, name](bool granted) { timeline.push_back(name + (granted ? "(true)" : "(false)")); });
    }
    // Keeps the service's own log lines without their six-character prefix, so "[ADS] Initialize"
    // becomes "Initialize" and lines from other parts of the engine drop out.
    Calls AdsLines() const {
        Calls out;
        for (const std::string& t : log.Texts())
            if (t.starts_with("[ADS] ")) out.push_back(t.substr(6));
        return out;
    }

    kx::LogCapture log;
    TempDir dir;
    std::unique_ptr<kx::ProtectedStore> store;
    std::unique_ptr<AdNetworkDesktop> net;
    AdsManager* ads = nullptr;
    Calls timeline;
    kx::ListenerId startedId = 0, finishedId = 0;
};

// --- Through the rewarded-video service ---

TEST_F(DesktopAds, AVideoWatchedToTheEndRewardsOnceAfterItCloses) {
    Start();
    Seconds(0.5f);
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "a load takes its time";
    ASSERT_TRUE(ShowWhenReady("reward"));
    EXPECT_TRUE(net->isShowing());
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "the one video is on screen";

    // Stops 0.25 s before the video ends. The next 0.5 s goes 0.25 s past the end, into the end
    // card, and a further kEndCardSeconds goes 0.25 s past the close. That is less than the 1 s
    // load, so the following video is still loading when its state is checked.
    Seconds(DesktopAdvert::kVideoSeconds - 0.25f);
    EXPECT_EQ(timeline, Calls{"started"}) << "no reward before the end";
    Seconds(0.5f);
    EXPECT_TRUE(net->isShowing()) << "the end card stays a moment";
    Seconds(DesktopAdvert::kEndCardSeconds);
    EXPECT_FALSE(net->isShowing());
    EXPECT_EQ(timeline, (Calls{"started", "finished", "reward(true)"}));
    EXPECT_EQ(AdsLines(),
              (Calls{"Initialize", "Rewarded loaded", "Rewarded showed", "Reward approved", "Rewarded closed"}));
    EXPECT_EQ(net->status().load, AdNetworkDesktop::LoadState::Loading) << "the next video is asked for at once";

    // Long enough for the next video to load and for a repeated reward or callback to turn up, if
    // there were one.
    Seconds(20);
    EXPECT_EQ(timeline.size(), 3u) << "one reward, one call";
    EXPECT_EQ(net->status().rewards, 1);
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
}

TEST_F(DesktopAds, APausedGameStillLoadsAndPlaysTheVideo) {
    Start();
    kx::Time::timeScale = 0;  // the continue screen pauses the game under the video
    // Scaled time now stands still, so this wait can succeed only if the load is counted in
    // unscaled time; the playback below checks the same for the advert.
    ASSERT_TRUE(ShowWhenReady("reward"));
    Seconds(DesktopAdvert::kVideoSeconds + DesktopAdvert::kEndCardSeconds + 0.1f);
    EXPECT_EQ(timeline, (Calls{"started", "finished", "reward(true)"}));
}

TEST_F(DesktopAds, ClosingEarlyGrantsNothingWhicheverWayItIsClosed) {
    struct Way {
        const char* name;
        float after;  // seconds into the video
        std::function<void()> close;
    };
    const Way ways[] = {
        {"close button", 0.5f, [] { Tap(CloseButton()); }},
        {"close button just before the end", DesktopAdvert::kVideoSeconds - 0.2f, [] { Tap(CloseButton()); }},
        {"Escape", 3, [] { Press(KeyCode::Escape); }},
        {"back key", 3, [] { Press(KeyCode::Back); }},
        {"gamepad B", 3, [] { Press(KeyCode::GamepadB); }},
    };
    Start();
    // All five ways use the same manager and network. Each pass waits in ShowWhenReady for the
    // load that follows the previous close, and clears `timeline` so that it sees its own entries
    // alone.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        timeline.clear();
        ASSERT_TRUE(ShowWhenReady(way.name));
        Seconds(way.after);
        way.close();
        EXPECT_FALSE(net->isShowing());
        Step();
        // There is no "(false)" entry: when a video is closed early the service raises its
        // finished event but does not run the reward callback at all.
        EXPECT_EQ(timeline, (Calls{"started", "finished"}));
    }
    Seconds(15);
    // `timeline` holds just the last way's entries by now; the reward count and the log below
    // cover all five.
    EXPECT_EQ(timeline, (Calls{"started", "finished"})) << "no late reward";
    EXPECT_EQ(net->status().rewards, 0);
    for (const std::string& line : AdsLines()) EXPECT_NE(line, "Reward approved");
}

TEST_F(DesktopAds, FailingLoadsShowTheServiceBackingOffUntilOneSucceeds) {
    constexpr float kLoad = 0.5f;
    Start(Loads(kLoad, true));
    std::vector<double> askedAt;
    int seen = 0;
    // Called after each step, it stamps every request made since the last look. The time is
    // therefore right to about a frame, which is why the gaps below are compared within two
    // frames.
    const auto note = [&] {
        for (; seen < net->status().loadsRequested; ++seen) askedAt.push_back(kx::Time::realtimeSinceStartup());
    };
    // Nine requests need eight failed loads of 0.5 s and eight waits, 4 + 254 = 258 s, so 260 s is
    // just enough. The second condition ends the loop in the frame of the ninth request.
    for (int i = 0; i < static_cast<int>(260 / kDt) && askedAt.size() < 9; ++i) {
        Step();
        note();
    }
    ASSERT_EQ(askedAt.size(), 9u);
    // The wait doubles with each failure and stops growing at 64 s. Nine request times give eight
    // gaps, and the load's own 0.5 s is taken off each: the first gap is about 2.5 s, leaving 2.
    const double backOff[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i + 1 < askedAt.size(); ++i)
        EXPECT_NEAR(askedAt[i + 1] - askedAt[i] - kLoad, backOff[i], 2 * kDt) << "after failure " << i + 1;
    // Eight loads have failed and the ninth has only just been asked for, so both counters stand
    // at 8.
    EXPECT_EQ(ads->retryAttemptRewarded(), 8);
    EXPECT_EQ(net->status().failuresInARow, 8);
    EXPECT_TRUE(log.Contains("[ADS] Rewarded load failed: no fill (ads.desktop.failLoads is on)"));
    EXPECT_FALSE(ads->IsRewardedAdAvailable());

    net->SetSettings(Loads(kLoad, false));
    // Covers the slowest case: the load under way still fails after 0.5 s, then a 64 s wait and
    // another 0.5 s load follow, 65 s in all.
    ASSERT_TRUE(RunUntil([this] { return ads->IsRewardedAdAvailable(); }, 70));
    Step();  // the answer reaches the service
    EXPECT_EQ(ads->retryAttemptRewarded(), 0);
    EXPECT_EQ(net->status().failuresInARow, 0);
}

// --- The advert's input, and the game under it ---

TEST_F(DesktopAds, ATapOnTheAdvertIsAClickAndOnlyAReleaseOnTheButtonCloses) {
    Start();
    ASSERT_TRUE(ShowWhenReady("reward"));
    Step();
    Tap(Middle());
    EXPECT_TRUE(net->isShowing());
    EXPECT_EQ(net->advert().clicks(), 1);
    Step();
    EXPECT_EQ(AdsLines().back(), "Rewarded clicked");

    // Down on the close button, dragged off and let go there: neither a close nor a click.
    Input::Simulate::TouchDown(0, CloseButton());
    Step();
    Input::Simulate::TouchMove(0, Middle());
    Step();
    Input::Simulate::TouchUp(0, Middle());
    Step(2);
    EXPECT_TRUE(net->isShowing());
    EXPECT_EQ(net->advert().clicks(), 1);

    // A second finger while one is down is ignored; the first one's release on the button closes.
    Input::Simulate::TouchDown(0, CloseButton());
    Step();
    Input::Simulate::TouchDown(1, Middle());
    Step();
    Input::Simulate::TouchUp(1, Middle());
    Step(2);
    // The second finger was lifted in the middle of the advert, where a tap of its own would count
    // as a click, so an unchanged count shows that it was ignored.
    EXPECT_EQ(net->advert().clicks(), 1);
    Input::Simulate::TouchUp(0, CloseButton());
    Step();
    EXPECT_FALSE(net->isShowing());
}

// Game code that polls Input the way the gun and the screens do, minding the capture.
class GameInput : public kx::Component {
public:
    int taps = 0, backs = 0;

protected:
    void Update() override {
        if (kx::InputCapture::blocked()) return;
        // Adds 1 for a touch in its first frame and 0 otherwise, so a tap spread over several
        // frames counts once.
        for (int i = 0; i < Input::touchCount(); ++i) taps += Input::GetTouch(i).phase == kx::TouchPhase::Began;
        backs += Input::BackPressed();
    }
};

TEST_F(DesktopAds, NothingUnderTheAdvertHearsTheInputThatPlaysOrClosesIt) {
    kx::Canvas* canvas = kx::Canvas::Create("game ui");
    kx::RectTransform* full =
        kx::RectTransform::Create("button", canvas->gameObject().GetComponent<kx::RectTransform>());
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas. A
    // tap that slips through the advert hits it wherever it lands, on the close button too.
    full->SetAnchors({0, 0}, {1, 1});
    full->SetSizeDelta({0, 0});
    full->gameObject().AddComponent<kx::Image>();
    int clicks = 0;
    full->gameObject().AddComponent<kx::Button>()->onClick.Add([&clicks] { ++clicks; });
    auto* game = kx::GameObject::Create("game")->AddComponent<GameInput>();
    Start();
    // One tap and one Escape with no advert up prove that the button and the component do hear
    // input. Without this, the unchanged counts further down would prove nothing.
    Tap(Middle());
    Press(KeyCode::Escape);
    ASSERT_EQ(clicks, 1) << "the set-up hears a tap";
    ASSERT_EQ(game->taps, 1);
    ASSERT_EQ(game->backs, 1);

    ASSERT_TRUE(ShowWhenReady("first"));
    EXPECT_TRUE(kx::InputCapture::blocked());
    Tap(Middle());  // a click on the advert
    // The tap is written out because Tap() runs two frames after the lift. That would step past
    // the frame in which the advert is already gone but must still hold the input, or the game
    // would react to the closing release.
    Input::Simulate::TouchDown(0, CloseButton());
    Step();
    Input::Simulate::TouchUp(0, CloseButton());
    Step();
    EXPECT_FALSE(net->isShowing());
    EXPECT_TRUE(kx::InputCapture::blocked()) << "the frame of the closing tap is still the advert's";
    Step();
    EXPECT_FALSE(kx::InputCapture::blocked());

    ASSERT_TRUE(ShowWhenReady("second"));
    Press(KeyCode::Escape);
    EXPECT_FALSE(net->isShowing());
    // All three counts are still those of the set-up: two adverts have been shown, clicked and
    // closed, and nothing under them noticed.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game->taps, 1);
    EXPECT_EQ(game->backs, 1) << "the Escape that closed the advert also reached the game";

    EXPECT_TRUE(kx::EventSystem::Instance().sendEvents) << "the UI gets its input back";
    Tap(Middle());
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(game->taps, 2);
    EXPECT_EQ(game->backs, 2);
}

TEST_F(DesktopAds, TheDebuggerShowsTheNetworkLiveAndTakesTheInputAboveTheAdvert) {
    Start(Loads(0.5f, true));
    // The second failure comes after 0.5 + 2 + 0.5 = 3 s. The third, awaited below with the panel
    // open, follows a 4 s wait and another 0.5 s load.
    ASSERT_TRUE(RunUntil([this] { return net->status().failuresInARow == 2; }, 10));
    ads->ShowMediationDebugger();
    EXPECT_TRUE(net->isDebuggerOpen());
    EXPECT_TRUE(kx::InputCapture::blocked());
    // Asks for the rows anew on each call, so a later call sees the panel's current text. An
    // unknown label gives "(no row)", which makes a renamed row easy to tell from a wrong value.
    const auto value = [this](const char* label) {
        for (const auto& row : net->debugger().Rows())
            if (std::string(row.label) == label) return std::string(row.value.data());
        return std::string("(no row)");
    };
    EXPECT_EQ(value("Initialised"), "yes");
    EXPECT_EQ(value("User consent"), "given");
    EXPECT_EQ(value("Ad unit"), kSettings.rewardAdId);
    EXPECT_EQ(value("Failures"), "2 failed, 2 in a row (failLoads on)");
    EXPECT_EQ(value("Last error"), "204: no fill (ads.desktop.failLoads is on)");
    ASSERT_TRUE(RunUntil([this] { return net->status().failuresInARow == 3; }, 10));
    EXPECT_EQ(value("Failures"), "3 failed, 3 in a row (failLoads on)") << "it follows the network while open";
    Press(KeyCode::Escape);
    EXPECT_FALSE(net->isDebuggerOpen());
    Step();
    EXPECT_FALSE(kx::InputCapture::blocked());

    net->SetSettings(Loads(0.5f, false));
    // Three failures in a row have set a wait of 8 s, longer than the 5 s that ShowWhenReady
    // allows, so without this request the next assertion would fail.
    ads->LoadRewardedAd();  // now, not after the back-off
    ASSERT_TRUE(ShowWhenReady("reward"));
    net->ShowMediationDebugger();
    Step();
    Press(KeyCode::Escape);
    EXPECT_FALSE(net->isDebuggerOpen());
    EXPECT_TRUE(net->isShowing()) << "one Escape closes the top layer only";
    // With the panel gone the advert has its input back: this tap counts as its first click, and
    // the next Escape closes it.
    Tap(Middle());
    EXPECT_TRUE(net->isShowing());
    EXPECT_EQ(net->advert().clicks(), 1);
    Press(KeyCode::Escape);
    EXPECT_FALSE(net->isShowing());
}

// --- The network on its own ---

class DesktopNetwork : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kx::Screen::Reset();
    }
    // Every handler writes one line.
    static kx::AdNetworkHandlers Recorder(Calls& out) {
        // The handlers keep a reference to `out`, so the list must outlive the network that holds
        // them. The test below declares its list first for that reason. Failures also record their
        // code, which tells the refusals apart.
        kx::AdNetworkHandlers h;
        h.onSdkInitialized = [&out](const kx::AdSdkConfiguration&) { out.push_back("initialised"); };
        h.onRewardedAdLoaded = [&out](const std::string& id, const kx::AdInfo&) { out.push_back("loaded " + id); };
        h.onRewardedAdLoadFailed = [&out](const std::string& id, const kx::AdError& e, const kx::AdInfo&) {
            out.push_back("load failed " + id + " " + std::to_string(e.code));
        };
        h.onRewardedAdFailedToDisplay = [&out](const std::string& id, const kx::AdError& e, const kx::AdInfo&) {
            out.push_back("display failed " + id + " " + std::to_string(e.code));
        };
        h.onRewardedAdDisplayed = [&out](const std::string& id, const kx::AdInfo&) {
            out.push_back("displayed " + id);
        };
        h.onRewardedAdClicked = [&out](const std::string& id, const kx::AdInfo&) { out.push_back("clicked " + id); };
        h.onRewardedAdDismissed = [&out](const std::string& id, const kx::AdInfo&) {
            out.push_back("dismissed " + id);
        };
        h.onRewardedAdReceivedReward = [&out](const std::string& id, const kx::AdReward&, const kx::AdInfo&) {
            out.push_back("reward " + id);
        };
        return h;
    }
};

TEST_F(DesktopNetwork, AnswersInALaterFrameAndRefusesWhatItCannotDo) {
    Calls events;
    AdNetworkDesktop net(Loads(0.5f));
    net.SetHandlers(Recorder(events));
    net.SetSdkKey("key");

    // Neither call is valid before Initialize. Both are answered through the handlers in the next
    // frame, in the order in which they were made.
    net.LoadRewardedAd("a");
    net.ShowRewardedAd("a");
    EXPECT_TRUE(events.empty()) << "no handler runs inside a call";
    Step();
    EXPECT_EQ(events, (Calls{"load failed a " + std::to_string(AdNetworkDesktop::kErrorNotInitialized),
                             "display failed a " + std::to_string(AdNetworkDesktop::kErrorNotReady)}));
    EXPECT_FALSE(net.isShowing());

    events.clear();
    net.Initialize();
    net.LoadRewardedAd("");
    Step();
    EXPECT_EQ(events, (Calls{"initialised", "load failed  " + std::to_string(AdNetworkDesktop::kErrorNoAdUnit)}));

    events.clear();
    net.LoadRewardedAd("a");
    Seconds(0.25f);
    net.LoadRewardedAd("a");  // already under way: one answer
    // Brings the total to 0.75 s, past the end of the 0.5 s load, so a single "loaded a" shows
    // that the second request joined the first and did not begin a load of its own.
    Seconds(0.5f);
    EXPECT_EQ(events, Calls{"loaded a"});
    EXPECT_TRUE(net.IsRewardedAdReady("a"));
    EXPECT_FALSE(net.IsRewardedAdReady("b"));
    net.LoadRewardedAd("a");  // one is ready: answered at once
    Step();
    EXPECT_EQ(events, (Calls{"loaded a", "loaded a"}));

    events.clear();
    net.ShowRewardedAd("a");
    EXPECT_TRUE(net.isShowing());
    EXPECT_FALSE(net.IsRewardedAdReady("a")) << "the video is used up";
    // Nothing is ready at this point either, yet the answer is kErrorAlreadyShowing: a video on
    // screen is the reason given before a missing one.
    net.ShowRewardedAd("a");
    Step();
    EXPECT_EQ(events,
              (Calls{"displayed a", "display failed a " + std::to_string(AdNetworkDesktop::kErrorAlreadyShowing)}));
    EXPECT_TRUE(net.isShowing()) << "a refused show leaves the first one playing";

    events.clear();
    net.LoadRewardedAd("a");  // the next one loads while this one plays
    Seconds(DesktopAdvert::kVideoSeconds + DesktopAdvert::kEndCardSeconds + 0.1f);
    // The load ends 0.5 s into the video, hence its place before the reward. The reward in turn
    // comes before the dismissal, and closing the first video does not use up the second.
    EXPECT_EQ(events, (Calls{"loaded a", "reward a", "dismissed a"}));
    EXPECT_TRUE(net.IsRewardedAdReady("a"));
}

TEST(DesktopNetworkSettings, ComeFromTheAppSettingsAndRefuseNonsense) {
    struct Case {
        const char* json;
        float loadSeconds;
        bool failLoads;
        bool error;
    };
    // 250 ms becomes 0.25 s and zero is a valid load time. The negative and the very long time are
    // refused with a log line naming the key, and the default of 1.5 s is used. Values of the
    // wrong type also give the defaults, but without such a line.
    const Case cases[] = {
        {"{}", 1.5f, false, false},
        {R"({"ads.desktop.loadMilliseconds": 250, "ads.desktop.failLoads": true})", 0.25f, true, false},
        {R"({"ads.desktop.loadMilliseconds": 0})", 0.0f, false, false},
        {R"({"ads.desktop.loadMilliseconds": -5})", 1.5f, false, true},
        {R"({"ads.desktop.loadMilliseconds": 600000})", 1.5f, false, true},
        {R"({"ads.desktop.loadMilliseconds": "fast", "ads.desktop.failLoads": 1})", 1.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        kx::LogCapture log;
        const auto s = AdNetworkDesktop::Settings::FromApp(kx::AppSettings::FromStrings(c.json));
        // The expected times 0, 0.25 and 1.5 are exact in binary, so plain equality is enough.
        EXPECT_EQ(s.loadSeconds, c.loadSeconds);
        EXPECT_EQ(s.failLoads, c.failLoads);
        EXPECT_EQ(log.Contains("ads.desktop.loadMilliseconds"), c.error);
    }
}

TEST_F(DesktopAds, StartUpWiresTheShippedNetworkStoreAndSettingsIntoTheService) {
    const auto app =
        kx::AppSettings::FromStrings(R"({"protected.secret": "start-up secret", "ads.desktop.loadMilliseconds": 250})");
    const std::filesystem::path data = dir.path() / "data";
    // Start() is not used here: the installation makes its own network and service, so the
    // fixture's `net` and `ads` stay null and the test goes through DesktopAdNetwork() and
    // AdsManager::Instance().
    ASSERT_TRUE(
        CV::InstallDesktopAdNetwork(app, data, std::filesystem::path(KESTRIX_ASSETS_DIR) / "config" / "ads.json"));
    ASSERT_NE(CV::DesktopAdNetwork(), nullptr);
    EXPECT_EQ(CV::DesktopAdNetwork()->settings().loadSeconds, 0.25f);
    AdsManager* service = AdsManager::Instance();
    ASSERT_TRUE(RunUntil([service] { return service->IsRewardedAdAvailable(); }, 2));
    EXPECT_EQ(CV::DesktopAdNetwork()->status().adUnitId.size(), 16u) << "the shipped ad unit";
    // A second handle on the same file, opened with the secret from the app settings, sees the
    // consent flag. This shows that the service writes to the store under `data`, with that
    // secret.
    auto reopened = kx::ProtectedStore::Open(data / "protected.db", "start-up secret");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt(AdsManager::kConsentSetKey), 1);

    EXPECT_FALSE(CV::InstallDesktopAdNetwork(app, data, dir.path() / "missing.json"));
    EXPECT_TRUE(log.Contains("rewarded videos are off"));
}

}  // namespace
