// The UI motion components: group slides, pop-up panels, frame animations and the stone warning.
// Cues are read from the null audio backend through the audio controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UiSoundFixture.h"
#include "audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "profile/DataManager.h"
#include "profile/SPrefs.h"
#include "support/TempDir.h"
#include "ui/GiraNotif.h"
#include "ui/ImageAnimScript.h"
#include "ui/NodeScaleOpenScript.h"
#include "ui/UIAnimController.h"
#include "ui/UIPopUpScript.h"

using kx::Vector2;
using kx::Vector3;

namespace {

// A canvas, a profile on a temporary store and the audio controller on the null backend.
class AnimTest : public UiSoundTest {
public:
    void SetUp() override {
        UiSoundTest::SetUp();
        ac->popUpUpClip = Clip("popup_up");
        ac->popUpDownClip = Clip("popup_down");
        ac->playBtnClip = Clip("play_btn");
        ac->alertCountClip = Clip("alert_count");
    }
    // The quotient is rounded, not truncated: 0.3 / 0.005 can come out a hair under 60 in floats
    // and would lose a frame. At the default step, 0.45 s is 27 frames.
    static void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(std::lround(s / dt)), dt); }
};

// ---- UIAnimController.

UINode Node(kx::RectTransform* rt, AnimType type, Vector2 offset, float speed = 0.5f, float delay = 0) {
    // Linear easing makes every midpoint plain arithmetic, so a test can check a position in the
    // middle of a move and not only at its ends.
    UINode n;
    n.node = rt;
    n.type = type;
    n.offsetPos = offset;
    n.speed = speed;
    n.delay = delay;
    n.ease = kx::Ease::Linear;
    return n;
}

TEST_F(AnimTest, EachMoveTypeStartsAndEndsWhereItSays) {
    // With the rest at (100, 200), AddOffset ends at rest plus offset, (100, -100). ToOffset takes
    // the offset as the target itself, (0, -300), so halfway is (50, -50). FromOffset starts at
    // rest plus offset and ends at rest.
    struct Case {
        const char* name;
        AnimType type;
        Vector2 atStart;  // right after playing
        Vector2 halfway;
        Vector2 atEnd;
    };
    // Every element rests at (100, 200); offset (0, -300), 0.5 s, linear.
    const Case cases[] = {
        {"AddOffset", AnimType::AddOffset, {100, 200}, {100, 50}, {100, -100}},
        {"ToOffset", AnimType::ToOffset, {100, 200}, {50, -50}, {0, -300}},
        {"FromOffset jumps, then slides back", AnimType::FromOffset, {100, -100}, {100, 50}, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already set the fixture up for the first case and tears it down after the
        // last, so only the cases in between rebuild it. The address comparison needs the loop
        // variable to be a reference.
        if (&c != cases) TearDown(), SetUp();
        kx::RectTransform* rt = Element("node", {100, 200}, {10, 10});
        auto* anim = kx::GameObject::Create("Anim")->AddComponent<UIAnimController>();
        anim->AnimNodes.push_back({{Node(rt, c.type, {0, -300})}, false, AnimNodeTag::Store});
        // One frame lets the component start. The element must still be at rest afterwards,
        // because the group has autoPlay off.
        Frames(1);
        EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 200)) << "not autoPlay: nothing at start";
        anim->PlayTag(AnimNodeTag::Store);
        EXPECT_EQ(rt->anchoredPosition(), c.atStart);
        // 50 frames of 5 ms are half of the 0.5 s move. The small step keeps the position close to
        // the exact midpoint.
        Seconds(0.25f, 0.005f);
        EXPECT_NEAR(rt->anchoredPosition().x, c.halfway.x, 1e-2f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.halfway.y, 1e-2f);
        // Together with the first 0.25 s this makes 0.55 s, past the end of the move, so the final
        // position can be compared exactly.
        Seconds(0.3f, 0.005f);
        EXPECT_EQ(rt->anchoredPosition(), c.atEnd);
        // nodeNewPos holds where the played node ends up. For FromOffset that is the rest
        // position, not the point it jumped to.
        EXPECT_EQ(anim->nodeNewPos, c.atEnd);
    }
}

