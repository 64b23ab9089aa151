// The gun carousel stepped headless: where a drag settles, the pull past both ends, the arrows
// at the ends and the finger spin of the gun in front.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "guns/GunScrollScript.h"
#include "guns/HorizontalScroll.h"
#include "level/Guns.h"
#include "profile/ProfileFixture.h"
#include "ui/UIButton.h"

namespace {

constexpr int kGuns = 16;
constexpr int kOffset = 250;

class Carousel : public ProfileTest {
protected:
    DataManager* dm = nullptr;
    HorizontalScroll* scroll = nullptr;
    kx::Transform* strip = nullptr;
    UIButton* left = nullptr;
    UIButton* right = nullptr;

    Guns* records = nullptr;  // when set, the models get renderers and the strip their records

    void Open(int gun, int tempGun = -1) {
        dm = Launch();
        ASSERT_NE(dm, nullptr);
        dm->SetCurGun(gun);
        dm->tempGunOpen = tempGun;
        kx::GameObject* carousel = kx::GameObject::Create("Carousel");
        kx::GameObject* s = kx::GameObject::Create("Strip");
        s->transform().SetParent(&carousel->transform(), false);
        strip = &s->transform();
        for (int i = 0; i < kGuns; ++i) {
            kx::GameObject* m = kx::GameObject::Create("Model");
            m->transform().SetParent(strip, false);
            m->AddComponent<GunScrollScript>();
            if (records != nullptr) m->AddComponent<kx::MeshRenderer>();
        }
        left = kx::GameObject::Create("Left")->AddComponent<UIButton>();
        right = kx::GameObject::Create("Right")->AddComponent<UIButton>();
        scroll = carousel->AddComponent<HorizontalScroll>();
        scroll->mainNode = strip;
        scroll->horizontalOffset = kOffset;
        scroll->maxBounce = 120;
        scroll->scrollCoeff = 1;
        scroll->leftArrowBtn = left;
        scroll->rightArrowBtn = right;
        scroll->gunsSO = records;
        Frames(2);
    }
    // A finger drag of `dx` pixels in `steps` equal moves, then the release and a second of settling.
    // Returns the current gun after each frame of the drag.
    std::vector<int> Drag(float dx, int steps) {
        std::vector<int> seen;
        const kx::Vector2 from{270, 500};
        kx::Input::Simulate::TouchDown(0, from);
        Frames(1);
        scroll->ScrollTouched(from);
        for (int i = 1; i <= steps; ++i) {
            kx::Input::Simulate::TouchMove(0, {from.x + dx * i / steps, from.y});
            Frames(1);
            seen.push_back(scroll->currentGun());
        }
        kx::Input::Simulate::TouchUp(0);
        Frames(60);
        return seen;
    }
    float StripX() const { return strip->localPosition().x; }
};

TEST_F(Carousel, DragSettlesOnTheNearestGun) {
    struct Case {
        int start;
        float dx;
        int steps;
        int settles;
    };
    const Case cases[] = {
        {0, -100, 5, 0},                                      // short of halfway
        {0, -130, 5, 1},                                      // past halfway
        {0, -130, 1, 1},                                      // the same, flicked in one frame
        {0, -130, 30, 1},                                     // the same, slowly
        {3, 380, 8, 1},                                       // back one and a half guns, rounds to the nearer
        {3, 370, 8, 2},    {5, -760, 12, 8}, {0, 300, 6, 0},  // pulled past the first gun
        {15, -500, 6, 15},                                    // pulled past the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << " dx " << c.dx << " steps " << c.steps);
        kx::Engine::Reset();
        Open(c.start);
        EXPECT_EQ(scroll->currentGun(), c.start);
        EXPECT_NEAR(StripX(), -c.start * kOffset, 0.01f);
        Drag(c.dx, c.steps);
        EXPECT_EQ(scroll->currentGun(), c.settles);
        EXPECT_NEAR(StripX(), -c.settles * kOffset, 1.0f);
    }
}

TEST_F(Carousel, DragAcrossThreeGunsChangesThreeTimes) {
    Open(5);
    const std::vector<int> seen = Drag(-760, 40);
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    changes += seen.front() != 5;
    EXPECT_EQ(changes, 3);
}

TEST_F(Carousel, PullWeakensPastEitherEndAndStopsAtMaxBounce) {
    struct Case {
        float x, d, moved;
    };
    const float maxOffset = (kGuns - 1) * kOffset;
    const Case cases[] = {
        {-500, 10, 10},                 // inside: full step
        {0, 10, 10},                    // at the first gun
        {60, 10, 5},                    // half of maxBounce past the first gun
        {120, 10, 0},                   // at maxBounce: stops following
        {200, 10, 0},                   // beyond it: never pushes back
        {60, -10, -10},                 // back toward the strip: full step
        {-maxOffset - 90, -10, -2.5f},  // past the last gun
        {-maxOffset - 90, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HorizontalScroll::Pulled(c.x, c.d, 0, maxOffset, 120), c.moved) << c.x << " " << c.d;

    // Held past the first gun, the strip never goes further than maxBounce; released, it glides back.
    Open(0);
    kx::Input::Simulate::TouchDown(0, {100, 500});
    Frames(1);
    scroll->ScrollTouched({100, 500});
    for (int i = 1; i <= 20; ++i) {
        kx::Input::Simulate::TouchMove(0, {100.0f + 40 * i, 500});
        Frames(1);
    }
    Frames(20);
    EXPECT_GT(StripX(), 60);
    EXPECT_LE(StripX(), 120.01f);
    kx::Input::Simulate::TouchUp(0);
    Frames(2);
    const float first = StripX();
    Frames(1);
    EXPECT_NEAR(StripX(), first * 0.8f, 0.5f);  // 20 % of the way back per frame
}

TEST_F(Carousel, EachModelIsDimmedOnItsOwnMaterial) {
    Guns guns;
    for (int i = 0; i < kGuns; ++i) {
        GunSettings g;
        g.gunMatUI = kx::Material::Create(kx::ShaderKind::Toon);
        g.gunMatUI->SetColor(kx::ShaderProperty::Color, kx::Color(0.5f));
        guns.guns.push_back(g);
    }
    records = &guns;
    Open(3);
    // The gun in front has left the strip: reach every model through its spin component.
    std::vector<std::shared_ptr<kx::Material>> mats;
    for (GunScrollScript* m : scroll->models())
        mats.push_back(m->gameObject().GetComponent<kx::MeshRenderer>()->material);
    ASSERT_EQ(mats.size(), static_cast<size_t>(kGuns));
    for (int i = 0; i < kGuns; ++i) {
        ASSERT_TRUE(mats[i]);
        EXPECT_NE(mats[i], guns.guns[i].gunMatUI);
        for (int j = 0; j < i; ++j) EXPECT_NE(mats[i], mats[j]);
    }
    const auto tint = [&](int i) { return mats[i]->GetColor(kx::ShaderProperty::Color); };
    EXPECT_EQ(tint(3), kx::Color(1.0f));
    EXPECT_EQ(tint(4), scroll->mainColorOff);
    scroll->NextItem();
    EXPECT_EQ(tint(3), scroll->mainColorOff);
    EXPECT_EQ(tint(4), kx::Color(1.0f));
    for (const GunSettings& g : guns.guns) EXPECT_EQ(g.gunMatUI->GetColor(kx::ShaderProperty::Color), kx::Color(0.5f));
}

TEST_F(Carousel, ArrowsStepAndStopAtTheEnds) {
    Open(0);
    EXPECT_FALSE(left->interactable());
    EXPECT_TRUE(right->interactable());
    scroll->PrevItem();
    EXPECT_EQ(scroll->currentGun(), 0);
    EXPECT_EQ(scroll->scrollState, HorizontalScroll::ScrollState::Aligning);
    scroll->NextItem();
    Frames(60);
    EXPECT_EQ(scroll->currentGun(), 1);
    EXPECT_NEAR(StripX(), -kOffset, 1.0f);
    EXPECT_TRUE(left->interactable());
    for (int i = 0; i < 20; ++i) scroll->NextItem();
    EXPECT_EQ(scroll->currentGun(), kGuns - 1);
    EXPECT_FALSE(right->interactable());
    // The gamepad's shoulders step too.
    kx::Input::Simulate::KeyDown(kx::KeyCode::GamepadLeftShoulder);
    Frames(1);
    kx::Input::Simulate::KeyUp(kx::KeyCode::GamepadLeftShoulder);
    Frames(1);
    EXPECT_EQ(scroll->currentGun(), kGuns - 2);
}

TEST_F(Carousel, OpensOnTheGunTheMenuAsksFor) {
    Open(2, 4);
    EXPECT_EQ(scroll->currentGun(), 4);
    kx::Engine::Reset();
    Open(2, -1);
    EXPECT_EQ(scroll->currentGun(), 2);
}

TEST_F(Carousel, FingerSpinCoastsToAStopAndTheOldGunTurnsHome) {
    Open(0);
    GunScrollScript* gun = scroll->models()[0];
    scroll->ClickedGun({300, 500});
    scroll->RotateGun({260, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(gun->scrollingSpeed, 20);
    scroll->StopDruggingGun();
    Frames(1);
    EXPECT_LT(gun->scrollingSpeed, 20);
    EXPECT_GT(gun->scrollingSpeed, 0);
    Frames(240);
    EXPECT_EQ(gun->scrollState, GunScrollScript::ScrollState::Idle);
    scroll->NextItem();
    Frames(70);  // a little over a second
    EXPECT_NEAR(std::fmod(gun->heading(), 360.0f), 0, 0.5f);
    EXPECT_NEAR(gun->transform().localScale().x, gun->scaleFrom, 0.01f);
}

}  // namespace
