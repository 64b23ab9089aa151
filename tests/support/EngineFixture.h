#pragma once
// Every engine test starts and ends with an empty world.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { kx::Engine::Reset(); }
    void TearDown() override { kx::Engine::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) { kx::Engine::Run(n, dt); }
};
