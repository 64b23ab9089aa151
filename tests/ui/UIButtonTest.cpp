// The button feel: press and spring, the disabled shake, the click rules, the pulse; and the
// press animation of plain objects (BtnScaleScript) and of list buttons (ScrollBtnScript).
// Touches go through Input::Simulate and the event system; clicks are read from the null audio
// backend through the audio controller.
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
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "profile/DataManager.h"
#include "profile/SPrefs.h"
#include "support/TempDir.h"
#include "ui/BtnScaleScript.h"
#include "ui/ScrollBtnScript.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

using kx::Vector2;
using SoundType = UIButtonManager::ButtonSoundType;

namespace {

// The two points are 660 units apart, more than any touch area here extends from its centre, so
// moving between them always leaves or enters the object.
constexpr Vector2 kCenter{540, 960};  // where the test button sits (canvas units = screen pixels)
constexpr Vector2 kAway{540, 300};

// A canvas, a profile on a temporary store, the audio controller on the null backend, a button
// manager, and a button whose child "face" is the graphic that scales.
class ButtonTest : public UiSoundTest {
public:
    void SetUp() override {
        UiSoundTest::SetUp();
        ac->buttonClip = Clip("btn_click");
        // The buy and play clips are loaded although buttons should not start them, so that a
        // wrongly played one would be counted.
        ac->buyClip = Clip("buy");
        ac->playBtnClip = Clip("play_btn");
        manager = kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();
    }
    // Configure the button in `setup`; its Awake and OnEnable run afterwards, like a scene's.
    template <class Setup>
    UIButton* MakeButton(Setup setup) {
        // The scope delays Awake and OnEnable until this function returns. The settings made by
        // `setup` are in place by then, which matters for values such as autoAnim that are acted
        // on when the button is enabled.
        kx::ConstructionScope scope;
        kx::RectTransform* rt = Element("button", kCenter, {400, 160});
        rt->gameObject().AddComponent<kx::Image>();
        face = kx::RectTransform::Create("face", rt);
        face->SetSizeDelta({380, 140});
        // The rest position is deliberately not zero: a shake that returned to the origin instead
        // of the rest position would be noticed.
        face->SetAnchoredPosition({0, 4});
        // The face covers most of the button. With raycasts off, touches reach the button's own
        // image underneath.
        face->gameObject().AddComponent<kx::Image>()->raycastTarget = false;
        UIButton* b = rt->gameObject().AddComponent<UIButton>();
        b->objectsToScale = {face};
        setup(*b);
        return b;
    }
    UIButton* MakeButton() {
        return MakeButton([](UIButton&) {});
    }

    float Scale() const { return face->transform().localScale().x; }
    // Steps until `done` holds (at most `limit` seconds); returns the seconds it took, or -1.
    template <class Pred>
    static float SecondsUntil(Pred done, float limit) {
        // Elapsed time comes from the engine clock, not from a frame count, so the result can be
        // compared directly with the button's time constants.
        const double start = kx::Time::timeAsDouble();
        while (kx::Time::timeAsDouble() - start < limit) {
            // The step comes before the check, so a condition that already holds is still reported
            // only after one frame. Callers take a negative result as "it never happened".
            Frames(1);
            if (done()) return static_cast<float>(kx::Time::timeAsDouble() - start);
        }
        return -1;
    }

