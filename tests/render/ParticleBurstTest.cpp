// Particle bursts simulate headless: emission, lifetime, pool limits, restart on re-activation.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"
#include "support/EngineFixture.h"

namespace {

class ParticleBurstTest : public EngineTest {
protected:
    // The scope ends as this returns, so with playOnEnable set the caller receives a burst that is
    // already playing with these settings.
    kx::ParticleBurst* Make(bool playOnEnable = true) {
        kx::ConstructionScope scope;  // configure before OnEnable plays it
        auto* go = kx::GameObject::Create("fx");
        go->transform().SetPosition({1, 2, 3});
        auto* b = go->AddComponent<kx::ParticleBurst>();
        b->burstCount = 10;
        b->maxParticles = 16;
        b->lifetime = {0.2f, 0.5f};
        // With no radius every particle starts exactly on the object, which lets the tests compare
        // positions for equality.
        b->emitRadius = 0;
        b->playOnEnable = playOnEnable;
        return b;
    }
};

TEST_F(ParticleBurstTest, BurstEmitsFromTheObjectAndDiesOutWithinItsLifetime) {
    kx::ParticleBurst* b = Make();
    ASSERT_TRUE(b->isPlaying());
    ASSERT_EQ(b->aliveCount(), 10);
    for (const auto& p : b->particles()) EXPECT_EQ(p.position, kx::Vector3(1, 2, 3));
    // Six frames stay below the shortest lifetime of 0.2 s, so no random lifetime can have run out
    // yet.
    Frames(6);  // 0.1 s: everyone is still alive, and has moved
    EXPECT_EQ(b->aliveCount(), 10);
    EXPECT_NE(b->particles()[0].position, kx::Vector3(1, 2, 3));
    EXPECT_LT(b->ColorOf(b->particles()[0]).a, b->startColor.a);
    // That makes 31 frames, about 0.52 s, just beyond the longest lifetime.
    Frames(25);  // past 0.5 s
    EXPECT_EQ(b->aliveCount(), 0);
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(ParticleBurstTest, ReactivationRestartsAndThePoolCapsTheCount) {
    kx::ParticleBurst* b = Make();
    Frames(40);
    ASSERT_EQ(b->aliveCount(), 0);
    // Switching the object off and on enables the component again, which starts a new burst
    // without a call to Play.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_EQ(b->aliveCount(), 10);
    // Far more than the 16 the pool holds, so the surplus is dropped.
    b->burstCount = 100;
    b->Play();
    EXPECT_EQ(b->aliveCount(), 16);

    kx::ParticleBurst* quiet = Make(false);
    EXPECT_EQ(quiet->aliveCount(), 0);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ParticleBurstTest, LoopingBurstsKeepEmittingAndPausedTimeHoldsThem) {
    kx::ParticleBurst* b = Make();
    b->loop = true;
    b->loopInterval = 0.1f;
    // Set after the first burst has started, so it governs only particles emitted from now on,
    // unless lifetimes are looked up again later.
    b->lifetime = {1, 1};
    // Seven frames are about 0.117 s against an interval of 0.1 s. Two bursts of 10 would make 20,
    // which the pool cuts to 16.
    Frames(7);  // past one interval: a second burst
    EXPECT_EQ(b->aliveCount(), 16);
    const kx::Vector3 before = b->particles()[0].position;
    kx::Time::timeScale = 0;
    Frames(10);
    EXPECT_EQ(b->particles()[0].position, before);
    // The time scale is still 0, so movement in the next frame can only come from unscaled time.
    b->useUnscaledTime = true;
    Frames(1);
    EXPECT_NE(b->particles()[0].position, before);
}

}  // namespace
