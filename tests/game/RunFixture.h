#pragma once
// A real "Game" scene on a profile of fakes, stepped headless at a fixed frame time.
#include <gtest/gtest.h>

#include "app/scenes/SceneRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "profile/ProfileFixture.h"

class RunTest : public ProfileTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    DataManager* dm = nullptr;

    void SetUp() override {
        ProfileTest::SetUp();
        kestrix::RegisterScenes();
        dm = Launch();
        ASSERT_NE(dm, nullptr);
        dm->SetShowTutor(false);
    }

    // Loads the run and lets its set-up and first frames happen.
    GameController& StartRun() {
        kx::SceneManager::LoadScene("Game");
        Frames(2);
        GameController* gc = GameController::instance();
        EXPECT_NE(gc, nullptr);
        return *gc;
    }
    static void Hold() { kx::Input::Simulate::TouchDown(0, {270.0f, 480.0f}); }
    static void Lift() { kx::Input::Simulate::TouchUp(0); }
    static std::string ActiveScene() { return kx::SceneManager::GetActiveScene().name(); }

    // The gun free in the air: dynamic, no gravity or drag, so a test sees only what the run does.
    static void FreeGun(GameController& gc, kx::Vector3 velocity) {
        kx::Rigidbody& rb = *gc.mGun->rb;
        rb.SetKinematic(false);
        rb.SetUseGravity(false);
        rb.SetDrag(0.0f);
        rb.SetVelocity(velocity);
        rb.SetAngularVelocity(kx::Vector3(0.0f));
    }
    // Holds the gun (kinematic) at a height; the course streams around it.
    static void HangGunAt(GameController& gc, float y) {
        gc.mGun->rb->SetKinematic(true);
        gc.mGunTR->SetPosition({0.0f, y, 0.0f});
    }
    // Steps until `steps` physics steps have run (frames of exactly one step each).
    static void Steps(int steps) { kx::Engine::Run(steps, kx::Time::fixedDeltaTime); }
};
