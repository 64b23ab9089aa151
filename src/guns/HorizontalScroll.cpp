/*
 * Turns finger movement and step keys into a target position for the strip, and swaps the front
 * model as the current gun changes. Input writes the target nodePointPos, and Update eases
 * mainNode towards it. Drags and steps both change the gun through ChangeGun, which expects
 * locationIndex to hold the new index already, because its controller call and UpdateArrows read
 * it. Start builds the per-gun lists once; Opened places everything without animation on each
 * enabling, and has no models to place until those lists exist.
 */
#include "guns/HorizontalScroll.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "guns/GunScrollScript.h"
#include "guns/GunUIController.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "ui/UIButton.h"

// Adding half a spacing before the floor picks the nearest gun; a plain cast would round the wrong
// way, since x is negative along the strip. With spacing 250, x = -700 gives floor(-575 / 250) =
// floor(-2.3) = -3, gun 3, where truncation gives -2. The clamp makes a pull past an end still
// name the end gun.
int HorizontalScroll::IndexAt(float x, int horizontalOffset, int gunCount) {
    if (horizontalOffset <= 0 || gunCount <= 0) return 0;
    const int h = horizontalOffset / 2;
    int n = static_cast<int>(std::floor((x + static_cast<float>(h)) / static_cast<float>(horizontalOffset)));
    n = std::min(n, 0);
    return std::max(n, 1 - gunCount);
}

// o is how far x already lies past the end that d pulls towards; a step back inwards leaves it 0
// and passes whole. With maxBounce 120 and minOffset 0, x = 30 and d = 10 give 10 * (120 - 30) /
// 120 = 7.5.
float HorizontalScroll::Pulled(float x, float d, float minOffset, float maxOffset, float maxBounce) {
    float o = 0;
    if (d > 0 && -x < minOffset)
        o = x + minOffset;
    else if (d < 0 && -x > maxOffset)
        o = -x - maxOffset;
    if (maxBounce <= 0) return o > 0 ? 0 : d;
    return d * (maxBounce - std::min(o, maxBounce)) / maxBounce;
}

int HorizontalScroll::StartGun() const {
    if (dm == nullptr) return 0;
    return dm->tempGunOpen >= 0 ? dm->tempGunOpen : dm->curGun();
}

void HorizontalScroll::Tint(int gun, bool current) {
    if (gun < 0 || gun >= static_cast<int>(mats_.size())) return;
    const auto& m = mats_[gun];
    if (!m) return;
    m->SetColor(kx::ShaderProperty::Color, current ? kx::Color(1.0f) : mainColorOff);
    m->SetColor(kx::ShaderProperty::ToonColor, current ? kx::Color(1.0f) : toonColorOff);
}

// Activate comes first because Opened ends by calling the controller's SwitchGun, which has to
// work on the reset state.
void HorizontalScroll::OnEnable() {
    if (gunUIController != nullptr) gunUIController->Activate();
    Opened();
}

void HorizontalScroll::Opened() {
    dm = DataManager::instance();
    // Before Start the list is empty, so the count comes from the gun records; the minimum of 1
    // keeps the clamp's upper bound from falling below 0.
    const int count = std::max<int>(1, static_cast<int>(guns.empty() && gunsSO ? gunsSO->guns.size() : guns.size()));
    const int g = std::clamp(StartGun(), 0, count - 1);
    locationIndex = curLocationIndex = curPrevLocationIndex = -g;
    scrollState = ScrollState::Idle;
    nodePointPos = {static_cast<float>(locationIndex * horizontalOffset), static_cast<float>(nodeYPos), 0};
    if (mainNode != nullptr) mainNode->SetLocalPosition(nodePointPos);
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        kx::Transform& t = guns[i]->transform();
        // A tween still running from an earlier ChangeGun would overwrite the values set below.
        kx::Tween::Kill(t);
        t.SetParent(mainNode, false);
        const float s = static_cast<float>(gunsRot[i]->scaleFrom);
        t.SetLocalScale({s, s, s});
        t.SetLocalPosition(gunsPos[i]);
        Tint(i, false);
    }
    Tint(g, true);
    SwitchGun();
    UpdateArrows();
}