    UIButtonManager* manager = nullptr;
    kx::RectTransform* face = nullptr;
};

// Each row gives the button's settings and the number of btn_click cues that one press and release
// should produce.
struct ClickCase {
    const char* name;
    bool interactable;
    bool audioIfDisabled;
    SoundType sound;
    int clicks;
};

TEST_F(ButtonTest, ClickSoundFollowsTheSoundTypeAndTheDisabledRules) {
    const ClickCase cases[] = {
        {"normal", true, false, SoundType::BtnNormal, 1},
        {"buy: its screen plays the cue", true, false, SoundType::BtnBuy, 0},
        {"play: its screen plays the cue", true, false, SoundType::BtnPlay, 0},
        {"none", true, false, SoundType::None, 0},
        {"disabled", false, false, SoundType::BtnNormal, 0},
        {"disabled, audioIfDisabled", false, true, SoundType::BtnNormal, 1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the fixture that gtest has set up; later ones start with a fresh
        // world and zero cue counts.
        if (&c != cases) TearDown(), SetUp();
        UIButton* b = MakeButton([&c](UIButton& b) {
            b.SetInteractable(c.interactable);
            b.audioIfDisabled = c.audioIfDisabled;
            b.soundType = c.sound;
        });
        int clicked = 0;
        b->onClick.Add([&clicked] { ++clicked; });
        Frames(1);
        Down(kCenter);
        // Ten frames are about 0.17 s, longer than the 0.1 s shrink, so the scale has reached 0.9.
        Frames(10);
        EXPECT_NEAR(Scale(), c.interactable ? 0.9f : 1.0f, 1e-4f) << "every interactable type animates";
        Up(kCenter);
        EXPECT_EQ(Played("btn_click"), c.clicks);
        EXPECT_EQ(Played("buy") + Played("play_btn"), 0);
        // audioIfDisabled affects only the sound. In the last row the click is heard, but onClick
        // does not run.
        EXPECT_EQ(clicked, c.interactable ? 1 : 0);
    }
}

TEST_F(ButtonTest, DisabledButtonShakesSidewaysInsteadOfShrinking) {
    UIButton* b = MakeButton([](UIButton& b) {
        b.SetInteractable(false);
        b.animIfDisabled = true;
    });
    // After this frame the button has stored the rest position of its graphics in objectsPos, the
    // reference every shake returns to.
    Frames(1);
    const Vector2 rest = face->anchoredPosition();
    ASSERT_EQ(b->objectsPos, std::vector<Vector2>{rest});

    // Three presses, the later ones mid-shake: each starts again from the rest position.
    float maxDx = 0, minScale = 1, maxDy = 0;
    for (int press = 0; press < 3; ++press) {
        Down(kCenter);
        // 18 frames are 0.3 s, shorter than the shake, so the second and third presses come in
        // mid-motion. Taking the current position as the new rest would move the graphic a little
        // further each time.
        for (int i = 0; i < 18; ++i) {
            Frames(1);
            maxDx = std::max(maxDx, std::abs(face->anchoredPosition().x - rest.x));
            maxDy = std::max(maxDy, std::abs(face->anchoredPosition().y - rest.y));
            minScale = std::min(minScale, Scale());
        }
        Up(kCenter);
    }
    EXPECT_GT(maxDx, 5.0f) << "it shakes";
    EXPECT_LE(maxDx, UIButton::kShakeDistance + 1e-3f);
    EXPECT_EQ(maxDy, 0.0f) << "sideways only";
    EXPECT_FLOAT_EQ(minScale, 1.0f) << "a disabled button does not shrink";
    EXPECT_FALSE(b->buttonPressed);
    // 70 frames, a bit over a second, let the last shake run out before the position is compared
    // with the original rest.
    Frames(70);
    EXPECT_NEAR(face->anchoredPosition().x, rest.x, 1e-3f) << "no drift from shakes started mid-shake";
    EXPECT_EQ(Played("btn_click"), 0);

    // Without animIfDisabled a disabled button does not move at all.
    TearDown();
    // Tearing down and setting up by hand gives the second half a clean world. gtest still does
    // the final teardown.
    SetUp();
    MakeButton([](UIButton& b) { b.SetInteractable(false); });
    Frames(1);
    const Vector2 still = face->anchoredPosition();
    Down(kCenter);
    Frames(20);
    EXPECT_EQ(face->anchoredPosition(), still);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, ReleaseSpringsBackPastOneAndSettlesEvenAfterAQuickTap) {
    UIButton* b = MakeButton();
    Frames(1);
    Down(kCenter);
    EXPECT_TRUE(b->buttonPressed);
    Frames(10);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    kx::Input::Simulate::TouchUp(0, kCenter);
    float peak = 0;
    // 36 frames are 0.6 s, enough for the whole spring. The peak is tracked on every frame because
    // the overshoot is gone by the end.
    for (int i = 0; i < 36; ++i) Frames(1), peak = std::max(peak, Scale());
    EXPECT_FALSE(b->buttonPressed);
    EXPECT_GT(peak, 1.01f) << "the elastic spring overshoots";
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);

    // Lifted while the 0.1 s shrink still runs: the spring replaces it and wins.
    kx::Input::Simulate::TouchDown(0, kCenter);
    // Two frames are about 0.03 s, a third of the shrink. If the shrink were left running beside
    // the spring, it could still pull the scale down to 0.9.
    Frames(2);
    kx::Input::Simulate::TouchUp(0, kCenter);
    Frames(60);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);

