// The continue panel on the run's real UI, a launched profile and a scripted ad network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "app/scenes/RunUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/ProfileFixture.h"
#include "screens/ContinueController.h"
#include "support/AdNetworkFake.h"

namespace {

const CV::AdSettings kAds{std::string(43, 'k') + std::string(43, '_'), "00112233445566ff"};

// Fixture for the panel's outcomes, which arrive as strings in events in the order they were
// raised. SetUp boots online; a test then calls Build, and calls Boot again before another Build
// when it needs a second run. Both replace the pointers held here, so values taken from them
// earlier must not be used afterwards.
class Continue : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Boot(true);
    }
    // A fresh launch: profile, an ad network that has started, no video yet.
    void Boot(bool online) {
        // Boot can run several times in one test, so the engine objects of the previous round go
        // first, and the fake's ready state is cleared below for the same reason.
        kx::Engine::Reset();
        network.SetReachable(online);
        net.SetReady(false);
        dm = Launch();
        ASSERT_NE(dm, nullptr);
        ads = kx::GameObject::Create("ads")->AddComponent<CV::AdsManager>();
        ads->Configure(kAds, &net, nullptr);
        Frames(1);
        net.RaiseSdkInitialized();
        Frames(1);
        // Drops what an earlier round in the same test has recorded, so each round compares
        // against its own events only.
        events.clear();
    }

    // Builds the run UI (after the video is made ready or not) and lets it start.
    void Build(bool videoReady) {
        if (videoReady) {
            net.RaiseLoaded();
            Frames(1);
        }
        {
            kx::ConstructionScope scope;
            ui = kestrix::BuildRunUi();
            ui.canvas->screenSizeOverride = {1080, 1920};
        }
        cc = ui.continueController;
        // Set before the first frame, so the panel already has its ad manager when it starts and
        // picks its layout.
        cc->ads = ads;
        Frames(1);
    }
    // Steps whole frames of 0.02 s, 50 to the second. Adding 0.5 rounds to the nearest frame,
    // because a float product just under a whole number would otherwise lose one; 5.4 s is 270
    // frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    bool Shown(kx::RectTransform* rt) const { return rt->gameObject().activeSelf(); }

    kx::AdNetworkFake net;
    DataManager* dm = nullptr;
    CV::AdsManager* ads = nullptr;
    kestrix::RunUi ui;
    ContinueController* cc = nullptr;
    std::vector<std::string> events;
    // Declared after events, so the listeners are destroyed first and their callbacks cannot reach
    // a vector that is already gone.
    Listening<bool> revive{ContinueController::ContinueRevive,
                           [this](bool coins) { events.push_back(coins ? "revive(coins)" : "revive(video)"); }};
    Listening<> closed{ContinueController::ContinueClosed, [this] { events.push_back("closed"); }};
};

using Events = std::vector<std::string>;

TEST_F(Continue, DoingNothingClosesOnceAfterFiveAndAHalfSecondsAndLocksTheButtons) {
    Build(false);
    // More than the cost of 50, so the later Buy is refused because the panel has closed and not
    // for lack of coins.
    dm->SetCurCoins(500);
    ASSERT_TRUE(cc->Appear(0));
    EXPECT_TRUE(dm->reviveOpened);
    // The two steps bracket the limit of 5.5 s: nothing at 5.4 s, closed by 5.6 s.
    Seconds(5.4f);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(cc->rt->anchoredPosition().x, 0);
    Seconds(0.2f);
    EXPECT_EQ(events, Events{"closed"});
    EXPECT_TRUE(cc->_timeIsUP);
    EXPECT_FALSE(dm->reviveOpened);
    cc->Buy();
    cc->WatchAD();
    cc->ClosePressed();
    Seconds(1);
    EXPECT_EQ(events, Events{"closed"});
    EXPECT_FLOAT_EQ(cc->rt->anchoredPosition().x, ContinueController::kHiddenPos.x);
}

TEST_F(Continue, CoinsReviveOnlyWhenTheBalanceCoversTheCost) {
    Build(false);
    const int cost = ContinueController::ReviveCost();
    ASSERT_EQ(cost, 50);
    struct Case {
        int balance;
        Events expected;
    };
    // Balances of 49 and 50 sit on either side of the cost. Each gets its own boot, so the first
    // case's refused taps and running countdown do not carry into the second.
    for (const Case& c : {Case{cost - 1, Events{}}, Case{cost, Events{"revive(coins)"}}}) {
        SCOPED_TRACE(c.balance);
        Boot(true);
        Build(false);
        dm->SetCurCoins(c.balance);
        ASSERT_TRUE(cc->Appear(0));
        Seconds(1);
        cc->Buy();
        cc->Buy();  // a second tap during the slide-out
        Seconds(0.1f);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(dm->curCoins(), c.balance) << "the listener deducts, not the panel";
        if (c.expected.empty()) {
            // Refused: the button says so and the countdown runs on to a close.
            EXPECT_EQ(cc->deniedCount(), 2);
            EXPECT_LT(cc->closerImage->fillAmount(), 1.0f);
            Seconds(5);
            EXPECT_EQ(events, Events{"closed"});
        }
    }
}

// One revive is given per run. The next Appear shows nothing, returns false and raises the close
// itself; a third returns false and raises nothing, so the run cannot end twice.
TEST_F(Continue, ASecondGameOverClosesAtOnceAndOnlyOnce) {
    Build(false);
    dm->SetCurCoins(100);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(1);
    cc->Buy();
    Seconds(1);
    ASSERT_EQ(events, Events{"revive(coins)"});
    EXPECT_FALSE(cc->Appear(0));
    EXPECT_EQ(events, (Events{"revive(coins)", "closed"}));
    EXPECT_FALSE(cc->isOpen());
    EXPECT_FALSE(cc->Appear(0));
    Seconds(6);
    EXPECT_EQ(events, (Events{"revive(coins)", "closed"}));
}

