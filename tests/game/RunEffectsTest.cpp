// The ammunition pips, the glitch routine, and the run's effect templates: each builds with its
// parts, the bursts start where the pool puts them, and every colour reads on every room scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/BurstOnShow.h"
#include "game/GameBulletsScript.h"
#include "game/GlitchShake.h"
#include "game/RunEffectsTemplates.h"
#include "level/Rooms.h"
#include "support/EngineFixture.h"

namespace {

using kx::Color;
using kx::Vector3;
using T = RunEffectsTemplates;

// Loads the rooms before registering the templates, because Register takes them. The colour test
// reads the same rooms again to compare each effect with the schemes it was built against.
class RunEffects : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rooms = std::make_unique<Rooms>(Rooms::Load(KESTRIX_ASSETS_DIR));
        T::Register(library, *rooms);
    }
    // An unknown name fails the test and gives null, which callers such as Pips do not check.
    // Passing false for active leaves the object switched off, so a test can choose the moment of
    // activation.
    kx::GameObject* Build(std::string_view name, bool active = true) {
        const kx::Template* t = library.Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->Build(nullptr, active) : nullptr;
    }
    GameBulletsScript* Pips() { return Build(T::kPips)->GetComponent<GameBulletsScript>(); }

    std::unique_ptr<Rooms> rooms;
    kx::TemplateLibrary library;
};

// A pip counts as lit when its colour equals colorOn exactly, so the two colours have to differ
// for the count to mean anything.
int LitPips(const GameBulletsScript& row) {
    return static_cast<int>(
        std::count_if(row.bullets.begin(), row.bullets.end(), [&](auto* sr) { return sr->color == row.colorOn; }));
}

TEST_F(RunEffects, PipsHideAtOrAboveTheirCountAndShowTheBulletsLeftBelowIt) {
    GameBulletsScript* row = Pips();
    ASSERT_EQ(row->bullets.size(), 5u);
    row->BulletsCountChanged(100);
    EXPECT_TRUE(row->hide);
    // The hide flag changes at once but the scale is tweened; 33 frames are enough for it to
    // finish.
    Frames(33);
    EXPECT_NEAR(row->transform().localScale().x, 0.0f, 1e-4f);
    row->BulletsCountChanged(3);
    EXPECT_FALSE(row->hide);
    EXPECT_EQ(LitPips(*row), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row->bullets[i]->color, i < 3 ? row->colorOn : row->colorOff) << i;
    Frames(33);
    EXPECT_NEAR(row->transform().localScale().x, 1.0f, 1e-4f);

    // A magazine of twelve: hidden down to five, four lit at four, hidden again on a refill.
    struct Step {
        int count;
        bool hide;
        int lit;
    } steps[] = {{12, true, 3}, {6, true, 3}, {5, true, 3}, {4, false, 4}, {1, false, 1}, {0, false, 0}, {12, true, 0}};
    // The same row runs through all the steps, so their order matters. A count of five or more
    // only hides the row and leaves the colours alone: 3 stay lit from above through 12, 6 and 5,
    // and the final 12 keeps the 0 before it.
    for (const Step& s : steps) {
        row->BulletsCountChanged(s.count);
        EXPECT_EQ(row->hide, s.hide) << s.count;
        EXPECT_EQ(LitPips(*row), s.lit) << s.count;
    }
}

TEST_F(RunEffects, HidingTwiceStartsOneShrink) {
    GameBulletsScript* row = Pips();
    // This row is hidden only once and serves as the measure: a second call that restarted the
    // shrink would leave the two scales different.
    GameBulletsScript* once = Pips();
    row->HideBullets();
    once->HideBullets();
    Frames(10);
    const float midway = row->transform().localScale().x;
    ASSERT_NE(midway, 1.0f);  // under way (in-back swells first)
    row->HideBullets();
    // No frame has passed since the second call, so a change here would mean that the call itself
    // moved the scale.
    EXPECT_EQ(row->transform().localScale().x, midway);
    Frames(10);
    EXPECT_GT(row->transform().localScale().x, 0.0f);
    EXPECT_EQ(row->transform().localScale(), once->transform().localScale()) << "the second call restarted it";
    // Showing mid-shrink replaces the shrink with one grow.
    row->ShowBullets(2);
    // Kill returns how many tweens it stopped. Two would mean that the shrink was still running
    // beside the grow.
    EXPECT_EQ(kx::Tween::Kill(row->transform()), 1);
}

