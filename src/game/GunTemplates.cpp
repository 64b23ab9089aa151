/*
 * Turns each gun record into a template that can build that gun. Register has the art made first,
 * because the loop reads each record's mesh and material, then stores a builder under the record's
 * key and points the record at the stored template. The builder works from values captured at
 * registration, so later changes to a record's mesh, gunMat or shootForce do not reach it.
 */
#include "game/GunTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/Gun.h"
#include "guns/GunArt.h"
#include "guns/GunModels.h"
#include "level/Guns.h"

namespace {

constexpr float kFlashAhead = 0.08f;  // the flash sits this far beyond the muzzle point

// A burst of 14 fits under the cap of 16, but two overlapping bursts would need 28; particles live
// at most 0.14 s. It neither loops nor plays on enable because Gun::Shoot starts it.
void MuzzleFlash(kx::ParticleBurst& burst) {
    burst.burstCount = 14;
    burst.maxParticles = 16;
    burst.lifetime = {0.06f, 0.14f};
    burst.speed = {1.0f, 3.0f};
    burst.startSize = {0.10f, 0.22f};
    burst.endSizeFactor = 0.3f;
    burst.startColor = {1.0f, 0.95f, 0.65f, 1};
    burst.endColor = {1.0f, 0.45f, 0.10f, 0};
    burst.gravity = {0, 0, 0};
    burst.spreadAngle = 180;
    burst.playOnEnable = false;
    burst.loop = false;
}

}  // namespace

// The one source of the library key: Register both adds and finds by it, so record names must
// differ.
std::string GunTemplates::Name(const GunSettings& gun) { return "gun_" + gun.name; }

void GunTemplates::Register(kx::TemplateLibrary& library, Guns& guns) {
    GunArt::Make(guns);
    for (GunSettings& record : guns.guns) {
        // Captured as a pointer, so the model must outlive the template.
        const GunModel* model = &GunArt::ModelOf(record);
        const kx::Vector3 com = GunModels::CenterOfMass(*model, static_cast<float>(record.shootForce));
        auto mesh = record.mesh;
        auto material = record.gunMat;
        const std::string name = record.name;
        library.Add(kx::Template(Name(record), [model, com, mesh, material, name](kx::Transform* parent) {
            kx::GameObject* root = kx::GameObject::Create(name, parent);
            root->SetLayer(0);
            auto* rb = root->AddComponent<kx::Rigidbody>();
            rb->SetKinematic(true);
            rb->SetUseGravity(true);
            rb->SetMass(model->mass);
            rb->SetDrag(model->drag);
            rb->SetAngularDrag(model->angularDrag);
            rb->SetContinuous(true);
            auto* gun = root->AddComponent<Gun>();
            gun->rb = rb;
            gun->centerOfMass = com;
            for (const GunBox& b : model->solids) {
                // Model boxes are flat; each gets a depth of 1 centred on z 0. The last argument,
                // false, makes it solid.
                gun->colliders.push_back(
                    root->AddComponent<kx::BoxCollider>(kx::Vector3(b.size, 1.0f), kx::Vector3(b.center, 0.0f), false));
            }
            // The trigger joins the same list as the solids, so MakeAsCopy and MakeAsNormal switch
            // it with them.
            gun->colliders.push_back(root->AddComponent<kx::BoxCollider>(
                kx::Vector3(model->trigger.size, 1.0f), kx::Vector3(model->trigger.center, 0.0f), true));

            kx::GameObject* body = kx::GameObject::Create("Mesh", &root->transform());
            body->AddComponent<kx::MeshRenderer>(mesh, material);
            kx::GameObject* p1 = kx::GameObject::Create("gunPoint_1", &root->transform());
            p1->transform().SetLocalPosition({model->gunPoint1, 0.0f});
            kx::GameObject* p2 = kx::GameObject::Create("gunPoint_2", &root->transform());
            p2->transform().SetLocalPosition({model->gunPoint2, 0.0f});
            gun->gunPoint_1 = &p1->transform();
            gun->gunPoint_2 = &p2->transform();
            kx::GameObject* flash = kx::GameObject::Create("MuzzleFlash", &root->transform());
            // Placed past the model's right edge at the bore's height: with hi.x at 0.5, x is
            // 0.58. The -0.2 in z lifts it off the mesh's middle plane.
            flash->transform().SetLocalPosition({model->hi.x + kFlashAhead, model->gunPoint2.y, -0.2f});
            auto* burst = flash->AddComponent<kx::ParticleBurst>();
            MuzzleFlash(*burst);
            gun->parts = burst;
            return root;
        }));
        // Looked up only after Add, since the key does not exist before it.
        record.gun = library.Find(Name(record));
    }
}
