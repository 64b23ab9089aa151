#pragma once
// The content check of the gun records (config/guns.json): the record shape (Guns::Problems), one
// record per remote tuning row in the same order with the same fallback tuning, known models and
// looks, and the model geometry the run relies on: the shot points give an upward push at the
// start orientation (Euler z = -90), the centre of mass lies below the bore inside the solids, and
// the trigger box holds every solid box.
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "level/ContentCheck.h"

struct Guns;

class GunCheck {
public:
    // The largest angle, in degrees, between the start push and straight up.
    static constexpr float kMaxKickTilt = 5.0f;

    static std::vector<ContentCheck::Fault> Run(const std::filesystem::path& assetsDir);
    // The checks after the shape, for loaded records.
    static std::vector<std::string> Problems(const Guns& guns);
    // The push direction at Euler z = -90 for a model's points (world x, y; not normalised).
    static kx::Vector2 StartKick(kx::Vector2 gunPoint1, kx::Vector2 gunPoint2);
};