TEST_F(RunEffects, GlitchTearsWithinItsBoundsAndRestsWhenDisabled) {
    kx::Random::InitState(7);
    auto mat = kx::Material::Create(kx::ShaderKind::Glitch);
    // The material starts with values other than zero, so the zeros read after waking show that
    // GlitchShake cleared them.
    mat->SetFloat("_Glitch", 0.5f);
    mat->SetTextureOffset("_GlitchTex", {0.3f, 0.3f});
    GlitchShake* g = nullptr;
    {
        // The component stays asleep until this scope closes, so it wakes with its material
        // assigned.
        kx::ConstructionScope scope;
        g = kx::GameObject::Create("Sign")->AddComponent<GlitchShake>();
        g->mat = mat;
    }
    EXPECT_EQ(mat->GetFloat("_Glitch"), 0.0f);
    EXPECT_EQ(mat->GetTextureOffset("_GlitchTex"), kx::Vector2(0, 0));
    int torn = 0, scrolled = 0, still = 0, longestStill = 0;
    // One minute of frames at 60 a second, long enough for the counts below to settle.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frames(1);
        const float v = mat->GetFloat("_Glitch");
        const kx::Vector2 o = mat->GetTextureOffset("_GlitchTex");
        ASSERT_LE(std::fabs(v), GlitchShake::kMaxGlitch + 1e-6f);
        ASSERT_LE(std::fabs(o.y), GlitchShake::kMaxRow + 1e-6f);
        ASSERT_EQ(o.x, 0.0f);
        // Adding the comparison counts frames and not tears, so one tear that lasts several frames
        // counts several times.
        torn += v != 0.0f;
        scrolled += o.y != 0.0f;
        // Counts the unbroken run of frames at rest and starts over at each torn frame.
        still = v == 0.0f ? still + 1 : 0;
        longestStill = std::max(longestStill, still);
    }
    // About 24 tears a minute, two in three scrolling; no pause longer than 3 s.
    EXPECT_GT(torn, 60 * 6);
    EXPECT_GT(scrolled, 60 * 3);
    EXPECT_LT(scrolled, torn);
    // Three seconds are 180 frames; two more are allowed for the frames at either end.
    EXPECT_LE(longestStill, 3 * 60 + 2);

    g->SetEnabled(false);
    EXPECT_EQ(mat->GetFloat("_Glitch"), 0.0f);
    // Five seconds are longer than the longest pause, so a shake that was still running would have
    // torn by now.
    Frames(5 * 60);
    EXPECT_EQ(mat->GetFloat("_Glitch"), 0.0f);
    EXPECT_EQ(mat->GetTextureOffset("_GlitchTex"), kx::Vector2(0, 0));
}

TEST_F(RunEffects, ShellAndStoneBuildWithTheirPhysics) {
    kx::GameObject* shell = Build(T::kShell);
    ASSERT_NE(shell->GetComponent<kx::MeshRenderer>(), nullptr);
    // Searching the children as well shows that no part of the shell can take part in the physics.
    EXPECT_EQ(shell->GetComponentInChildren<kx::Rigidbody>(), nullptr);
    EXPECT_EQ(shell->GetComponentInChildren<kx::Collider>(), nullptr);

    kx::GameObject* stone = Build(T::kStone);
    auto* rb = stone->GetComponent<kx::Rigidbody>();
    auto* cc = stone->GetComponent<kx::CircleCollider>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(cc, nullptr);
    // The stone is held still until it is thrown, which the end of this test does by switching
    // kinematic off.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->mass(), T::kStoneMass);
    EXPECT_FALSE(cc->isTrigger());
    EXPECT_FLOAT_EQ(cc->radius(), T::kStoneRadius);
    EXPECT_EQ(stone->layer(), 0);
    auto* mr = stone->GetComponent<kx::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    const kx::Mesh::Bounds& b = mr->mesh->bounds();
    EXPECT_TRUE(mr->mesh->Validate().empty()) << mr->mesh->Validate();
    for (int i = 0; i < 3; ++i) {
        // The half sizes must stay near the collider's radius on each axis, so that the stone
        // touches things about where it is drawn. For a radius of 0.1 that allows 0.07 to 0.11.
        EXPECT_LE(b.extents()[i], T::kStoneRadius * 1.1f);
        EXPECT_GE(b.extents()[i], T::kStoneRadius * 0.7f);
    }

    // Once thrown it falls and is stopped by a solid body.
    kx::GameObject* floor = kx::GameObject::Create("Floor");
    floor->transform().SetPosition({0, -2, 0});
    // The floor is a circle of radius 1 around y = -2, so its top is at -1 and the stone comes to
    // rest one stone radius above that. It lies straight below the stone, which therefore does not
    // roll off.
    floor->AddComponent<kx::CircleCollider>(1.0f);
    rb->SetKinematic(false);
    Frames(120);
    EXPECT_NEAR(stone->transform().position().y, -2 + 1 + T::kStoneRadius, 0.05f);
}