TEST_F(AnimTest, AutoPlayGroupsPlayAtStartAndPlayTagPlaysItsGroupsWhateverTheirAutoPlay) {
    kx::RectTransform* a = Element("a", {0, 0}, {10, 10});  // Start, autoPlay off
    kx::RectTransform* b = Element("b", {0, 0}, {10, 10});  // Store, autoPlay on
    kx::RectTransform* c = Element("c", {0, 0}, {10, 10});  // Store, autoPlay off
    kx::RectTransform* d = Element("d", {0, 0}, {10, 10});  // Start, autoPlay on, 0.2 s late
    auto* anim = kx::GameObject::Create("Anim")->AddComponent<UIAnimController>();
    // The four groups cross both tags with both autoPlay values, so a mix-up of the two shows as a
    // wrong final position. The last group also has a node without an element, placed after d,
    // which must still play.
    anim->AnimNodes = {
        {{Node(a, AnimType::FromOffset, {0, -300}, 0.3f)}, false, AnimNodeTag::Start},
        {{Node(b, AnimType::AddOffset, {50, 0}, 0.3f)}, true, AnimNodeTag::Store},
        {{Node(c, AnimType::AddOffset, {70, 0}, 0.3f)}, false, AnimNodeTag::Store},
        {{Node(d, AnimType::ToOffset, {0, 90}, 0.3f, 0.2f), Node(nullptr, AnimType::ToOffset, {})},
         true,
         AnimNodeTag::Start},
    };
    kx::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("node 1 of group 3")) << "a node without an element is reported";
    // About 0.12 s have passed with the starting frame, less than the 0.2 s delay of d.
    Seconds(0.1f);
    EXPECT_EQ(d->anchoredPosition(), Vector2(0, 0)) << "its delay has not run out";
    // This takes the total past 0.6 s. The slowest node, d, needs 0.2 s of delay plus 0.3 s of
    // motion.
    Seconds(0.5f);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(b->anchoredPosition(), Vector2(50, 0));
    EXPECT_EQ(c->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(d->anchoredPosition(), Vector2(0, 90));

    // Both Start groups play here. Replaying d changes nothing visible, since ToOffset sends it to
    // (0, 90), where it already is.
    anim->PlayTag(AnimNodeTag::Start);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, -300)) << "autoPlay off still plays by tag";
    Seconds(0.6f);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(b->anchoredPosition(), Vector2(50, 0)) << "other tags stay";
    anim->PlayTag(AnimNodeTag::ToGame);  // no group: nothing
    // Valid indexes are 0 to 3. An index past the end is logged and otherwise ignored.
    anim->PlayGroup(7);
    EXPECT_TRUE(log.Contains("no group 7"));
}

TEST_F(AnimTest, ReplayingAMovingNodeFinishesTheMoveFirst) {
    kx::RectTransform* from = Element("from", {0, 0}, {10, 10});
    kx::RectTransform* add = Element("add", {0, 0}, {10, 10});
    auto* anim = kx::GameObject::Create("Anim")->AddComponent<UIAnimController>();
    // The two nodes cover both risks of a replay: FromOffset could take a displaced position as
    // its home, and AddOffset could add its step to a half-finished one.
    anim->AnimNodes = {
        {{Node(from, AnimType::FromOffset, {0, -300}, 0.5f, 0.1f), Node(add, AnimType::AddOffset, {100, 0}, 0.5f)},
         true,
         AnimNodeTag::Start}};
    Frames(1);
    Seconds(0.05f);                     // from is still waiting for its delay, add is under way
    anim->PlayTag(AnimNodeTag::Start);  // the menu opens and plays its Start group again
    // By now the 0.1 s delay of from is over and add has covered 0.2 s of its 0.5 s, so the third
    // play interrupts both in motion.
    Seconds(0.2f);
    anim->PlayTag(AnimNodeTag::Start);
    // One second covers the longest node, 0.1 s of delay plus 0.5 s of motion. Each replay first
    // put add at its target, giving 100, 200 and then 300. Starting from the interrupted position
    // would end short of 300.
    Seconds(1.0f);
    EXPECT_EQ(from->anchoredPosition(), Vector2(0, 0)) << "FromOffset always comes home";
    EXPECT_EQ(add->anchoredPosition(), Vector2(300, 0)) << "three whole steps";
}

