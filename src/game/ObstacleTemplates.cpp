/*
 * Builds the course's obstacles as named templates: a ledge, sliding beams, turning bars and
 * crosses, and a hinged paddle. Meshes are made once at registration and captured by the builders,
 * so copies of a template share them. Depths are planned in world z and converted for the root
 * depth each kind assumes, 4 for beams and rotators and 3 for the paddle; a root placed elsewhere
 * would draw its parts off the course plane and the wall. The body goes on whatever moves: a
 * rotator's root, but a beam's or paddle's child.
 */
#include "game/ObstacleTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "game/Balk.h"
#include "game/CourseLook.h"
#include "game/Flipper.h"
#include "game/Mover.h"
#include "game/Rotator.h"
#include "level/Layers.h"

namespace {

using kx::Color;
using kx::MeshBuilder;
using kx::Vector3;

// Vertex tints over the scheme colour: solids a shade darker than the wall, trim darker still.
const Color kSolid{0.56f, 0.54f, 0.76f, 1};
const Color kFace{0.66f, 0.64f, 0.86f, 1};
const Color kTrim{0.42f, 0.42f, 0.56f, 1};
const Color kBolt{0.30f, 0.30f, 0.42f, 1};

constexpr float kWallZ = 5.95f;      // world z just in front of the back wall's face
constexpr float kFrontDepth = 1.0f;  // depth of the parts that stand in the course plane

// Turns a part 90 degrees about x, which lays its y axis along z; every cylinder here is placed
// through it.
kx::Matrix4 AlongZ(Vector3 p) { return MeshBuilder::TRS(p, {90, 0, 0}); }

// Local z of a world depth for a root at world z `rootZ`; `towardCamera` when local +z points at it.
float LocalZ(float worldZ, float rootZ, bool towardCamera) { return towardCamera ? rootZ - worldZ : worldZ - rootZ; }

// A deep ledge from the plane into the wall; the same seen from either end, so the turn of the
// pooled copy does not matter.
std::shared_ptr<kx::Mesh> BalkMesh() {
    // The ledge is centred on its root, so its ends lie at local z -4 and +4.
    const float w = ObstacleTemplates::kBalkWidth, t = ObstacleTemplates::kBeamThickness, depth = 8.0f;
    MeshBuilder b;
    b.AddBox({w, t, depth}, MeshBuilder::TRS({0, 0, 0}), kSolid);
    for (const float z : {-depth / 2, depth / 2}) {
        // The end plate is 0.04 larger each way, so its sides do not coincide with the ledge's and
        // flicker.
        b.AddBox({w + 0.04f, t + 0.04f, 0.10f}, MeshBuilder::TRS({0, 0, z}), kFace);
        for (const float x : {-w / 2 + 0.28f, w / 2 - 0.28f}) {
            // Offset outward from whichever end this is. At z = -4 the plate reaches -4.05 and the
            // bolt -4.09, so the bolt stands 0.04 proud.
            b.AddCylinder(0.07f, 0.06f, 10, AlongZ({x, 0, z + (z < 0 ? -0.06f : 0.06f)}), kBolt);
        }
        b.AddBox({w * 0.55f, 0.06f, 0.04f}, MeshBuilder::TRS({0, 0, z + (z < 0 ? -0.06f : 0.06f)}), kTrim);
    }
    return b.Build("Balk");
}

// A bar of `length` along x with rounded ends, standing in the plane (its front at world z 0).
void AddBar(MeshBuilder& b, float length, float thickness, float z, Color tint) {
    // The rounded ends count towards `length`: for length 2 and thickness 0.4 the box is 1.6 long,
    // the caps are centred at -0.8 and 0.8, and the tips reach -1 and 1.
    const float r = thickness / 2;
    b.AddBox({length - thickness, thickness, kFrontDepth}, MeshBuilder::TRS({0, 0, z}), tint);
    for (const float x : {-(length / 2 - r), length / 2 - r})
        b.AddCylinder(r, kFrontDepth, 20, AlongZ({x, 0, z}), tint);
    // A lighter strip along the front edge picks the bar out from the wall.
    b.AddBox({length - thickness, thickness * 0.35f, 0.04f}, MeshBuilder::TRS({0, 0, z - kFrontDepth / 2 - 0.02f}),
             kFace);
}

// Hub and axle of a part turning about z (root at world z `rootZ`, local +z away from
// the camera). `hub` is the hub's radius.
void AddAxle(MeshBuilder& b, float rootZ, float hub) {
    // For a root at 4, front is -4 and back is 1.95. The hub is centred at -3.5, and the axle runs
    // from -3 to 1.95, a length of 4.95.
    const float front = LocalZ(0.0f, rootZ, false), back = LocalZ(kWallZ, rootZ, false);
    const float mid = front + kFrontDepth / 2;
    b.AddCylinder(hub, kFrontDepth + 0.2f, 24, AlongZ({0, 0, mid}), kTrim);
    b.AddCylinder(hub * 0.45f, 0.06f, 16, AlongZ({0, 0, front - 0.12f}), kBolt);
    const float axleFrom = front + kFrontDepth;
    b.AddCylinder(0.12f, back - axleFrom, 14, AlongZ({0, 0, (axleFrom + back) / 2}), kTrim);
}

// Mesh and collider share the child, so zTurn turns both. The box covers the full length with
// square ends, reaching slightly past the mesh's rounded corners.
kx::GameObject* BarChild(const char* name, kx::Transform& parent, const std::shared_ptr<kx::Mesh>& mesh,
                         const std::shared_ptr<kx::Material>& material, float length, float zTurn) {
    kx::GameObject* bar = CourseLook::Part(name, &parent, mesh, material, Vector3(0.0f), {0, 0, zTurn});
    bar->AddComponent<kx::BoxCollider>(Vector3(length, ObstacleTemplates::kBarThickness, 1.0f));
    return bar;
}

void AddRotator(kx::TemplateLibrary& library, const CourseLook& look, int d, bool cross) {
    const float length = ObstacleTemplates::BarLength(d);
    // The bar's middle is at world z 0.5, local -3.5, which puts its front face at world z 0.
    const float z = LocalZ(kFrontDepth / 2, 4.0f, false);
    MeshBuilder bar;
    AddBar(bar, length, ObstacleTemplates::kBarThickness, z, kSolid);
    auto barMesh = bar.Build("RotatorBar");
    MeshBuilder hub;
    AddAxle(hub, 4.0f, cross ? 0.42f : 0.34f);
    auto hubMesh = hub.Build("RotatorHub");
    const std::string name = (cross ? "rotator2_" : "rotator_") + std::to_string(d);
    using T = ObjectController::ObjectType;
    static constexpr T kSingle[] = {T::Rotator_2, T::Rotator_3, T::Rotator_4, T::Rotator_5, T::Rotator_6};
    static constexpr T kCross[] = {T::Rotator_2_2, T::Rotator_2_3, T::Rotator_2_4, T::Rotator_2_5, T::Rotator_2_6};
    // Both tables start at size 2, so d must be 2 to 6: d = 5 reads index 3, Rotator_5 or
    // Rotator_2_5.
    const T type = (cross ? kCross : kSingle)[d - 2];
    // Copied out so the builder captures just these two materials and nothing else of `look`.
    auto block = look.block, trim = look.trim;
    library.Add(kx::Template(name, [=](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(name, parent);
        auto* rotator = root->AddComponent<Rotator>();
        rotator->objType = type;
        rotator->objTR = &root->transform();
        auto* rb = root->AddComponent<kx::Rigidbody>();
        // Kinematic, so hits do not push it; the body on the root carries the colliders of both
        // bars.
        rb->SetKinematic(true);
        CourseLook::Part("Hub", &root->transform(), hubMesh, trim);
        BarChild("Bar", root->transform(), barMesh, block, length, 0.0f);
        // The second arm reuses the same mesh, turned a quarter.
        if (cross) BarChild("Bar2", root->transform(), barMesh, block, length, 90.0f);
        // Must come after the parts are added, or they would miss the layer.
        CourseLook::SetLayerRecursively(*root, Layers::Blocks);
        return root;
    }));
}

void AddMover(kx::TemplateLibrary& library, const CourseLook& look, int d) {
    const float length = ObstacleTemplates::MoverLength(d);
    const float t = ObstacleTemplates::kBeamThickness;
    const float front = LocalZ(0.0f, 4.0f, false), back = LocalZ(kWallZ, 4.0f, false);
    MeshBuilder beam;
    beam.AddBox({length, t, kFrontDepth}, MeshBuilder::TRS({0, 0, front + kFrontDepth / 2}), kSolid);
    // Centred on the front face, so half its 0.08 depth stands out.
    beam.AddBox({length + 0.04f, t + 0.04f, 0.08f}, MeshBuilder::TRS({0, 0, front}), kFace);
    // Chevrons on the front face: the beam is a moving part.
    for (float x = -length / 2 + 0.35f; x < length / 2 - 0.2f; x += 0.45f) {
        // For length 2 the marks fall at -0.65, -0.2, 0.25 and 0.7, the next being past the 0.8
        // limit. Each stands 0.03 in front of the face plate.
        beam.AddBox({0.16f, t * 0.5f, 0.04f}, MeshBuilder::TRS({x, 0, front - 0.05f}, {0, 0, 35}), kTrim);
    }
    auto beamMesh = beam.Build("MoverBeam");
    MeshBuilder arm;
    // The arm starts at the beam's back, local -3, and spans the 4.95 units to the wall at 1.95.
    const float armFrom = front + kFrontDepth;
    arm.AddBox({0.22f, 0.22f, back - armFrom}, MeshBuilder::TRS({0, 0, (armFrom + back) / 2}), kTrim);
    // The carriage that rides the rail; its 0.55 width must match railExtra below.
    arm.AddBox({0.55f, 0.5f, 0.16f}, MeshBuilder::TRS({0, 0, back - 0.1f}), kTrim);
    auto armMesh = arm.Build("MoverArm");
    MeshBuilder rail;  // one unit long: Setup stretches it along x
    rail.AddBox({1.0f, 0.16f, 0.08f}, MeshBuilder::TRS({0, 0.16f, back}), kBolt);
    rail.AddBox({1.0f, 0.16f, 0.08f}, MeshBuilder::TRS({0, -0.16f, back}), kBolt);
    auto railMesh = rail.Build("MoverRail");
    const std::string name = "mover_" + std::to_string(d);
    using T = ObjectController::ObjectType;
    // Any d other than 2 or 3 is tagged Mover_4; Register passes only 2 to 4.
    const T type = d == 2 ? T::Mover_2 : d == 3 ? T::Mover_3 : T::Mover_4;
    auto block = look.block, trim = look.trim;
    library.Add(kx::Template(name, [=](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(name, parent);
        auto* mover = root->AddComponent<Mover>();
        mover->objType = type;
        mover->objTR = &root->transform();
        kx::GameObject* railPart = CourseLook::Part("Rail", &root->transform(), railMesh, trim);
        kx::GameObject* moving = CourseLook::Part("Beam", &root->transform(), beamMesh, block);
        // Parented to the beam so that it travels along, while the rail stays with the root.
        CourseLook::Part("Arm", &moving->transform(), armMesh, trim);
        // The body sits on the moving child because Mover shifts `tr`, not the root.
        auto* rb = moving->AddComponent<kx::Rigidbody>();
        rb->SetKinematic(true);
        moving->AddComponent<kx::BoxCollider>(Vector3(length, t, 1.0f));
        mover->tr = &moving->transform();
        mover->rail = &railPart->transform();
        mover->railExtra = 0.55f;  // the carriage's width
        // A first fit from the default range, 2 * 2 + 0.55 = 4.55; Mover::Setup fits it again for
        // the real one.
        railPart->transform().SetLocalScale({2.0f * mover->range + mover->railExtra, 1, 1});
        CourseLook::SetLayerRecursively(*root, Layers::Blocks);
        return root;
    }));
}

}  // namespace

