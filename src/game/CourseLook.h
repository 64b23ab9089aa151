#pragma once
// The materials and colours the course templates draw with. The scheme materials come from the
// Rooms lists (a scheme recolours them all); the pick-ups, pads, lamp and exit keep fixed colours
// from Rooms::fixedColors so that they read the same on every scheme. Parts tint a material with
// vertex colours: base colour = _Color x vertex colour.
// A name Rooms lacks is noted in `missing`, logged once, and drawn magenta so it is seen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class Rooms;
namespace kx {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace kx

class CourseLook {
public:
    // Scheme materials, by their names in the Rooms lists.
    static constexpr std::string_view kWall = "course_wall";    // back and side walls
    static constexpr std::string_view kBlock = "course_block";  // beams, bars, paddles
    static constexpr std::string_view kTrim = "course_trim";    // axles, rails, hubs, brackets
    static constexpr std::string_view kFront = "course_front";  // decorations in front of the course
    // Fixed colours, by their names in Rooms::fixedColors ("gun" is checked only: the gun has its own).
    static constexpr std::string_view kCoin = "coin";
    static constexpr std::string_view kStar = "star";
    static constexpr std::string_view kBullet = "bullet";
    static constexpr std::string_view kBrass = "brass";
    static constexpr std::string_view kJumper = "jumper";
    static constexpr std::string_view kExit = "exit";
    static constexpr std::string_view kLamp = "lamp";

    static const std::vector<std::string_view>& RequiredMaterials();
    static const std::vector<std::string_view>& RequiredColors();

    explicit CourseLook(const Rooms& rooms);

    std::shared_ptr<kx::Material> wall, block, trim, front;
    std::shared_ptr<kx::Material> coin, star, bullet, jumper, lamp;  // fixed: white _Color, tinted by vertex colour
    kx::Color coinColor{1}, starColor{1}, bulletColor{1}, brassColor{1}, jumperColor{1}, exitColor{1}, lampColor{1};
    std::vector<std::string> missing;

    // A child object drawing `mesh` with `material`, at a local position and Euler angles.
    static kx::GameObject* Part(const char* name, kx::Transform* parent, std::shared_ptr<kx::Mesh> mesh,
                                std::shared_ptr<kx::Material> material, kx::Vector3 position = kx::Vector3(0.0f),
                                kx::Vector3 euler = kx::Vector3(0.0f));
    // The layer of `root` and every object under it (the gun sorts what it touches by layer).
    static void SetLayerRecursively(kx::GameObject& root, int layer);

private:
    std::shared_ptr<kx::Material> Scheme(std::string_view name, const Rooms& rooms);
    kx::Color Fixed(std::string_view name, const Rooms& rooms);
};