// ---- UIPopUpScript and NodeScaleOpenScript.

TEST_F(AnimTest, PopUpGrowsWithItsSoundsEachTimeItIsShown) {
    kx::RectTransform* panel = Element("panel", {540, 960}, {600, 600});
    // The panel is hidden before the script is added, so the first show comes only after the
    // settings below are in place.
    panel->gameObject().SetActive(false);
    auto* pop = panel->gameObject().AddComponent<UIPopUpScript>();
    pop->withSound = true;  // set after creation: it still finds the controller
    pop->openScale = {0.5f, 0.5f, 0.5f};
    pop->openSpeed = 0.3f;
    pop->ease = kx::Ease::Linear;
    Frames(1);

    for (int show = 1; show <= 2; ++show) {
        // Showing the panel plays the cue and sets the opening scale at once. The two checks below
        // run without stepping a frame.
        panel->gameObject().SetActive(true);
        EXPECT_EQ(Played("popup_up"), show);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
        // Half of the 0.3 s growth, linear from 0.5 to 1, gives 0.5 + 0.5 * 0.5 = 0.75.
        Seconds(0.15f, 0.005f);
        EXPECT_NEAR(panel->transform().localScale().x, 0.75f, 1e-3f);
        EXPECT_NEAR(panel->transform().localScale().z, 0.75f, 1e-3f) << "uniformly";
        if (show == 1) {
            pop->CloseNode();  // mid-growth: the next show starts over from openScale
            EXPECT_FALSE(panel->gameObject().activeSelf());
            EXPECT_EQ(Played("popup_down"), 1);
        }
    }
    // The second show has already run for 0.15 s, so 0.2 s more passes the 0.3 s opening time and
    // the scale rests at exactly 1.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    pop->BtnSound();
    EXPECT_EQ(Played("play_btn"), 1);

    // From here no call may add a cue. The panel is closed first so that the following
    // SetActive(true) is a real show, and the sum stays at one close, one button and two opens.
    pop->withSound = false;
    pop->CloseNode();
    pop->BtnSound();
    panel->gameObject().SetActive(true);
    EXPECT_EQ(Played("popup_down") + Played("play_btn") + Played("popup_up"), 1 + 1 + 2);
}

TEST_F(AnimTest, ScaleOpenOvershootsAndSettles) {
    kx::RectTransform* panel = Element("panel", {540, 960}, {600, 600});
    panel->gameObject().SetActive(false);
    panel->gameObject().AddComponent<NodeScaleOpenScript>();
    // The script keeps its default settings, so this test pins them: the scale starts at 0.9 as
    // soon as the panel is shown, passes 1 and is back at 1 within 0.3 s.
    panel->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.9f);
    float peak = 0;
    // The largest scale is sampled every 10 ms, because the overshoot is brief and the final value
    // alone would not show it.
    for (int i = 0; i < 30; ++i) Frames(1, 0.01f), peak = std::max(peak, panel->transform().localScale().x);
    EXPECT_GT(peak, 1.001f) << "out-back";
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

// ---- ImageAnimScript.

std::vector<std::shared_ptr<kx::Sprite>> Frames10() {
    // Ten separate sprites share one 10 by 1 texture, each with its own rectangle. Tests tell
    // frames apart by sprite pointer, so no two entries may be the same object.
    auto tex = std::make_shared<kx::Texture>(10, 1);
    std::vector<std::shared_ptr<kx::Sprite>> out;
    for (int i = 0; i < 10; ++i)
        out.push_back(std::make_shared<kx::Sprite>(tex, kx::Vector4(static_cast<float>(i), 0, 1, 1)));
    return out;
}

