#include "game/Gun.h"

void Gun::MakeAsCopy() {}
void Gun::MakeAsNormal() {}
void Gun::Shoot() {}
void Gun::ZeroShot() {}
void Gun::ResetColors() {}
void Gun::FlyAway() {}
void Gun::OnTriggerEnter(kx::Collider&) {}
void Gun::OnCollisionEnter(kx::Collision&) {}
void Gun::Start() {}
