/*
 * Builds the meshes of the shaft's walls and front decorations and registers one template for
 * each. Register runs every mesh maker once; the template functions keep the finished meshes and
 * copies of the look's members, so a later build only creates a root object and attaches parts to
 * it. Wall makers start from the common shell and return a pair: the wall mesh and an optional
 * trim mesh, which is drawn with its own material. Colours are given shape by shape, so a single
 * mesh can carry several of them.
 */
#include "game/ShaftTemplates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "game/CourseLook.h"

namespace {

using kx::Color;
using kx::MeshBuilder;
using kx::Vector3;

Color Grey(float v) { return {v, v, v, 1}; }
const Color kPanel = Grey(0.97f);
const Color kSide{0.90f, 0.89f, 0.93f, 1};
const Color kBand{0.80f, 0.79f, 0.86f, 1};
const Color kRelief = Grey(0.91f);
const Color kPipe{0.62f, 0.62f, 0.72f, 1};
const Color kDark{0.46f, 0.46f, 0.56f, 1};

constexpr float kH = ShaftTemplates::kPieceHeight;
constexpr float kX = ShaftTemplates::kSideX;
constexpr float kD = ShaftTemplates::kSideDepth;

// Cylinders are built along y, so a quarter turn about x lays one along z, and AlongX does the
// same about z.
kx::Matrix4 AlongZ(Vector3 p) { return MeshBuilder::TRS(p, {90, 0, 0}); }
kx::Matrix4 AlongX(Vector3 p) { return MeshBuilder::TRS(p, {0, 0, 90}); }

// Back panel, side walls and the floor bands every variant shares.
void AddShell(MeshBuilder& b) {
    // The half width of 2.45 exceeds the outer face of the side walls (2.2 + 0.2 = 2.4), so the
    // panel closes the corners behind them.
    const float w = ShaftTemplates::kPanelHalfWidth;
    // A depth of 0.2 centred at z -0.1 puts the front face exactly at z 0, the plane from which
    // the reliefs are measured.
    b.AddBox({2 * w, kH, 0.2f}, MeshBuilder::TRS({0, kH / 2, -0.1f}), kPanel);
    for (const float s : {-1.0f, 1.0f}) {
        // Centring at kX + 0.1 keeps the inner face at kX; the thickness grows outwards.
        b.AddBox({0.2f, kH, kD}, MeshBuilder::TRS({s * (kX + 0.1f), kH / 2, kD / 2}), kSide);
        // The floor band runs on round the side walls.
        b.AddBox({0.03f, 0.07f, kD}, MeshBuilder::TRS({s * (kX - 0.015f), 0.035f, kD / 2}), kBand);
    }
    b.AddBox({2 * kX, 0.07f, 0.05f}, MeshBuilder::TRS({0, 0.035f, 0.025f}), kBand);
}

// The null second mesh tells Register to leave out the "Detail" part.
std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> PlainWall() {
    MeshBuilder wall, trim;
    AddShell(wall);
    wall.AddBox({2 * kX, 0.035f, 0.02f}, MeshBuilder::TRS({0, 1.1f, 0.01f}), kRelief);
    for (const float s : {-1.0f, 1.0f})
        wall.AddBox({0.02f, 0.035f, kD}, MeshBuilder::TRS({s * (kX - 0.01f), 1.1f, kD / 2}), kRelief);
    return {wall.Build("WallPlain"), nullptr};
}

std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> RibbedWall() {
    MeshBuilder wall, trim;
    AddShell(wall);
    // Ribs run from x -1.9 in steps of 0.42 to 1.88, ten in all; the next, at 2.30, would stand
    // inside the side wall.
    for (float x = -kX + 0.3f; x < kX - 0.2f; x += 0.42f) {
        // The height and centre make a rib span y 0.07 to 3.0, so it starts on top of the floor
        // band instead of crossing it.
        wall.AddBox({0.07f, kH - 0.07f, 0.035f}, MeshBuilder::TRS({x, kH / 2 + 0.035f, 0.0175f}), kRelief);
    }
    for (const float s : {-1.0f, 1.0f}) {
        // Strips lie at 0.5, 1.0, 1.5, 2.0 and 2.5. The strict test leaves out y 3, where the next
        // piece's floor band would meet it.
        for (float y = 0.5f; y < kH; y += 0.5f) {
            wall.AddBox({0.03f, 0.06f, kD}, MeshBuilder::TRS({s * (kX - 0.015f), y, kD / 2}), kRelief);
        }
    }
    return {wall.Build("WallRibbed"), nullptr};
}

std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> PipesWall() {
    MeshBuilder wall, trim;
    AddShell(wall);
    // With radius 0.055 the pipes' backs are at z 0.035, clear of the panel; the brackets, from z
    // 0 to 0.1, bridge the gap.
    const float z = 0.09f;
    for (const float x : {-1.52f, -1.34f}) {
        trim.AddCylinder(0.055f, kH, 14, MeshBuilder::TRS({x, kH / 2, z}), kPipe);
        for (const float y : {0.6f, 2.4f}) trim.AddBox({0.12f, 0.06f, 0.1f}, MeshBuilder::TRS({x, y, 0.05f}), kDark);
    }
    // A branch: off the second pipe, along, and up out of the piece.
    trim.AddCylinder(0.045f, 1.1f, 12, AlongX({-0.79f, 2.05f, z}), kPipe);
    // The branch ends at x -0.79 + 0.55 = -0.24. This ball, wider than the pipe, covers the open
    // corner where it turns up.
    trim.AddSphere(0.07f, 6, 12, MeshBuilder::TRS({-0.24f, 2.05f, z}), kPipe);
    // Length 0.95 centred at 2.525 runs from the corner to y 3.0, the top edge of the piece.
    trim.AddCylinder(0.045f, kH - 2.05f, 12, MeshBuilder::TRS({-0.24f, 2.05f + (kH - 2.05f) / 2, z}), kPipe);
    trim.AddCylinder(0.13f, 0.025f, 20, AlongZ({-0.78f, 2.05f, z + 0.07f}), kDark);
    trim.AddBox({0.26f, 0.025f, 0.02f}, MeshBuilder::TRS({-0.78f, 2.05f, z + 0.085f}), kPipe);
    // A gauge on the other side.
    trim.AddCylinder(0.12f, 0.04f, 20, AlongZ({1.25f, 0.95f, 0.02f}), kDark);
    // The light face ends at z 0.055 and the dark disc at 0.04, so the face stands proud with a
    // dark rim around it. The needle starts at 0.055, right on the face.
    trim.AddCylinder(0.095f, 0.05f, 20, AlongZ({1.25f, 0.95f, 0.03f}), Grey(0.98f));
    trim.AddBox({0.015f, 0.08f, 0.01f}, MeshBuilder::TRS({1.26f, 0.98f, 0.06f}, {0, 0, -35}), kDark);
    return {wall.Build("WallPipes"), trim.Build("WallPipesTrim")};
}

std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> PanelsWall() {
    MeshBuilder wall, trim;
    AddShell(wall);
    // These sizes go with the centres below: panels cover |x| 0.05 to 1.67 and y 0.13 to 1.43 and
    // 1.55 to 2.85, leaving narrow gaps between them. Changing one means checking the other.
    const float pw = 1.62f, ph = 1.30f;
    for (const float x : {-0.86f, 0.86f}) {
        for (const float y : {0.78f, 2.20f}) {
            wall.AddBox({pw, ph, 0.03f}, MeshBuilder::TRS({x, y, 0.015f}), kRelief);
            for (const float dx : {-pw / 2 + 0.1f, pw / 2 - 0.1f}) {
                for (const float dy : {-ph / 2 + 0.1f, ph / 2 - 0.1f}) {
                    // Each stud spans z 0.025 to 0.055 and so sinks slightly into the panel, whose
                    // face is at 0.03; no gap shows behind it.
                    trim.AddBox({0.05f, 0.05f, 0.03f}, MeshBuilder::TRS({x + dx, y + dy, 0.04f}), kPipe);
                }
            }
        }
    }
    // A vent in one side wall.
    for (float y = 1.1f; y < 1.9f; y += 0.12f) {
        // Seven slats, y 1.1 to 1.82, on the left wall only.
        trim.AddBox({0.03f, 0.05f, 0.9f}, MeshBuilder::TRS({-kX + 0.015f, y, 1.5f}), kDark);
    }
    return {wall.Build("WallPanels"), trim.Build("WallPanelsTrim")};
}

// A sagging line of thin boxes from x0 to x1 at height y (world units).
void AddSag(MeshBuilder& b, float x0, float x1, float y, float sag, float thickness, Color c) {
    constexpr int n = 14;
    const auto at = [&](int i) {
        const float t = static_cast<float>(i) / n;
        const float x = x0 + (x1 - x0) * t;
        // u goes from -1 to 1, so 1 - u * u is 0 at both ends and 1 in the middle: the line starts
        // and ends at y and dips to y - sag. With y 3.2 and sag 1.3 the lowest point is 1.9.
        const float u = 2 * t - 1;
        return kx::Vector2(x, y - sag * (1 - u * u));
    };
    for (int i = 0; i < n; ++i) {
        const kx::Vector2 a = at(i), p = at(i + 1);
        const kx::Vector2 d = p - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        const float angle = std::atan2(d.y, d.x) * 57.29578f;
        // Each box is longer than its segment by one thickness, half at each end, so that
        // neighbours at different angles overlap and leave no notch.
        b.AddBox({len + thickness, thickness, thickness},
                 MeshBuilder::TRS({(a.x + p.x) / 2, (a.y + p.y) / 2, 0}, {0, 0, angle}), c);
    }
}

std::shared_ptr<kx::Mesh> CableFront() {
    MeshBuilder b;
    AddSag(b, -5.0f, 5.0f, 3.2f, 1.3f, 0.06f, kDark);
    // At x 2.4 this cable hangs at about 2.16, within the tag string's 1.875 to 2.225. A new
    // height or sag means moving the string and the tag too.
    AddSag(b, -5.0f, 5.0f, 2.7f, 0.7f, 0.045f, Grey(0.56f));
    // A tag hanging off the lower cable.
    b.AddBox({0.02f, 0.35f, 0.02f}, MeshBuilder::TRS({2.4f, 2.05f, 0}), kDark);
    b.AddBox({0.34f, 0.22f, 0.04f}, MeshBuilder::TRS({2.4f, 1.8f, 0}, {0, 0, 6}), kBand);
    return b.Build("FrontCable");
}

std::shared_ptr<kx::Mesh> PipeFront() {
    // In from the left edge, a valve, then down out of the view: it keeps to the side.
    MeshBuilder b;
    const float bend = -2.1f, from = -6.0f;
    // The length is bend - from = 3.9 centred at x -4.05, so the pipe ends exactly at the bend,
    // where the ball hides the joint with the falling pipe.
    b.AddCylinder(0.11f, bend - from, 16, AlongX({(from + bend) / 2, 0, 0}), kPipe);
    b.AddCylinder(0.16f, 0.08f, 16, AlongX({-3.4f, 0, 0}), kDark);
    b.AddSphere(0.13f, 8, 16, MeshBuilder::TRS({bend, 0, 0}), kPipe);
    b.AddCylinder(0.11f, 6.0f, 16, MeshBuilder::TRS({bend, -3.0f, 0}), kPipe);
    b.AddCylinder(0.16f, 0.08f, 16, MeshBuilder::TRS({bend, -1.6f, 0}), kDark);
    // The stem spans y 0.07 to 0.37: its foot is inside the pipe of radius 0.11 and its top inside
    // the wheel.
    b.AddCylinder(0.05f, 0.3f, 10, MeshBuilder::TRS({-2.8f, 0.22f, 0}), kDark);
    b.AddCylinder(0.2f, 0.04f, 18, MeshBuilder::TRS({-2.8f, 0.38f, 0}), kBand);
    return b.Build("FrontPipe");
}

std::shared_ptr<kx::Mesh> GirderFront() {
    MeshBuilder b;
    const float x0 = 2.75f, x1 = 3.45f, top = 4.5f, bottom = -4.5f;
    for (const float x : {x0, x1}) b.AddBox({0.12f, top - bottom, 0.12f}, MeshBuilder::TRS({x, 0, 0}), kDark);
    const float step = 0.7f;
    bool up = true;
    // Twelve bays of 0.7 fit, from y -4.5 to 3.9; a thirteenth would pass the top at 4.5, so the
    // last 0.6 has rails only. The small tolerance keeps rounding from dropping a bay that would
    // end exactly at the top.
    for (float y = bottom; y + step <= top + 1e-3f; y += step, up = !up) {
        const float dx = x1 - x0, len = std::sqrt(dx * dx + step * step);
        // Flipping the sign in each bay makes the braces zigzag. Here dx and step are both 0.7,
        // giving plus or minus 45 degrees and a length of 0.99.
        const float angle = std::atan2(up ? step : -step, dx) * 57.29578f;
        b.AddBox({len, 0.07f, 0.07f}, MeshBuilder::TRS({(x0 + x1) / 2, y + step / 2, 0}, {0, 0, angle}), kPipe);
        b.AddBox({dx, 0.06f, 0.09f}, MeshBuilder::TRS({(x0 + x1) / 2, y, 0}), kDark);
    }
    return b.Build("FrontGirder");
}

// The bulbs are a separate mesh because Register draws them with the lamp material.
std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> LampFront() {
    MeshBuilder b, bulb;
    const std::pair<float, float> lamps[] = {{-2.25f, 1.4f}, {2.35f, 2.6f}};  // x, lowest point
    // y is where the cord ends. The bulb's centre is level with the bottom of the rim, so its
    // lower half shows, down to y - 0.40: 1.0 for the first lamp.
    for (const auto& [x, y] : lamps) {
        const float top = 7.0f;
        b.AddBox({0.03f, top - y, 0.03f}, MeshBuilder::TRS({x, (top + y) / 2, 0}), kDark);
        b.AddCylinder(0.09f, 0.12f, 12, MeshBuilder::TRS({x, y + 0.02f, 0}), kDark);
        b.AddCylinder(0.30f, 0.20f, 20, MeshBuilder::TRS({x, y - 0.14f, 0}), kBand);
        b.AddCylinder(0.34f, 0.04f, 20, MeshBuilder::TRS({x, y - 0.25f, 0}), kDark);
        bulb.AddSphere(0.13f, 8, 14, MeshBuilder::TRS({x, y - 0.27f, 0}), Color(1));
    }
    return {b.Build("FrontLamp"), bulb.Build("FrontLampBulb")};
}

}  // namespace