// Make builds one animation, Shown turns the displayed sprite back into its index in frames, and
// Watch records how that index changes. The three work only while frames holds the same sprites as
// the component's list.
class FrameAnimTest : public EngineTest {
public:
    // A sprite animation configured as a scene would have it: hooks after the set-up.
    ImageAnimScript* Make(bool randomSpr, ImageAnimScript::Type type = ImageAnimScript::Type::Sprite) {
        // The scope holds back the component hooks until this function returns, after all fields
        // are set. The first frame is therefore already chosen when the caller gets the pointer,
        // and Shown can be read without stepping.
        kx::ConstructionScope scope;
        auto* go = kx::GameObject::Create("Anim");
        if (type == ImageAnimScript::Type::Sprite)
            renderer = go->AddComponent<kx::SpriteRenderer>();
        else
            image = kx::RectTransform::Of(*go).gameObject().AddComponent<kx::Image>();
        auto* a = go->AddComponent<ImageAnimScript>();
        a->type = type;
        a->animSprites = frames;
        a->randomSpr = randomSpr;
        // One loop takes about 0.95 s: frame 0 is held for 0.5 s and the nine others for 0.05 s
        // each.
        a->animSpeed = 0.05f;
        a->animDelay = 0.5f;
        return a;
    }
    int Shown() const {
        // The renderer is looked at first and the image only when there is no renderer, so a test
        // uses one kind of target at a time.
        const std::shared_ptr<kx::Sprite> s = renderer ? renderer->sprite : image->sprite();
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == s) return static_cast<int>(i);
        // -1 means that the displayed sprite is not in the list, or that nothing is displayed.
        return -1;
    }
    // The frames shown over `seconds`, one entry per change.
    std::vector<int> Watch(float seconds, float dt = 0.01f) {
        // The list starts with the current frame and is never empty, so back() is valid. The 10 ms
        // step is finer than the 50 ms per frame, so no frame is passed over.
        std::vector<int> seen{Shown()};
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) {
            Frames(1, dt);
            if (Shown() != seen.back()) seen.push_back(Shown());
        }
        return seen;
    }

    std::vector<std::shared_ptr<kx::Sprite>> frames = Frames10();
    kx::SpriteRenderer* renderer = nullptr;
    kx::Image* image = nullptr;
};

TEST_F(FrameAnimTest, StartsOnFrameOneOrOnARandomFrameFromOneToEight) {
    Make(false);
    EXPECT_EQ(Shown(), 1);

    // The starting values lie outside the possible range on their own side, so the first sample
    // replaces both.
    int low = 99, high = -1;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        kx::Engine::Reset();
        renderer = nullptr;
        // The seed must be set before Make, because the random frame is drawn while the animation
        // is created. Over 200 seeds both ends of the range should turn up, and frames 0 and 9
        // never.
        kx::Random::InitState(seed);
        Make(true);
        low = std::min(low, Shown());
        high = std::max(high, Shown());
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 8);
}

TEST_F(FrameAnimTest, LoopsThroughEveryFrameInRealTimeFromWhereItStarted) {
    kx::Random::InitState(7);
    Make(true);
    const int start = Shown();
    ASSERT_GE(start, 1);
    kx::Time::timeScale = 0;  // a paused game still animates
    const std::vector<int> seen = Watch(2.5f);
    std::vector<int> want;
    // The first run is partial, from the random start to frame 9, and a full loop follows. In the
    // longest case, a start on 1, frame 9 comes up for the second time after about 1.35 s, well
    // within the 2.5 s watched.
    for (int f = start; f <= 9; ++f) want.push_back(f);
    for (int f = 0; f <= 9; ++f) want.push_back(f);
    ASSERT_GE(seen.size(), want.size());
    // Only the beginning is compared, since the watch runs on into a further loop.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(want.size())), want)
        << "the first frame's Start does not reset the random start";
}

