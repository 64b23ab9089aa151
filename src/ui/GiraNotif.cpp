/*
 * Shows a warning icon and line at a horizontal position in the camera's view, blinks them with a
 * sound, then slides them away. Positions are local and scale with the frustum size at
 * cameraOffsetZ, measured once and then kept. Appear restarts the whole show, while Disappear only
 * moves the two renderers out.
 */
#include "ui/GiraNotif.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "audio/AudioController.h"
#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {

constexpr kx::Color kWhite{1, 1, 1, 1};

kx::Tweener TweenColor(kx::SpriteRenderer& r, kx::Color to, float duration) {
    kx::SpriteRenderer* p = &r;
    return kx::Tween::To(
        r, [p] { return p->color; }, [p](kx::Vector4 c) { p->color = c; }, to, duration);
}

}  // namespace

void GiraNotif::Start() {
    ac = AudioController::instance();
    // With no camera yet, measured_ stays false and Appear tries again.
    if (!measured_) MeasureFrustum();
}

bool GiraNotif::MeasureFrustum() {
    const kx::Camera* cam = kx::Camera::main();
    if (cam == nullptr) {
        static bool warned = false;
        if (!warned) kx::Logger::Warning("GiraNotif: no main camera, the warning cannot be placed");
        warned = true;
        return false;
    }
    const float z = static_cast<float>(cameraOffsetZ);
    frustumHeight = 2.0f * z * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    // The height is the full view height but the width is half of it, the distance from centre to
    // edge. With a 60 degree field of view, z 10 and aspect 0.5, they are about 11.55 and 2.89.
    frustumWidth = frustumHeight * cam->aspect() * 0.5f;
    notifPos.z = z;
    measured_ = true;
    return true;
}

void GiraNotif::Appear(float percent) {
    if (!measured_) MeasureFrustum();
    const float z = static_cast<float>(cameraOffsetZ);
    // Maps 0..1 to left edge..right edge: with a half width of 2.89, 0 gives -2.89, 0.5 gives 0
    // and 0.75 gives about 1.44.
    const float x = 2.0f * frustumWidth * percent - frustumWidth;
    notifPos = {x, kIconRestY * frustumHeight, z};
    if (icon != nullptr) {
        // Colour tweens belong to the renderer and moves to its transform, so both are killed
        // before the start values are set.
        kx::Tween::Kill(*icon);
        kx::Tween::Kill(icon->transform());
        icon->transform().SetLocalPosition({x, kIconStartY * frustumHeight, z});
        icon->color = kWhite;
        kx::Tween::LocalMoveY(icon->transform(), kIconRestY * frustumHeight, alertSpeed).SetEase(kx::Ease::OutBack);
    }
    if (line != nullptr) {
        kx::Tween::Kill(*line);
        kx::Tween::Kill(line->transform());
        line->color = fromColor;
        line->transform().SetLocalPosition({x, kLineY * frustumHeight, z});
        TweenColor(*line, toColor, alertSpeed);
    }
    StopRoutine(blink_);
    blink_ = StartRoutine(Blink());
}

void GiraNotif::Disappear() {
    for (kx::SpriteRenderer* r : {icon, line}) {
        if (r == nullptr) continue;
        // Only the move is replaced; colour tweens and the blink routine carry on during the exit.
        kx::Tween::Kill(r->transform());
        kx::Tween::LocalMoveY(r->transform(), kGoneY * frustumHeight, alertSpeed);
    }
}

void GiraNotif::Tick() {
    ac = AudioController::instance();
    if (ac != nullptr) ac->PlayAlertCount();
}

kx::Routine GiraNotif::Blink() {
    for (const float d : kBlinkSteps) {
        Tick();
        if (icon != nullptr) {
            TweenColor(*icon, toColor, d);
            TweenColor(*icon, kWhite, d).SetDelay(d);
        }
        // Covers the fade to toColor and the delayed fade back to white, so a step of 0.2 lasts
        // 0.4 s.
        co_await kx::WaitForSeconds(2.0f * d);
    }
    // One more sound after the last step, so n steps give n + 1 ticks.
    Tick();
}
