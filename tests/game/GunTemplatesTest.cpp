// The playable gun templates: each builds the named points, colliders and body the run uses, and a
// shot fired the way the run fires it (impulse along gunPoint_1 - gunPoint_2 at gunPoint_2) from
// the start orientation drives the gun up and spins it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/Gun.h"
#include "game/GunTemplates.h"
#include "guns/GunArt.h"
#include "guns/GunModels.h"
#include "level/Guns.h"
#include "support/EngineFixture.h"

namespace {

// Builds a full set of templates before each test: the gun settings are loaded from the asset
// directory first, because Register takes them, and afterwards each setting's gun points at the
// template that the library holds under "gun_" plus its name. The tests build from those pointers,
// so both members have to live as long as the test.
class GunTemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        guns = Guns::Load(KESTRIX_ASSETS_DIR);
        GunTemplates::Register(library, guns);
    }
    Guns guns;
    kx::TemplateLibrary library;
};

// Looks at direct children only and returns the first with that name, or null, so a point nested
// deeper counts as missing.
kx::Transform* Child(kx::GameObject& go, const char* name) {
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (go.transform().GetChild(i)->gameObject().name() == name) return go.transform().GetChild(i);
    return nullptr;
}

TEST_F(GunTemplatesTest, EveryGunBuildsItsPointsCollidersAndBody) {
    EXPECT_EQ(library.size(), 16);
    for (const GunSettings& g : guns.guns) {
        SCOPED_TRACE(g.name);
        ASSERT_NE(g.gun, nullptr);
        EXPECT_EQ(g.gun, library.Find("gun_" + g.name));
        kx::GameObject* root = g.gun->Build();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), g.name);
        EXPECT_EQ(root->layer(), 0);
        Gun* gun = root->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr);
        ASSERT_NE(gun->rb, nullptr);
        EXPECT_TRUE(gun->rb->isKinematic());
        EXPECT_TRUE(gun->rb->useGravity());
        EXPECT_TRUE(gun->rb->continuous());
        EXPECT_FLOAT_EQ(gun->rb->mass(), GunArt::ModelOf(g).mass);
        EXPECT_EQ(gun->gunPoint_1, Child(*root, "gunPoint_1"));
        EXPECT_EQ(gun->gunPoint_2, Child(*root, "gunPoint_2"));
        ASSERT_NE(gun->parts, nullptr);
        EXPECT_FALSE(gun->parts->loop);
        EXPECT_FALSE(gun->parts->isPlaying());
        kx::Transform* mesh = Child(*root, "Mesh");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->gameObject().GetComponent<kx::MeshRenderer>()->material, g.gunMat);
        // Solids and one trigger, which holds them all.
        int triggers = 0;
        const kx::BoxCollider* trigger = nullptr;
        for (const kx::BoxCollider* c : gun->colliders) {
            ASSERT_NE(c, nullptr);
            // The comma keeps both the count and the pointer under the if. With several triggers
            // the pointer would be the last one.
            if (c->isTrigger()) ++triggers, trigger = c;
        }
        // This has to stop the test, because the trigger is still null when none was found and is
        // dereferenced below.
        ASSERT_EQ(triggers, 1);
        // The trigger is among the colliders, so three means at least two solids.
        EXPECT_GE(gun->colliders.size(), 3u);
        for (const kx::BoxCollider* c : gun->colliders) {
            // The corners are the centre plus and minus half the size, so centre 1 and size 2 span
            // 0 to 2. The trigger is also compared with itself and passes because the bounds may
            // be equal. Depth is not compared.
            const kx::Vector3 lo = c->center() - c->size() * 0.5f, hi = c->center() + c->size() * 0.5f;
            const kx::Vector3 tlo = trigger->center() - trigger->size() * 0.5f;
            const kx::Vector3 thi = trigger->center() + trigger->size() * 0.5f;
            EXPECT_TRUE(lo.x >= tlo.x && lo.y >= tlo.y && hi.x <= thi.x && hi.y <= thi.y);
        }
        kx::DestroyImmediate(root);
    }
}

// Fires the way the run does and reports rise and turn after `seconds`.
struct Flight {
    float rise, turn, topSpeed;
};
Flight Fire(const GunSettings& g, float seconds) {
    kx::GameObject* root = g.gun->Build();
    root->transform().SetPosition({0, 2, 0});
    // Turned by -90 degrees about z, the gun's local +x axis points straight down.
    root->transform().SetEulerAngles({0, 0, -90});
    Gun* gun = root->GetComponent<Gun>();
    // The body is still kinematic during this frame, so the gun has not fallen when the shot
    // comes.
    kx::Engine::Run(1, 0.02f);
    gun->rb->SetCenterOfMass(gun->centerOfMass);  // what Gun::Start does
    gun->rb->SetKinematic(false);
    kx::Vector3 d = gun->gunPoint_1->position() - gun->gunPoint_2->position();
    // Depth is dropped before normalising, so the impulse lies in the play plane and its size is
    // exactly shootForce.
    d.z = 0;
    d = glm::normalize(d);
    // Pushing at the point and not at the centre of mass is what gives the gun its turn as well as
    // its lift.
    gun->rb->AddImpulseAtPosition(d * static_cast<float>(g.shootForce), gun->gunPoint_2->position());
    Flight f{0, 0, 0};
    const int steps = static_cast<int>(seconds / 0.02f);
    float turned = 0, last = gun->rb->rotationZDegrees();
    for (int i = 0; i < steps; ++i) {
        kx::Engine::Run(1, 0.02f);
        // Both maxima start from zero, so they keep the peak even if the gun is falling again by
        // the end.
        f.topSpeed = std::max(f.topSpeed, gun->rb->velocity().y);
        f.rise = std::max(f.rise, root->transform().position().y - 2.0f);
        const float now = gun->rb->rotationZDegrees();
        // The angle may wrap between steps, so the shorter way round is added: from 170 to -170
        // the difference of -340 becomes +20. The sum can pass a full turn, as long as one step
        // turns less than 180 degrees.
        turned += std::remainder(now - last, 360.0f);
        last = now;
    }
    f.turn = turned;
    kx::DestroyImmediate(root);
    return f;
}

TEST_F(GunTemplatesTest, AShotFromTheStartOrientationDrivesTheGunUpAndSpinsIt) {
    // Setting the variable to any value prints the table as well; the expectations are the same
    // either way.
    const bool table = std::getenv("KESTRIX_GUN_TABLE") != nullptr;
    for (const GunSettings& g : guns.guns) {
        SCOPED_TRACE(g.name);
        const Flight f = Fire(g, 1.0f);
        EXPECT_GT(f.topSpeed, 2.0f);
        EXPECT_GT(f.rise, 0.2f);
        EXPECT_GT(f.turn, 10.0f) << "the muzzle turns up (counter-clockwise)";
        if (table) {
            const GunModel& m = GunArt::ModelOf(g);
            std::printf("%-10s mass %.1f drag %.1f/%.1f spin %3.0f  kick %4.1f u/s  rise %4.1f  turn/1s %4.0f deg\n",
                        g.name.c_str(), m.mass, m.drag, m.angularDrag, m.spin, f.topSpeed, f.rise, f.turn);
        }
    }
}

}  // namespace