// A second run would append each model again and divide deltaOffset by the canvas scale twice,
// hence the guard.
void HorizontalScroll::Start() {
    if (started_) return;
    started_ = true;
    dm = DataManager::instance();
    scrollState = ScrollState::Idle;
    nodePointPos.y = static_cast<float>(nodeYPos);
    if (mainCanvas != nullptr && mainCanvas->scaleFactor() > 0) deltaOffset = deltaOffset / mainCanvas->scaleFactor();
    if (mainNode != nullptr)
        for (int i = 0; i < mainNode->childCount(); ++i) {
            // From here on these lists define the gun order, not mainNode's children, since
            // SwitchGun and ChangeGun move the front model out of mainNode.
            kx::GameObject* go = &mainNode->GetChild(i)->gameObject();
            guns.push_back(go);
            gunsRot.push_back(go->GetComponent<GunScrollScript>());
        }
    // A model without its spin component cannot be shown: the strip keeps only whole models.
    while (!gunsRot.empty() && gunsRot.back() == nullptr) {
        gunsRot.pop_back();
        guns.pop_back();
    }
    const int n = static_cast<int>(guns.size());
    const int g = std::clamp(StartGun(), 0, std::max(0, n - 1));
    locationIndex = curLocationIndex = curPrevLocationIndex = -g;
    nodePointPos.x = static_cast<float>(-(g * horizontalOffset));
    if (mainNode != nullptr) mainNode->SetLocalPosition(nodePointPos);
    maxOffset = 0;
    for (int i = 0; i < n; ++i) {
        // Each model dims and flashes alone: it draws with its own copy of the record's material.
        std::shared_ptr<kx::Material> mat;
        if (gunsSO != nullptr && i < static_cast<int>(gunsSO->guns.size())) {
            if (gunUIController != nullptr) mat = gunUIController->ModelMaterial(i);
            if (!mat && gunsSO->guns[i].gunMatUI) mat = gunsSO->guns[i].gunMatUI->Clone();
            if (auto* r = guns[i]->GetComponent<kx::MeshRenderer>()) {
                r->mesh = gunsSO->guns[i].mesh;
                r->material = mat;
            }
        }
        // Pushed even when null, so that mats_ keeps the same indices as guns; Tint below looks
        // the entry up and skips a null one.
        mats_.push_back(mat);
        gunsPos.push_back({static_cast<float>(i * horizontalOffset), 0, -200});
        guns[i]->transform().SetLocalPosition(gunsPos[i]);
        maxOffset += static_cast<float>(horizontalOffset);
        const float s = static_cast<float>(gunsRot[i]->scaleFrom);
        guns[i]->transform().SetLocalScale({s, s, s});
        Tint(i, false);
    }
    if (n > 0) {
        const float s = static_cast<float>(gunsRot[g]->scaleTo);
        guns[g]->transform().SetLocalScale({s, s, s});
        Tint(g, true);
    }
    // The loop added one spacing per model, but the last model sits at n - 1 spacings: 16 models
    // at 250 give 4000 - 250 = 3750.
    maxOffset -= static_cast<float>(horizontalOffset);
    SwitchGun();
    UpdateArrows();
}

// Puts the current model in front at once, with no tween. It returns early when the lists do not
// reach that gun, as when Opened runs before Start.
void HorizontalScroll::SwitchGun() {
    const int k = -locationIndex;
    if (static_cast<int>(guns.size()) < k + 1) return;
    kx::Transform& t = guns[k]->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(gunsRot[k]->posOffset);
    const float s = static_cast<float>(gunsRot[k]->scaleTo);
    t.SetLocalScale({s, s, s});
    gunsRot[k]->autoRotate = true;
    gunsRot[k]->autoRotateToDefault = false;
    if (gunUIController != nullptr) gunUIController->SwitchGun(k);
}

// Returns the front model to its place on the strip but keeps its large scale and its spin;
// locationIndex stays as it is.
void HorizontalScroll::ResetScroll() {
    const int k = -locationIndex;
    if (k < 0 || k >= static_cast<int>(guns.size())) return;
    kx::Transform& t = guns[k]->transform();
    kx::Tween::Kill(t);
    t.SetParent(mainNode, false);
    const float s = static_cast<float>(gunsRot[k]->scaleTo);
    t.SetLocalScale({s, s, s});
    t.SetLocalPosition(gunsPos[k]);
    gunsRot[k]->autoRotate = true;
    gunsRot[k]->autoRotateToDefault = false;
}

