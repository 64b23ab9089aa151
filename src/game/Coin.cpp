/*
 * Stores the turn even when `tr` is unset.
 */
#include "game/Coin.h"

void Coin::SetRot(float degrees) {
    newRotationVec.y = degrees;
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}