TEST_F(FrameAnimTest, HoldsFrameZeroForTheDelayBetweenLoops) {
    Make(false);
    float onZero = 0;
    bool sawZero = false;
    for (int i = 0; i < 150; ++i) {
        Frames(1, 0.01f);
        if (Shown() == 0) onZero += 0.01f, sawZero = true;
        // Frame 1 after frame 0 ends the hold. Without the break, the next hold, which begins
        // after about 1.4 s, would be added to the sum within the 1.5 s limit.
        if (sawZero && Shown() == 1) break;
    }
    // The tolerance is two steps of 10 ms, one for each end of the hold.
    EXPECT_NEAR(onZero, 0.5f, 0.02f);
}

TEST_F(FrameAnimTest, AnImageTargetIsFoundOnTheObjectAndShortFrameListsStayStill) {
    ImageAnimScript* a = Make(false, ImageAnimScript::Type::Image);
    EXPECT_EQ(a->mainImg, image);
    // At 0.05 s per frame, 0.3 s gives about six changes, enough for the four entries compared.
    const std::vector<int> seen = Watch(0.3f);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{1, 2, 3, 4}));

    // The fixture's own list is shortened as well, so that Shown still finds the one remaining
    // sprite as index 0. With a single frame there is nothing to advance to, and PlayAnim shows it
    // and stops.
    frames.resize(1);
    a->animSprites = frames;
    a->PlayAnim();
    EXPECT_EQ(Watch(0.5f), std::vector<int>{0});
    EXPECT_FALSE(a->isPlaying());

    kx::LogCapture log;
    // An empty list is the limit case: PlayAnim reports it and does not index into the list.
    a->animSprites.clear();
    a->PlayAnim();
    EXPECT_TRUE(log.Contains("no frames"));
    a->gameObject().SetActive(false);
    // autoPlay is cleared while the object is hidden, so the next show already finds it off and
    // starts nothing.
    a->autoPlay = false;
    a->gameObject().SetActive(true);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->spriteIndex, 0);
}

// ---- GiraNotif.

bool Near(kx::Color a, kx::Color b, float eps = 1e-5f) { return glm::length(a - b) <= eps; }

// The icon and the line are children of the camera, so their local positions are offsets in its
// view. Tests convert them to viewport coordinates, where 0 to 1 spans the screen.
class WarningTest : public AnimTest {
public:
    void SetUp() override {
        AnimTest::SetUp();
        cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
        cam->fieldOfView = 60;
        gira = cam->gameObject().AddComponent<GiraNotif>();
        gira->icon = kx::GameObject::Create("Icon", &cam->transform())->AddComponent<kx::SpriteRenderer>();
        gira->line = kx::GameObject::Create("Line", &cam->transform())->AddComponent<kx::SpriteRenderer>();
        gira->fromColor = {1, 1, 1, 0};
        gira->toColor = {1, 0.2f, 0.1f, 1};
        // One frame runs the component's Start, after which the frustum sizes read by the tests
        // are filled in.
        Frames(1);
    }
    Vector3 OnScreen(kx::SpriteRenderer* r) const { return cam->WorldToViewportPoint(r->transform().position()); }

    kx::Camera* cam = nullptr;
    GiraNotif* gira = nullptr;
};

