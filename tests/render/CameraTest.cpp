// Camera and projector maths, headless (aspect from Screen's default 540x960).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "support/EngineFixture.h"

namespace {

using kx::Vector3;

// Checks camera and projector results against values worked out by hand, with nothing drawn. Each
// test places a game object through its transform, sets the component's public fields and reads
// the result back. A later step often reuses the same object with one setting changed, so the
// order of steps within a test matters.
class CameraTest : public EngineTest {};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ViewportPointsFollowTheLookDirectionAndTheFieldOfView) {
    auto* cam = kx::GameObject::Create("cam")->AddComponent<kx::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    cam->fieldOfView = 90;  // at distance d the view spans d above and below the centre
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({0, 10, 0}), {0.5f, 1.0f, 10});
    // Half the width at distance 10 is 10 * 0.5625 = 5.625, which lands on the right edge.
    ExpectNear(cam->WorldToViewportPoint({10 * 540.0f / 960.0f, 0, 0}), {1.0f, 0.5f, 10});  // +x is right
    for (Vector3 v : {Vector3(0.5f, 0.5f, 3), Vector3(0.1f, 0.9f, 7), Vector3(1, 0, 20)})
        ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(v)), v, 1e-3f);

    // Turned to look along +x.
    cam->transform().SetLocalEulerAngles({0, 90, 0});
    // The camera's own position has depth 0. Only z is checked, because x and y come from dividing
    // by that depth.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, -10}).z, 0, 1e-4f);
    ExpectNear(cam->WorldToViewportPoint({5, 0, -10}), {0.5f, 0.5f, 5});

    cam->orthographic = true;
    // The size is half the view's height, so y = 2 is the top edge whatever the distance.
    cam->orthographicSize = 2;
    ExpectNear(cam->WorldToViewportPoint({5, 2, -10}), {0.5f, 1.0f, 5});
}

TEST_F(CameraTest, AspectComesFromTheTargetAndRectAndMainSkipsTargets) {
    auto* screenCam = kx::GameObject::Create("a")->AddComponent<kx::Camera>();
    auto* rtCam = kx::GameObject::Create("b")->AddComponent<kx::Camera>();
    rtCam->targetTexture = std::make_shared<kx::RenderTexture>(448, 224);
    // The lowest depth wins main, so this camera would be chosen if those with a target were not
    // skipped.
    rtCam->depth = -5;
    EXPECT_NEAR(rtCam->aspect(), 2.0f, 1e-6f);
    // Half of the 448 width over the full 224 height gives 1.
    rtCam->rect = {0, 0, 0.5f, 1};
    EXPECT_NEAR(rtCam->aspect(), 1.0f, 1e-6f);
    EXPECT_EQ(kx::Camera::main(), screenCam);
    auto* second = kx::GameObject::Create("c")->AddComponent<kx::Camera>();
    second->depth = -1;
    EXPECT_EQ(kx::Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(kx::Camera::main(), screenCam);
    EXPECT_FALSE(screenCam->Render()) << "no renderer headless";
}

TEST_F(CameraTest, ProjectorDecalSitsWhereItsRayMeetsThePlane) {
    auto* go = kx::GameObject::Create("proj");
    go->transform().SetPosition({1, 2, -3});
    auto* p = go->AddComponent<kx::Projector>();
    p->orthographicSize = 0.5f;
    p->aspectRatio = 2;
    p->planePoint = {0, 0, 4};
    Vector3 q[4];
    ASSERT_TRUE(p->ComputeQuad(q));
    // Opposite corners average to the centre. The decal sits 0.002 in front of the plane, on the
    // projector's side.
    ExpectNear((q[0] + q[2]) * 0.5f, {1, 2, 4 - 0.002f});
    ExpectNear(q[1] - q[0], {2, 0, 0});  // 2 * size * aspect across, along +x
    ExpectNear(q[3] - q[0], {0, 1, 0});
    // Rolled a quarter turn: the decal turns with it.
    go->transform().SetLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(p->ComputeQuad(q));
    ExpectNear(q[3] - q[0], {-1, 0, 0}, 1e-4f);

    struct Miss {
        Vector3 euler;
        float far;
    };
    // Three ways to get no quad: facing away from the plane, looking parallel to it, and a far
    // limit of 5 when the plane is 7 away (from z = -3 to 4).
    for (const Miss& m : {Miss{{0, 180, 0}, 50}, Miss{{0, 90, 0}, 50}, Miss{{0, 0, 0}, 5}}) {
        go->transform().SetLocalEulerAngles(m.euler);
        p->farClipPlane = m.far;
        EXPECT_FALSE(p->ComputeQuad(q)) << m.euler.y << " " << m.far;
    }
}

}  // namespace