void ShaftTemplates::Register(kx::TemplateLibrary& library, const CourseLook& look) {
    using Maker = std::pair<std::shared_ptr<kx::Mesh>, std::shared_ptr<kx::Mesh>> (*)();
    const std::pair<const char*, Maker> walls[] = {{"wall_plain", &PlainWall},
                                                   {"wall_ribbed", &RibbedWall},
                                                   {"wall_pipes", &PipesWall},
                                                   {"wall_panels", &PanelsWall}};
    for (const auto& [name, make] : walls) {
        const auto meshes = make();
        std::shared_ptr<kx::Mesh> shell = meshes.first, detail = meshes.second;
        // The function given to the library outlives this loop, so it holds its own copy of the
        // name.
        const std::string n = name;
        auto wall = look.wall, trim = look.trim;
        library.Add(kx::Template(n, [n, shell, detail, wall, trim](kx::Transform* parent) {
            kx::GameObject* root = kx::GameObject::Create(n, parent);
            CourseLook::Part("Shell", &root->transform(), shell, wall);
            if (detail) CourseLook::Part("Detail", &root->transform(), detail, trim);
            return root;
        }));
    }

    auto front = look.front, lamp = look.lamp;
    // The three meshes are made here, once, and each is drawn as one part with the front material.
    const std::pair<const char*, std::shared_ptr<kx::Mesh>> fronts[] = {
        {"front_cable", CableFront()}, {"front_pipe", PipeFront()}, {"front_girder", GirderFront()}};
    for (const auto& [name, mesh] : fronts) {
        const std::string n = name;
        auto m = mesh;
        library.Add(kx::Template(n, [n, m, front](kx::Transform* parent) {
            kx::GameObject* root = kx::GameObject::Create(n, parent);
            CourseLook::Part("Shape", &root->transform(), m, front);
            return root;
        }));
    }
    // The lamp stays out of the table above because it needs two parts with different materials.
    const auto lampMeshes = LampFront();
    std::shared_ptr<kx::Mesh> lampMesh = lampMeshes.first, bulbMesh = lampMeshes.second;
    library.Add(kx::Template("front_lamp", [lampMesh, bulbMesh, front, lamp](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("front_lamp", parent);
        CourseLook::Part("Shape", &root->transform(), lampMesh, front);
        CourseLook::Part("Bulb", &root->transform(), bulbMesh, lamp);
        return root;
    }));
}
