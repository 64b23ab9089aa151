#include "game/Coin.h"

Coin::Coin(const Coin& other)
    : Cloneable(other),
      coinIndex(other.coinIndex),
      coinCached(other.coinCached),
      tr(other.tr),
      newRotationVec(other.newRotationVec),
      trLink_(other, other.tr) {}

void Coin::SetRot(float degrees) {
    newRotationVec.y = degrees;
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}
