#pragma once
// A canvas laid out for a 1080 x 1920 screen (scale 1: canvas units are screen pixels), helpers
// to build elements and to tap with simulated touches.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

class UiTest : public EngineTest {
public:  // case tables build scenes through a reference to the fixture
    void SetUp() override {
        EngineTest::SetUp();
        canvas = kx::Canvas::Create("Canvas");
        canvas->screenSizeOverride = {1080, 1920};
        root = canvas->gameObject().GetComponent<kx::RectTransform>();
    }

    // An element of `size` centred at `center` (canvas units from the bottom-left of the canvas).
    kx::RectTransform* Element(const std::string& name, kx::Vector2 center, kx::Vector2 size,
                               kx::RectTransform* parent = nullptr) {
        kx::RectTransform* rt = kx::RectTransform::Create(name, parent ? parent : root);
        rt->SetAnchors({0, 0}, {0, 0});
        if (parent) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return rt;
    }
    kx::Image* Box(const std::string& name, kx::Vector2 center, kx::Vector2 size, kx::RectTransform* parent = nullptr) {
        return Element(name, center, size, parent)->gameObject().AddComponent<kx::Image>();
    }

    static void Down(kx::Vector2 p, int id = 0) {
        kx::Input::Simulate::TouchDown(id, p);
        Frames(1);
    }
    static void MoveTo(kx::Vector2 p, int id = 0) {
        kx::Input::Simulate::TouchMove(id, p);
        Frames(1);
    }
    static void Up(kx::Vector2 p, int id = 0) {
        kx::Input::Simulate::TouchUp(id, p);
        Frames(2);  // the lift, then the frame the touch is gone
    }
    static void Tap(kx::Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }

    kx::Canvas* canvas = nullptr;
    kx::RectTransform* root = nullptr;
};
