#pragma once
// One element that iPhoneXFix moves: its anchored positions (canvas units) on ordinary and on tall
// screens, recorded with iPhoneXFix::SaveForNormal / SaveForIphoneX while the screen is designed.
#include "engine/core/Math.h"

namespace kx {
class RectTransform;
}  // namespace kx

struct iPhoneXFixObjects {
    kx::RectTransform* rt = nullptr;
    kx::Vector2 normalPos{0, 0};
    kx::Vector2 fixPos{0, 0};
};
