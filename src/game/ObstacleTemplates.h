#pragma once
// Templates of the solid obstacles. The course plane (where the gun flies and physics runs) is
// z = 0; these objects are placed deeper (balks, movers and rotators at z 4, flippers at z 3), so
// each is built to reach from the back wall (z 6) to the plane: what the player sees at z = 0 is
// what the gun hits. Sizes in world units:
//   balk          fixed ledge 3 wide, 0.5 thick, static collider on layer Block
//   mover_2/3/4   beam 3 / 2.5 / 2 long sliding +-2 / 3 / 4 on a rail, kinematic, layer Blocks
//   rotator_d     bar 2d - 1 long (d = 2..6) on an axle, kinematic, layer Blocks
//   rotator2_d    a cross of two such bars
//   fliper        paddle 2.5 wide, dynamic, held on its centre (it swings when hit), layer Blocks
// Orientation traps (the course streamer's): pooled copies are made turned (0, 180, 0); movers
// and jumpers then take the map's angle, and rotators set their world angles every frame, so their
// local +z points away from the camera; balks and flippers keep the turn, so theirs points at it.
namespace kx {
class TemplateLibrary;
}
class CourseLook;

class ObstacleTemplates {
public:
    static constexpr float kBalkWidth = 3.0f;
    static constexpr float kBeamThickness = 0.5f;
    static constexpr float kBarThickness = 0.4f;
    static constexpr float kFlipperWidth = 2.5f;
    static constexpr float kFlipperThickness = 0.3f;
    static constexpr float kFlipperMass = 0.4f;         // kilograms
    static constexpr float kFlipperAngularDrag = 1.2f;  // per second

    // Beam length of mover_<d>, d = 2..4.
    static float MoverLength(int d) { return d <= 2 ? 3.0f : d == 3 ? 2.5f : 2.0f; }
    // Bar length of rotator_<d> and rotator2_<d>.
    static float BarLength(int d) { return 2.0f * static_cast<float>(d) - 1.0f; }

    // Adds "balk", "mover_2".."mover_4", "rotator_2".."rotator_6", "rotator2_2".."rotator2_6", "fliper".
    static void Register(kx::TemplateLibrary& library, const CourseLook& look);
};
