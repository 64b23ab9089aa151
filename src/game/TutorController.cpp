/*
 * Ties slow motion to the tutorial hint. Update watches the gun's angle and opens or closes the
 * hint, while TutorPressed fires the shot, closes the hint and restarts the pause `t`. OpenTutor
 * and CloseTutor change the time scale and slowed_ together, so OnDisable can tell whether there
 * is a slowdown to undo.
 */
#include "game/TutorController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "level/Rooms.h"
#include "profile/DataManager.h"

namespace {

// The physics step shrinks with the time scale, to 0.02 x 0.02 = 0.0004 s in slow motion; a step
// left at 0.02 would move the gun in rare, visible jumps.
void SetTimeScale(float scale) {
    kx::Time::timeScale = scale;
    kx::Time::fixedDeltaTime = TutorController::kStep * scale;
}

}  // namespace

void TutorController::OnEnable() {
    int level = 0;
    if (hooks.curLevel) {
        level = hooks.curLevel();
    } else if (DataManager* dm = DataManager::instance()) {
        level = dm->curLevel();
    }
    maxTaps = level == 0 ? kFirstLevelTaps : 1;
    Show(true);
}

void TutorController::OnDisable() {
    if (!slowed_) return;
    SetTimeScale(1.0f);
    slowed_ = false;
}

void TutorController::TutorPressed() {
    if (hooks.tutorShoot) {
        hooks.tutorShoot();
    } else if (GameController* gc = GameController::instance()) {
        gc->TutorShoot();
    }
    t = 0;
    // tutorBegin is still false on the first tap, so that tap is not counted: with maxTaps 1 the
    // second tap ends the tutorial.
    if (tutorBegin) {
        ++tutorTaps;
        if (tutorTaps >= maxTaps) {
            if (hooks.endTutor) {
                hooks.endTutor();
            } else if (GameController* gc = GameController::instance()) {
                gc->EndTutor();
            }
        }
    }
    CloseTutor();
    tutorBegin = true;
}

void TutorController::OpenJustTap() {
    if (tutorNode) tutorNode->SetActive(true);
}

void TutorController::OpenTutor() {
    Show(true);
    if (rooms) rooms->ColorTutorPreset();
    SetTimeScale(kSlowScale);
    slowed_ = true;
}

void TutorController::CloseTutor() {
    SetTimeScale(1.0f);
    slowed_ = false;
    Show(false);
    if (rooms) rooms->ColorReturnPreset();
}

void TutorController::Update() {
    t += kx::Time::deltaTime();
    if (t <= kTapPause || !tutorBegin || !rb) return;
    const float z = rb->rotationZDegrees();
    if (z > kOpenFrom && z < kOpenTo) {
        OpenTutor();
    } else if (z > kCloseFrom && z < kCloseTo) {
        CloseTutor();
    }
}

void TutorController::Show(bool visible) {
    if (tutorNode) tutorNode->SetActive(visible);
    if (tutorText) tutorText->SetActive(visible);
}