// Update divides touch positions by the same scrollCoeff, so the first drag step is measured from
// this point. With sbd (0.6) the strip follows a finger more closely than it settles with sba
// (0.2).
void HorizontalScroll::ScrollTouched(kx::Vector2 position) {
    lastTouchPos = curTouchPos = position / scrollCoeff;
    scrollState = ScrollState::Dragging;
    speedBounce = sbd;
}

void HorizontalScroll::Move(float d) {
    if (scrollState != ScrollState::Dragging) return;
    nodePointPos.x += Pulled(nodePointPos.x, d, minOffset, maxOffset, maxBounce);
    // The index follows the target, not the lagging strip, so the gun changes as soon as the
    // target passes a midpoint: at spacing 250, gun 1 takes over from gun 0 just below x = -125. A
    // long step may skip guns; ChangeGun then swaps only the first and the last.
    const int n = IndexAt(nodePointPos.x, horizontalOffset, static_cast<int>(guns.size()));
    locationIndex = n;
    if (n != curLocationIndex) {
        ChangeGun(curLocationIndex, n);
        curLocationIndex = n;
    }
}

// Aligning is set even at the last gun, so the next Update brings an off-centre strip back onto
// it. With 16 guns the test is locationIndex >= -14: gun 14 can still step to 15, and gun 15
// stays.
void HorizontalScroll::NextItem() {
    scrollState = ScrollState::Aligning;
    if (locationIndex >= 2 - static_cast<int>(guns.size())) {
        const int p = locationIndex;
        --locationIndex;
        --curLocationIndex;
        ChangeGun(p, locationIndex);
    }
}

void HorizontalScroll::PrevItem() {
    scrollState = ScrollState::Aligning;
    if (locationIndex < 0) {
        const int p = locationIndex;
        ++locationIndex;
        ++curLocationIndex;
        ChangeGun(p, locationIndex);
    }
}

void HorizontalScroll::ClickedGun(kx::Vector2 position) {
    const int k = -locationIndex;
    if (k >= 0 && k < static_cast<int>(gunsRot.size())) gunsRot[k]->ClickedHero(position);
}

void HorizontalScroll::RotateGun(kx::Vector2 position) {
    const int k = -locationIndex;
    if (k >= 0 && k < static_cast<int>(gunsRot.size())) gunsRot[k]->RotateHero(position);
}

void HorizontalScroll::StopDruggingGun() {
    const int k = -locationIndex;
    if (k >= 0 && k < static_cast<int>(gunsRot.size()) &&
        gunsRot[k]->scrollState == GunScrollScript::ScrollState::Dragging)
        gunsRot[k]->StopDrugging();
}

void HorizontalScroll::ChangeGun(int p, int c) {
    const int n = static_cast<int>(guns.size());
    const int P = -p, C = -c;
    if (P < 0 || P >= n || C < 0 || C >= n) return;
    // Kept for UpdateArrows, which compares it with locationIndex to find the direction of the
    // step.
    curPrevLocationIndex = p;
    GunScrollScript* old = gunsRot[P];
    old->scrollState = GunScrollScript::ScrollState::Idle;
    old->autoRotate = false;
    old->autoRotateToDefault = true;
    old->speed = 0;
    kx::Transform& pt = guns[P]->transform();
    kx::Tween::Kill(pt);
    // The parent changes before the tweens start because their target positions are local to the
    // new parent.
    pt.SetParent(mainNode, true);
    kx::Tween::LocalMove(pt, gunsPos[P], gunScaleSpeed).SetEase(kx::Ease::OutSine);
    kx::Tween::Scale(pt, static_cast<float>(old->scaleFrom), gunScaleSpeed).SetEase(kx::Ease::OutSine);
    kx::Transform& ct = guns[C]->transform();
    ct.SetParent(&transform(), true);
    kx::Tween::Kill(ct);
    kx::Tween::LocalMove(ct, gunsRot[C]->posOffset, gunScaleSpeed).SetEase(kx::Ease::OutSine);
    kx::Tween::Scale(ct, static_cast<float>(gunsRot[C]->scaleTo), gunScaleSpeed).SetEase(kx::Ease::OutSine);
    if (gunUIController != nullptr) gunUIController->SwitchGun(-locationIndex);
    gunsRot[C]->autoRotate = true;
    gunsRot[C]->autoRotateToDefault = false;
    Tint(P, false);
    Tint(C, true);
    UpdateArrows();
    if (AudioController* ac = AudioController::instance()) ac->PlaySlider();
}