    // A finger that slides off springs the button back while still down.
    Down(kCenter);
    Frames(10);
    MoveTo(kAway);
    // The finger is still down here. Leaving the button is enough to clear buttonPressed and start
    // the spring.
    Frames(40);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_FALSE(b->buttonPressed);
    // The touch is lifted so that none is left active when the test ends.
    Up(kAway);
}

TEST_F(ButtonTest, PulseWaitsWhileHeldAndResumesWithinTwoSecondsOfRelease) {
    UIButton* b = MakeButton([](UIButton& b) { b.autoAnim = true; });
    // The pulse sets buttonPressed just as a finger does, so the flag marks its phases. The limit
    // is just under 1 s to allow for float error in the summed frame times.
    EXPECT_GT(SecondsUntil([b] { return b->buttonPressed; }, 3), 0.99f) << "the first pulse after 1 s";
    EXPECT_TRUE(b->autoAnimChecking);
    // The two waits follow each other: first how long the pulse keeps the button pressed, then how
    // long it rests before the next press.
    EXPECT_NEAR(SecondsUntil([b] { return !b->buttonPressed; }, 1), UIButton::kPulseHold, 0.02f);
    EXPECT_NEAR(SecondsUntil([b] { return b->buttonPressed; }, 3), UIButton::kPulseGap, 0.02f);
    EXPECT_EQ(Played("btn_click"), 0) << "the pulse is silent";

    // The player presses during the pulse's own press and holds for 5 s: the pulse neither
    // springs the button back under the finger nor presses it again.
    Down(kCenter);
    Frames(10);
    bool sprang = false;
    // 300 frames are 5 s, longer than a hold and a gap together, so a pulse that ignored the
    // finger would show up. The flag keeps a single bad frame from being missed.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        sprang = sprang || !b->buttonPressed || Scale() > 0.9f + 1e-4f;
    }
    EXPECT_FALSE(sprang);
    kx::Input::Simulate::TouchUp(0, kCenter);
    Frames(1);
    EXPECT_FALSE(b->buttonPressed);
    const float resumed = SecondsUntil([b] { return b->buttonPressed; }, 4);
    // A positive result rules out the -1 of a timeout, which would pass the upper bound below.
    EXPECT_GT(resumed, 0);
    EXPECT_LE(resumed, UIButton::kPulseGap + 0.02f);
    // The one click belongs to the player's release; the pulses before and after it add none.
    EXPECT_EQ(Played("btn_click"), 1);
}

TEST_F(ButtonTest, RefreshStopsAndRestartsThePulse) {
    UIButton* b = MakeButton([](UIButton& b) { b.autoAnim = true; });
    ASSERT_GT(SecondsUntil([b] { return b->buttonPressed; }, 3), 0);
    b->autoAnim = false;
    // Changing autoAnim alone is not enough: RefreshButton applies it. It stops the pulse in
    // mid-press and restores the scale at once, with no frame stepped before the checks.
    b->RefreshButton();
    EXPECT_FALSE(b->autoAnimChecking);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(face->transform().localScale().z, 1.0f) << "no graphic is flattened";
    // A negative result is the expected one here: 5 s pass without a press.
    EXPECT_LT(SecondsUntil([b] { return b->buttonPressed; }, 5), 0) << "no pulse once cleared";

    // Cleared and set again before the old pulse reached its next step: it keeps pulsing.
    b->autoAnim = true;
    b->RefreshButton();
    // A single frame leaves the pulse in its first wait, so the quick off and on below happens
    // while that wait is still pending.
    Frames(1);
    b->autoAnim = false;
    b->RefreshButton();
    b->autoAnim = true;
    b->RefreshButton();
    // The bound is 0.98 rather than 1 because a wait that began one frame earlier is acceptable
    // too: 1 - 1/60 is 0.983. A leftover pulse with a shorter wait would fail.
    EXPECT_GT(SecondsUntil([b] { return b->buttonPressed; }, 3), 0.98f);

    // Hidden and shown: a fresh pulse, 1 s after showing; disabling the component ends it too.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_FALSE(b->buttonPressed);
    EXPECT_GT(SecondsUntil([b] { return b->buttonPressed; }, 3), 0.98f);
    // Here the object stays active and only the component is switched off, which must end the
    // pulse as well.
    b->SetEnabled(false);
    EXPECT_FALSE(b->autoAnimChecking);
    b->SetEnabled(true);
    EXPECT_GT(SecondsUntil([b] { return b->buttonPressed; }, 3), 0.98f);
}