TEST_F(Continue, ASecondAppearWhileThePanelIsUpTakesItAwayWithOneOutcome) {
    Build(false);
    dm->SetCurCoins(100);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(1);
    // Here the first offer is still open and unanswered. The call closes it, so the Buy that
    // follows is ignored although 100 coins would cover it, and the old countdown must not add a
    // second close when its time comes.
    EXPECT_FALSE(cc->Appear(0));
    cc->Buy();
    Seconds(6);
    EXPECT_EQ(events, Events{"closed"});
    EXPECT_FLOAT_EQ(cc->rt->anchoredPosition().x, ContinueController::kHiddenPos.x);
}

TEST_F(Continue, LayoutFollowsTheVideoAndTheNetwork) {
    struct Case {
        bool online, ready, videoLayout;
    };
    // The video layout needs both a loaded video and a network; the middle case has the video but
    // is offline.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.online << c.ready);
        Boot(c.online);
        Build(c.ready);
        EXPECT_EQ(cc->videoLayout(), c.videoLayout);
        EXPECT_EQ(Shown(cc->watchBtnRT), c.videoLayout);
        EXPECT_EQ(Shown(cc->buyBtnRT), c.videoLayout);
        EXPECT_EQ(Shown(cc->buyBigBtnRT), !c.videoLayout);
        // Without the video layout the small buy button is hidden and the refusal button takes
        // over its place, so the two positions match exactly then.
        EXPECT_EQ(cc->noBtnRT->anchoredPosition() == cc->buyBtnRT->anchoredPosition(), !c.videoLayout);
        EXPECT_EQ(cc->continueCostText->text(), "50");
        EXPECT_EQ(cc->continueCostBigText->text(), "50");
    }
}

TEST_F(Continue, AWatchedVideoRevivesOnce) {
    Build(true);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(2);
    cc->WatchAD();
    ASSERT_EQ(net.Count("ShowRewardedAd"), 1);
    const float frozen = cc->closerImage->fillAmount();
    // With the 2 s before it this makes 12 s, well past the limit, so a countdown that kept
    // running would have closed the panel.
    Seconds(10);  // the video plays: the countdown waits
    EXPECT_FLOAT_EQ(cc->closerImage->fillAmount(), frozen);
    EXPECT_TRUE(events.empty());
    cc->WatchAD();  // a second tap while it plays asks for nothing
    EXPECT_EQ(net.Count("ShowRewardedAd"), 1);
    // The reward comes before the dismissal. The dismissal that follows must not restart the
    // countdown or close the panel, and the last 6 s check that no late close arrives.
    net.RaiseReward();
    net.RaiseDismissed();
    Seconds(1);
    EXPECT_EQ(events, Events{"revive(video)"});
    Seconds(6);
    EXPECT_EQ(events, Events{"revive(video)"});
}

TEST_F(Continue, AVideoClosedWithoutARewardGivesAFreshCountdown) {
    Build(true);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(3);
    cc->WatchAD();
    net.RaiseDismissed();
    Seconds(0.1f);
    EXPECT_TRUE(cc->isOpen());
    // A tenth of a second after the video closes the fill is still full, so it does not start to
    // drop at once.
    EXPECT_FLOAT_EQ(cc->closerImage->fillAmount(), 1.0f);
    EXPECT_FALSE(cc->_timeIsUP);
    // The used video is not offered again until the next one has loaded.
    EXPECT_FALSE(cc->videoLayout());
    // 0.1 + 5.3 = 5.4 s since the video closed, then 5.8 s after the next step. Had the old
    // countdown gone on from its 3 s, it would have ended after about 2.5 s.
    Seconds(5.3f);
    EXPECT_TRUE(events.empty()) << "a full 5.5 s from the close of the video";
    Seconds(0.4f);
    EXPECT_EQ(events, Events{"closed"});
}

TEST_F(Continue, ARewardAfterThePanelHasGoneRevivesNothing) {
    Build(true);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(1);
    cc->WatchAD();
    EXPECT_FALSE(cc->Appear(0));  // the run is over while the video plays
    net.RaiseReward();
    net.RaiseDismissed();
    Seconds(1);
    EXPECT_EQ(events, Events{"closed"});

    // And a panel destroyed while its video plays is never called back.
    Boot(true);
    Build(true);
    ASSERT_TRUE(cc->Appear(0));
    cc->WatchAD();
    kx::Destroy(&ui.canvas->gameObject());
    // Destroy is deferred, so a frame passes before the callbacks are raised. From here on cc and
    // the members of ui point at destroyed objects; only events may be checked.
    Frames(1);
    net.RaiseReward();
    net.RaiseDismissed();
    Frames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(Continue, HomeLeavesAfterTheSlideAndIgnoresLaterPresses) {
    Build(false);
    dm->SetCurCoins(100);
    ASSERT_TRUE(cc->Appear(0));
    Seconds(1);
    cc->HomePressed();
    cc->Buy();
    cc->HomePressed();
    // The close is raised at the end of the slide, between 0.4 and 0.6 s, whereas a purchase
    // reports within 0.1 s. The Buy in between has enough coins but comes too late to change the
    // outcome.
    Seconds(0.4f);
    EXPECT_TRUE(events.empty());
    Seconds(0.2f);
    EXPECT_EQ(events, Events{"closed"});
    Seconds(6);
    EXPECT_EQ(events, Events{"closed"});
}

}  // namespace
