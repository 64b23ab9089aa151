#include "game/Flipper.h"

#include "engine/physics/Rigidbody.h"

void Flipper::ResetObj() {
    if (!rb) return;
    rb->SetVelocity(kx::Vector3(0.0f));
    // The paddle also comes back from the pool at rest; this keeps a paddle placed again while
    // still in the course from spinning on.
    rb->SetAngularVelocity(kx::Vector3(0.0f));
    rb->transform().SetEulerAngles(kx::Vector3(0.0f, 180.0f, 0.0f));
}