TEST_F(ButtonTest, APulsingDisabledButtonNeitherShrinksNorShakesByItself) {
    MakeButton([](UIButton& b) {
        b.autoAnim = true;
        // The shake is allowed for this button, so only the difference between a touch and a pulse
        // keeps it still.
        b.animIfDisabled = true;
        b.SetInteractable(false);
    });
    Frames(1);
    const Vector2 rest = face->anchoredPosition();
    // Five seconds take in more than one pulse. Checking each frame matters, because a shake or
    // shrink would be over again by the end.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_EQ(face->anchoredPosition(), rest);
        ASSERT_FLOAT_EQ(Scale(), 1.0f);
    }
}

TEST_F(ButtonTest, WithoutAManagerTheButtonWorksSilently) {
    // The manager is removed before the button is created, so the button never has one to find,
    // not even in its Awake.
    kx::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(UIButtonManager::instance(), nullptr);
    UIButton* b = MakeButton();
    int clicked = 0;
    b->onClick.Add([&clicked] { ++clicked; });
    Frames(1);
    kx::LogCapture log;
    // The click action must not depend on the sound: onClick runs once although nothing can be
    // played.
    Tap(kCenter);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(Played("btn_click"), 0);
}

TEST_F(ButtonTest, TheFirstManagerStaysTheInstance) {
    auto* second = kx::GameObject::Create("Another")->AddComponent<UIButtonManager>();
    EXPECT_EQ(UIButtonManager::instance(), manager);
    // Destroying a manager that is not the instance must leave the instance alone; otherwise the
    // remaining buttons would go silent.
    kx::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(UIButtonManager::instance(), manager);
    // Only BtnNormal has a cue of its own here. The other three types are accepted and start
    // nothing.
    manager->PlaySound(SoundType::BtnNormal);
    manager->PlaySound(SoundType::BtnBuy);
    manager->PlaySound(SoundType::BtnPlay);
    manager->PlaySound(SoundType::None);
    EXPECT_EQ(Played("btn_click"), 1);
    // The total over all clips is checked too, so a wrong clip played in place of the click would
    // be caught.
    EXPECT_EQ(backend->Starts().size(), 1u);
}

// ---- BtnScaleScript and ScrollBtnScript.

// Stands for a scrolling list: it takes drags.
class DragArea : public kx::Component, public kx::IDragHandler {
public:
    // The empty body is enough: being a drag handler is what lets the list take the pointer once
    // it moves.
    void OnDrag(const kx::PointerEventData&) override {}
};

// These scripts play no cue in the tests, so the plain UI fixture without audio is used.
class ScaleScriptTest : public UiTest {
public:
    // A touch area at kCenter with a picture child that scales.
    kx::RectTransform* Area(kx::RectTransform* parent = nullptr) {
        // With a parent the area sits at the parent's own centre. A list placed at kCenter
        // therefore keeps the area under the same touch point.
        kx::RectTransform* rt =
            parent ? Element("area", {0, 0}, {300, 300}, parent) : Element("area", kCenter, {300, 300});
        rt->gameObject().AddComponent<kx::Image>();
        picture = kx::RectTransform::Create("picture", rt);
        // Touches must hit the area and not the picture, since the script sits on the area.
        picture->gameObject().AddComponent<kx::Image>()->raycastTarget = false;
        return rt;
    }
    float Scale() const { return picture->transform().localScale().x; }
    kx::RectTransform* picture = nullptr;
};

