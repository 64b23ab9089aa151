#pragma once
// One template per gun record, "gun_<name>", and GunSettings::gun pointing at it. The template
// builds the playable gun: a root named after the gun on layer 0 with a kinematic Rigidbody
// (gravity on, the model's mass and damping, continuous collision), its solid boxes and one
// trigger box a little larger than the shape (the trigger is what meets pick-ups), a child with
// the mesh and the record's gunMat, the children "gunPoint_1" and "gunPoint_2", a muzzle flash
// (not looping, not played on enable) and the Gun component with those wired and centerOfMass set.
// The record's tuning (bullets, force, speed, taptic, shot props, material) is copied in by the
// run controller when it creates the gun.
//
// Geometry (see GunModels): gunPoint_1 lies behind gunPoint_2 on the bore line, so at Euler
// z = -90 (muzzle down) gunPoint_1 - gunPoint_2 points straight up, and the bore above the centre
// of mass turns the gun at the model's spin per shot.
// Register makes the art first when the records have none (GunArt::Make).
#include <string>

namespace kx {
class TemplateLibrary;
}
struct Guns;
struct GunSettings;

class GunTemplates {
public:
    static std::string Name(const GunSettings& gun);
    static void Register(kx::TemplateLibrary& library, Guns& guns);
};