void HorizontalScroll::UpdateArrows() {
    const int k = -locationIndex, n = static_cast<int>(guns.size());
    const bool left = k > 0, right = k < n - 1;
    if (leftArrowBtn != nullptr) leftArrowBtn->SetInteractable(left);
    if (leftArrow != nullptr) leftArrow->SetColor(left ? normalBtnColor : offBtnColor);
    if (rightArrowBtn != nullptr) rightArrowBtn->SetInteractable(right);
    if (rightArrow != nullptr) rightArrow->SetColor(right ? normalBtnColor : offBtnColor);
    const int L = static_cast<int>(circlesL.size()), R = static_cast<int>(circlesR.size());
    for (int j = 0; j < L; ++j)
        if (kx::Transform* m = circlesL[L - 1 - j]) {
            kx::Tween::Kill(*m);
            const float s = j < k ? 1.0f : 0.0f;
            m->SetLocalScale({s, s, s});
        }
    for (int j = 0; j < R; ++j)
        if (kx::Transform* m = circlesR[j]) {
            kx::Tween::Kill(*m);
            // Shows R - 1 - k circles, the number of guns to the right when R equals the gun
            // count: 16 circles at gun 3 leave 12 shown.
            const float s = j < R + locationIndex - 1 ? 1.0f : 0.0f;
            m->SetLocalScale({s, s, s});
        }
    // One circle pulses, the one a single step has just made visible: entry L - k going right, R -
    // k - 2 going left. With 15 left circles, arriving at gun 3 pulses entry 12. After Opened or
    // Start the two indices are equal and none pulses.
    kx::Transform* pulse = nullptr;
    if (locationIndex < curPrevLocationIndex && L + locationIndex >= 0 && L + locationIndex < L)
        pulse = circlesL[L + locationIndex];
    else if (locationIndex > curPrevLocationIndex && R + locationIndex - 2 >= 0 && R + locationIndex - 2 < R)
        pulse = circlesR[R + locationIndex - 2];
    if (pulse != nullptr) {
        kx::Tween::Kill(*pulse);
        kx::Tween::Scale(*pulse, 1.5f, 0.2f).OnComplete([pulse] {
            kx::Tween::Scale(*pulse, 1.0f, 0.2f).SetDelay(0.2f);
        });
    }
}

void HorizontalScroll::Update() {
    // Runs before the touches are read, so a release seen below takes effect in the next Update.
    // The target then moves to the exact place of the current gun.
    if (scrollState == ScrollState::Aligning) {
        scrollState = ScrollState::Idle;
        speedBounce = sba;
        nodePointPos.x = static_cast<float>(horizontalOffset * locationIndex);
    }
    const int touches = kx::Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const kx::Touch t = kx::Input::GetTouch(i);
        if (t.phase == kx::TouchPhase::Moved && scrollState == ScrollState::Dragging) {
            // The position comes from touch 0 whichever touch moved. A second moved touch in the
            // same frame adds a step of 0, because lastTouchPos has already caught up.
            curTouchPos.x = kx::Input::GetTouch(0).position.x / scrollCoeff;
            Move((curTouchPos.x - lastTouchPos.x) * deltaOffset);
            lastTouchPos = curTouchPos;
        } else if (t.phase == kx::TouchPhase::Ended || t.phase == kx::TouchPhase::Canceled) {
            scrollState = ScrollState::Aligning;
        }
    }
    using kx::Input;
    using kx::KeyCode;
    if (Input::GetKeyDown(KeyCode::GamepadRightShoulder) || Input::GetKeyDown(KeyCode::GamepadDpadRight) ||
        Input::GetKeyDown(KeyCode::RightArrow))
        NextItem();
    if (Input::GetKeyDown(KeyCode::GamepadLeftShoulder) || Input::GetKeyDown(KeyCode::GamepadDpadLeft) ||
        Input::GetKeyDown(KeyCode::LeftArrow))
        PrevItem();
    if (mainNode != nullptr) {
        // Each frame covers the fraction t of what is left: 100 units at 0.6 leave 40, then 16.
        // The clamp prevents overshoot. speedBounce is 0 until a touch or an alignment sets it, so
        // the strip stays where Start or Opened put it.
        const float t = std::clamp(speedBounce, 0.0f, 1.0f);
        const kx::Vector3 p = mainNode->localPosition();
        mainNode->SetLocalPosition(p + (nodePointPos - p) * t);
    }
}