void ObstacleTemplates::Register(kx::TemplateLibrary& library, const CourseLook& look) {
    auto balkMesh = BalkMesh();
    auto block = look.block, trim = look.trim;
    library.Add(kx::Template("balk", [balkMesh, block](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("balk", parent);
        auto* balk = root->AddComponent<Balk>();
        balk->objType = ObjectController::ObjectType::Balk;
        balk->objTR = &root->transform();
        CourseLook::Part("Ledge", &root->transform(), balkMesh, block);
        // Only 1 deep, although the drawn ledge is 8 deep.
        root->AddComponent<kx::BoxCollider>(Vector3(kBalkWidth, kBeamThickness, 1.0f));
        // The ledge uses Layers::Block, while the beams, rotators and paddle use Layers::Blocks.
        CourseLook::SetLayerRecursively(*root, Layers::Block);
        return root;
    }));

    for (int d = 2; d <= 4; ++d) AddMover(library, look, d);
    // The upper bound is tied to the five-entry type tables in AddRotator; a larger size needs new
    // entries there first.
    for (int d = 2; d <= 6; ++d) {
        AddRotator(library, look, d, false);
        AddRotator(library, look, d, true);
    }

    // Flipper: root at world z 3 keeping its (0, 180, 0) turn, so local +z points at the camera.
    const float fz = 3.0f;
    const float front = LocalZ(0.0f, fz, true);  // +3
    MeshBuilder paddle;
    {
        const float w = kFlipperWidth, t = kFlipperThickness;
        // The paddle's middle is at local 2.5; with a depth of 0.8 it spans 2.1 to 2.9, inside the
        // hub's 1.95 to 3.05.
        const float z = front - kFrontDepth / 2;
        paddle.AddBox({w - t, t, kFrontDepth * 0.8f}, MeshBuilder::TRS({0, 0, z}), kFace);
        for (const float x : {-(w / 2 - t / 2), w / 2 - t / 2})
            paddle.AddCylinder(t / 2, kFrontDepth * 0.8f, 16, AlongZ({x, 0, z}), kFace);
        paddle.AddCylinder(0.30f, kFrontDepth + 0.1f, 24, AlongZ({0, 0, z}), kTrim);
        paddle.AddCylinder(0.13f, 0.06f, 16, AlongZ({0, 0, front + 0.1f}), kBolt);
    }
    auto paddleMesh = paddle.Build("FlipperPaddle");
    MeshBuilder axle;
    {
        const float from = front - kFrontDepth, to = LocalZ(kWallZ, fz, true);  // +2 .. -2.95
        // The length is from - to because z falls towards the wall here: 2 + 2.95 = 4.95, centred
        // at -0.475.
        axle.AddCylinder(0.10f, from - to, 14, AlongZ({0, 0, (from + to) / 2}), kTrim);
    }
    auto axleMesh = axle.Build("FlipperAxle");
    // The key is spelled with one p, and lookups must spell it the same way.
    library.Add(kx::Template("fliper", [paddleMesh, axleMesh, block, trim](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("fliper", parent);
        auto* flipper = root->AddComponent<Flipper>();
        flipper->objType = ObjectController::ObjectType::Flipper;
        flipper->objTR = &root->transform();
        // The axle belongs to the root, so it stays still while the paddle swings.
        CourseLook::Part("Axle", &root->transform(), axleMesh, trim);
        kx::GameObject* p = CourseLook::Part("Paddle", &root->transform(), paddleMesh, block);
        auto* rb = p->AddComponent<kx::Rigidbody>();
        // This body is not made kinematic, so a hit can swing it; mass and angular drag set how
        // readily it turns and how soon it slows.
        rb->SetMass(kFlipperMass);
        rb->SetAngularDrag(kFlipperAngularDrag);
        rb->SetConstraints(kx::Rigidbody::FreezePosition);  // held on its centre: a hinge about z
        p->AddComponent<kx::BoxCollider>(Vector3(kFlipperWidth, kFlipperThickness, 1.0f));
        flipper->rb = rb;
        CourseLook::SetLayerRecursively(*root, Layers::Blocks);
        return root;
    }));
}
