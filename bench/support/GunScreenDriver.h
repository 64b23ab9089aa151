#pragma once
// Opens the gun screen of a real "Start" scene for benchmarks, and a finger that sweeps its
// carousel back and forth over about four guns (2 s a sweep, through the UI's own pointer path).
#include "RunDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "guns/HorizontalScroll.h"
#include "profile/DataManager.h"
#include "screens/StartCanvasController.h"

namespace bench {

// A fresh "Start" scene with the gun screen open on gun 3; null when it is missing.
inline HorizontalScroll* OpenGunScreen() {
    ReturningPlayer(5)->SetCurGun(3);
    kx::SceneManager::LoadScene("Start");
    kx::Engine::Step(kFrame);
    kx::Engine::Step(kFrame);
    StartCanvasController* menu = StartCanvasController::instance();
    if (menu == nullptr) return nullptr;
    menu->SwitchGuns();
    for (int i = 0; i < 60; ++i) kx::Engine::Step(kFrame);
    return kx::FindObjectOfType<HorizontalScroll>();
}

// Pixels of a 540 x 960 screen: a row through the strip, below the gun in front.
class Sweep {
public:
    void Frame() {
        constexpr int kPeriod = 120;
        const int t = n_++ % kPeriod;
        const float x = 70 + 400 * static_cast<float>(t < kPeriod / 2 ? t : kPeriod - t) / (kPeriod / 2);
        if (t == 0)
            kx::Input::Simulate::TouchDown(0, {x, kRow});
        else if (t == kPeriod - 1)
            kx::Input::Simulate::TouchUp(0);
        else
            kx::Input::Simulate::TouchMove(0, {x, kRow});
        kx::Engine::Step(kFrame);
    }

private:
    static constexpr float kRow = 500;
    int n_ = 0;
};

}  // namespace bench
