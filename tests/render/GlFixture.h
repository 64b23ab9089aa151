#pragma once
// Tests that draw: one hidden offscreen window (and its GL context) and one RenderSystem for the
// whole test program. When no context can be made here, each test skips with the reason.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"
#include "support/EngineFixture.h"

class GlTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        if (window_ || !reason_.empty()) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
        kx::WindowSettings s;
        s.hidden = true;
        s.vsync = false;
        window_ = kx::Window::Open(s, reason_).release();
        if (window_) renderer_ = new kx::RenderSystem();
    }
    // The window and renderer live until the program ends (GL objects of statics die with them).

    void SetUp() override {
        EngineTest::SetUp();
        if (!window_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << reason_;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (window_) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call went wrong";
        }
        EngineTest::TearDown();
    }

    // Draws `camera` into a fresh w x h target and returns its pixels as RGB24.
    static std::unique_ptr<kx::Texture> Snapshot(kx::Camera& camera, int w = 64, int h = 64) {
        camera.targetTexture = std::make_shared<kx::RenderTexture>(w, h);
        EXPECT_TRUE(camera.Render());
        auto shot = std::make_unique<kx::Texture>(w, h, kx::TextureFormat::RGB24);
        kx::RenderTexture::SetActive(camera.targetTexture.get());
        EXPECT_TRUE(shot->ReadPixels(0, 0, w, h));
        kx::RenderTexture::SetActive(nullptr);
        return shot;
    }

    static inline kx::Window* window_ = nullptr;
    static inline kx::RenderSystem* renderer_ = nullptr;
    static inline std::string reason_;
};

// Colour comparison within 8-bit rounding (and a little rasterizer slack).
inline ::testing::AssertionResult Near(kx::Color actual, kx::Color expected, float tolerance = 3.0f / 255.0f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") want (" << expected.r << ", "
                   << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}
