/*
 * Writes one of two recorded position sets to the elements at Start, chosen by the screen's aspect
 * alone. The Save methods fill those sets from the live positions, so each must run while the
 * matching layout is in place; the Show methods then restore it, skipping null entries.
 */
#include "ui/iPhoneXFix.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

float iPhoneXFix::ScreenAspect() {
    if (const kx::Camera* cam = kx::Camera::main()) return cam->aspect();
    const int h = kx::Screen::height();
    // With no camera and no viewport height, 1.0 avoids a division by zero and selects the
    // ordinary layout, as it is not below 0.5.
    return h > 0 ? static_cast<float>(kx::Screen::width()) / static_cast<float>(h) : 1.0f;
}

void iPhoneXFix::Start() {
    if (IsTall(ScreenAspect())) {
        isPhoneX = true;
        ShowForIphoneX();
    } else {
        ShowForNormal();
    }
}

void iPhoneXFix::ClearData() {
    objects.clear();
    canvasScalers.clear();
}

void iPhoneXFix::SaveForNormal() {
    for (iPhoneXFixObjects& o : objects)
        if (o.rt != nullptr) o.normalPos = o.rt->anchoredPosition();
}

void iPhoneXFix::SaveForIphoneX() {
    for (iPhoneXFixObjects& o : objects)
        if (o.rt != nullptr) o.fixPos = o.rt->anchoredPosition();
}

void iPhoneXFix::ShowForNormal() {
    for (const iPhoneXFixObjects& o : objects)
        if (o.rt != nullptr) o.rt->SetAnchoredPosition(o.normalPos);
    if (scaleCanvas)
        for (kx::Canvas* c : canvasScalers)
            if (c != nullptr) c->matchWidthOrHeight = 1;
}

void iPhoneXFix::ShowForIphoneX() {
    for (const iPhoneXFixObjects& o : objects)
        if (o.rt != nullptr) o.rt->SetAnchoredPosition(o.fixPos);
    if (scaleCanvas)
        for (kx::Canvas* c : canvasScalers)
            if (c != nullptr) c->matchWidthOrHeight = 0;
}