TEST_F(WarningTest, TheMarkerDropsInAboveTheWarnedSpot) {
    // The marker plane is 7 units from the camera. With a 60 degree field of view the visible
    // height is 14 * tan(30°), about 8.08. frustumWidth holds half the visible width, hence the
    // division by 2 below.
    EXPECT_NEAR(gira->frustumHeight, 2 * 7 * std::tan(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(gira->frustumWidth, gira->frustumHeight * cam->aspect() / 2, 1e-4f);
    // The argument is the horizontal viewport position: left edge, centre and right edge.
    for (const float p : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(p);
        gira->Appear(p);
        EXPECT_GT(OnScreen(gira->icon).y, 1.0f) << "it starts above the top edge";
        EXPECT_NEAR(OnScreen(gira->line).y, 1.0f, 1e-4f) << "the line sits on the top edge";
        EXPECT_TRUE(Near(gira->line->color, gira->fromColor));
        // The drop is over within these 27 frames. The icon then rests 0.38 of the screen height
        // above the centre, at viewport y 0.88.
        Seconds(0.45f);
        const Vector3 v = OnScreen(gira->icon);
        EXPECT_NEAR(v.x, p, 1e-4f);
        EXPECT_NEAR(v.y, 0.5f + 0.38f, 1e-4f);
        EXPECT_NEAR(v.z, 7.0f, 1e-4f);
        EXPECT_NEAR(OnScreen(gira->line).x, p, 1e-4f);
        EXPECT_TRUE(Near(gira->line->color, gira->toColor));
        // The countdown lasts 2.92 s, so this wait lets it end before the next position is tried.
        Seconds(3);
    }
    gira->Disappear();
    Seconds(0.45f);
    // Twice the frustum height is two full screens above the centre, viewport y 2.5, so both parts
    // are far out of view.
    EXPECT_NEAR(gira->icon->transform().localPosition().y, 2 * gira->frustumHeight, 1e-4f);
    EXPECT_NEAR(gira->line->transform().localPosition().y, 2 * gira->frustumHeight, 1e-4f);
}

TEST_F(WarningTest, TenTicksOverTwoPointNineTwoSecondsWhileTheMarkerBlinks) {
    constexpr float dt = 0.001f;
    std::vector<double> ticks;
    const double t0 = kx::Time::timeAsDouble();
    gira->Appear(0.3f);
    bool red = false;
    for (int i = 0; i < 3500; ++i) {
        // Ticks are read before the frame is stepped, so the one played by Appear itself is
        // recorded at time 0.
        if (Played("alert_count") > static_cast<int>(ticks.size())) ticks.push_back(kx::Time::timeAsDouble() - t0);
        // Half a step either way picks the frame nearest to 0.35 s, the middle of the first 0.7 s
        // gap.
        if (std::abs(kx::Time::timeAsDouble() - t0 - 0.35) < dt / 2)
            red = Near(gira->icon->color, gira->toColor, 1e-2f);
        Frames(1, dt);
    }
    // The gaps shrink from 0.7 s to 0.05 s and add up to 2.92 s. The 12 ms tolerance leaves room
    // for nine waits that each run over by one 1 ms frame.
    const double want[] = {0, 0.7, 1.3, 1.8, 2.2, 2.5, 2.7, 2.8, 2.87, 2.92};
    ASSERT_EQ(ticks.size(), std::size(want));
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], want[i], 0.012) << "tick " << i;
    EXPECT_TRUE(red) << "the first blink reaches the warning colour after 0.35 s";
    EXPECT_TRUE(Near(gira->icon->color, kx::Color(1, 1, 1, 1))) << "and it ends white";
    EXPECT_FALSE(gira->isBlinking());
}

TEST_F(WarningTest, ASecondWarningRestartsTheCountInsteadOfDoublingIt) {
    gira->Appear(0.2f);
    // One second covers the ticks at 0 and 0.7 s, while the third would come at 1.3 s. If the
    // first count went on, its eight remaining ticks would bring the total to 20.
    Seconds(1.0f);
    EXPECT_EQ(Played("alert_count"), 2);
    gira->Appear(0.8f);
    Seconds(4.0f);
    EXPECT_EQ(Played("alert_count"), 2 + 10);
    EXPECT_NEAR(OnScreen(gira->icon).x, 0.8f, 1e-4f);
}

TEST_F(WarningTest, AWarningBeforeTheFirstFrameStillFindsTheCamera) {
    // A second component on the same camera is called before any frame has run, so Appear has to
    // work out the frustum by itself. Only the icon is assigned to it.
    auto* early = cam->gameObject().AddComponent<GiraNotif>();
    early->icon = gira->icon;
    early->Appear(1.0f);  // Start has not run yet
    EXPECT_NEAR(early->frustumHeight, gira->frustumHeight, 1e-5f);
    // These frames also run the late Start, which must not disturb the marker already under way.
    Seconds(0.5f);
    EXPECT_NEAR(OnScreen(early->icon).x, 1.0f, 1e-4f);
}

}  // namespace