TEST_F(RunEffects, BurstsPlayOncePerActivationWhereThePoolPutsThem) {
    for (std::string_view name : {T::kBulletsFx, T::kCoinsFx, T::kStarFx, T::kConfetti}) {
        // Built switched off, so no burst can have played before the activation below.
        kx::GameObject* fx = Build(name, false);
        auto* show = fx->GetComponent<BurstOnShow>();
        ASSERT_NE(show, nullptr) << name;
        ASSERT_FALSE(show->bursts.empty()) << name;
        for (auto* b : show->bursts) {
            EXPECT_FALSE(b->loop) << name;
            EXPECT_FALSE(b->playOnEnable) << name;
            EXPECT_EQ(b->aliveCount(), 0) << name;
        }
        // The pool re-activates first and moves after, as the run does.
        for (const Vector3 at : {Vector3(2, 30, 0), Vector3(-1, 44, 0)}) {
            fx->SetActive(false);
            fx->SetActive(true);
            fx->transform().SetPosition(at);
            // The particles must come out in this frame and not at activation, when the object is
            // still at its old place. Emitted then, the first burst would lie about 30 units from
            // where it belongs.
            Frames(1);
            for (auto* b : show->bursts) {
                // The second activation must give burstCount again and not twice that, so
                // particles left from the first have to be cleared.
                EXPECT_EQ(b->aliveCount(), b->burstCount) << name;
                for (const auto& p : b->particles())
                    EXPECT_LT(glm::distance(p.position, b->transform().position()), 1.0f);
            }
        }
        // Four seconds outlast the particles, so anything still alive would come from a repeated
        // burst.
        Frames(4 * 60);
        for (auto* b : show->bursts) EXPECT_EQ(b->aliveCount(), 0) << name << " is not looping";
    }
}

TEST_F(RunEffects, ConfettiSpansTheExitAndPipsStandInARow) {
    kx::GameObject* confetti = Build(T::kConfetti, false);
    float lo = 1e9f, hi = -1e9f;
    for (auto* b : confetti->GetComponent<BurstOnShow>()->bursts) {
        lo = std::min(lo, b->transform().localPosition().x);
        hi = std::max(hi, b->transform().localPosition().x);
    }
    EXPECT_GE(hi - lo, 0.8f * T::kConfettiWidth);
    // The outermost bursts lie equally far to the left and right, which centres the confetti on
    // its parent.
    EXPECT_NEAR(lo + hi, 0.0f, 1e-4f);

    GameBulletsScript* row = Pips();
    for (int i = 0; i < T::kPipCount; ++i) {
        const Vector3 p = row->bullets[i]->transform().localPosition();
        // Five pips are numbered 0 to 4, so subtracting 2 puts the middle one at x = 0 and the
        // outer ones two spacings away.
        EXPECT_NEAR(p.x, T::kPipSpacing * (i - 2), 1e-5f) << i;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(RunEffects, EveryEffectColourReadsOnEveryScheme) {
    struct Named {
        std::string what;
        Color color;
    };
    std::vector<Named> colors;
    for (std::string_view name : {T::kBulletsFx, T::kCoinsFx, T::kStarFx, T::kConfetti}) {
        // Only the start colours are read, so the effects can stay switched off.
        for (auto* b : Build(name, false)->GetComponent<BurstOnShow>()->bursts)
            colors.push_back({std::string(name), b->startColor});
    }
    GameBulletsScript* row = Pips();
    colors.push_back({"pip on", row->colorOn});
    colors.push_back({"pip off", row->colorOff});
    for (std::string_view name : {T::kShell, T::kStone}) {
        const auto& c = Build(name)->GetComponent<kx::MeshRenderer>()->mesh->colors;
        ASSERT_FALSE(c.empty());
        // The first vertex colour stands for the whole mesh; the others are not compared.
        colors.push_back({std::string(name), c.front()});
    }
    for (int s = 0; s < Rooms::kSchemeCount; ++s) {
        for (const Named& n : colors) {
            // The arrays are read with the same scheme index, so a colour is held against the
            // camera, fog and main colours that appear together. It has to stand out from all
            // three, since an effect may be seen in front of each.
            for (Color room : {rooms->globalCameraColor[s], rooms->fogColor[s], rooms->mainColor[s]}) {
                EXPECT_GE(Rooms::DeltaE(n.color, room), Rooms::kMinContrast)
                    << n.what << " on " << rooms->schemeNames[s];
            }
        }
    }
}

}  // namespace