TEST_F(ScaleScriptTest, SlidingOffSpringsBackAndSlidingBackOnShrinksAgain) {
    kx::RectTransform* area = Area();
    auto* s = area->gameObject().AddComponent<BtnScaleScript>();
    s->objectsToScale = {&picture->transform()};
    // The first frame runs the script's Start, which adds the event relay. No button is on this
    // object, so btn() stays null and presses are accepted without asking one.
    Frames(1);
    ASSERT_NE(s->trigger(), nullptr) << "a relay is added when missing";
    EXPECT_EQ(s->btn(), nullptr);

    Down(kCenter);
    Frames(10);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    // Sliding off changes only the scale; the script still remembers the press, and that is what
    // lets the return below shrink the picture again.
    MoveTo(kAway);
    Frames(30);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_TRUE(s->pressed()) << "still down, only off the object";
    MoveTo(kCenter);
    Frames(10);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    Up(kCenter);
    EXPECT_FALSE(s->pressed());
    float peak = 0;
    // 30 frames are half a second, in which the spring both passes 1 and settles.
    for (int i = 0; i < 30; ++i) Frames(1), peak = std::max(peak, Scale());
    EXPECT_GT(peak, 1.01f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);

    // Coming back on after the finger lifted elsewhere does nothing.
    Down(kAway);
    MoveTo(kCenter);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    Up(kCenter);
}

TEST_F(ScaleScriptTest, TheConsultedButtonRefusesPressesUnlessIgnored) {
    struct Case {
        const char* name;
        bool interactable;
        bool ignoreBtn;
        bool useRef;
        float scale;
    };
    // A disabled button blocks the press animation, whether it is the object's own or a referenced
    // one, unless ignoreBtn is set. A refused press leaves the scale at 1 and an accepted one
    // takes it to 0.9.
    const Case cases[] = {
        {"own button, interactable", true, false, false, 0.9f},
        {"own button, disabled", false, false, false, 1.0f},
        {"own button, disabled, ignored", false, true, false, 0.9f},
        {"referenced button, disabled", false, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        kx::RectTransform* area = Area();
        kx::Button* own = area->gameObject().AddComponent<kx::Button>();
        // Both buttons exist in every case and only one is set. In the last row the object's own
        // button stays interactable, so a scale of 1 proves that the referenced one was asked
        // instead.
        kx::Button* other = Element("other", {100, 100}, {50, 50})->gameObject().AddComponent<kx::Button>();
        (c.useRef ? other : own)->SetInteractable(c.interactable);
        auto* s = area->gameObject().AddComponent<BtnScaleScript>();
        // The null entry stands for an empty slot in the list. It must be skipped without stopping
        // the animation of the others.
        s->objectsToScale = {&picture->transform(), nullptr};
        s->ignoreBtn = c.ignoreBtn;
        if (c.useRef) s->refBtn = other;
        Frames(1);
        Down(kCenter);
        Frames(10);
        EXPECT_NEAR(Scale(), c.scale, 1e-4f);
        Up(kCenter);
    }
}

TEST_F(ScaleScriptTest, ARelayThatOutlivesTheScriptIsHarmless) {
    kx::RectTransform* area = Area();
    auto* s = area->gameObject().AddComponent<BtnScaleScript>();
    s->objectsToScale = {&picture->transform()};
    Frames(1);
    // Only the script goes. The relay it added stays on the object and still receives the tap.
    kx::DestroyImmediate(s);
    Tap(kCenter);  // the relay's entries find nothing to call
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ScaleScriptTest, ListButtonSpringsBackWhenTheListStartsToScroll) {
    // The area is a child of the list, so a touch on it first belongs to the button, and a drag is
    // passed up to the list, which is the one that handles drags.
    kx::RectTransform* list = Element("list", kCenter, {1000, 1000});
    list->gameObject().AddComponent<kx::Image>();
    list->gameObject().AddComponent<DragArea>();
    kx::RectTransform* area = Area(list);
    kx::Button* button = area->gameObject().AddComponent<kx::Button>();
    auto* s = area->gameObject().AddComponent<ScrollBtnScript>();
    s->objectsToScale = {&picture->transform()};
    Frames(1);
    // The script picks up the Button on its own object without being given a reference.
    EXPECT_EQ(s->btn(), button);

    Down(kCenter);
    Frames(10);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    // 60 units up is still inside the 300 by 300 area, which reaches 150 from its centre. The
    // spring back is therefore caused by the drag and not by the finger leaving the button.
    MoveTo(kCenter + Vector2(0, 60));  // a scroll: the list takes the pointer
    Frames(30);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    Up(kCenter + Vector2(0, 60));

    // The button is disabled long after Start, so this shows that its state is read at each press
    // and not remembered from the beginning.
    button->SetInteractable(false);
    Down(kCenter);
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Up(kCenter);
}

}  // namespace
