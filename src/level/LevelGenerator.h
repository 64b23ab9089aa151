#pragma once
// The run screen's owner of the level's fixed markers: the exit marker above the last floor and
// the three stars. It holds the Maps record, from which the course streamer fills its pools, and
// the template library that turns the record's names into objects. Positions are world units.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "level/Maps.h"

namespace kx {
class Camera;
class GameObject;
class SpriteRenderer;
class TemplateLibrary;
class Transform;
}  // namespace kx

class LevelGenerator : public kx::Component {
public:
    // Where a star waits, out of view, until its floor is placed.
    static constexpr kx::Vector3 kStarParking{50.0f, 0.0f, 0.0f};

    Maps maps;                                        // set by content
    const kx::TemplateLibrary* templates = nullptr;   // resolves the names of `maps`; not owned
    std::vector<kx::GameObject*> levelObjects;        // the stars, in creation order
    kx::SpriteRenderer* levelFinish = nullptr;        // the exit marker's sprite, once created
    kx::Color finishColor{0.55f, 1.0f, 0.62f, 1.0f};  // the marker's tint once the level is done
    std::array<kx::Transform*, 3> starsTR{};          // the three stars
    float GameScale = 1.0f;                           // scales the exit's height

    // Makes the exit marker (template maps.exit, a sprite object) under this object at
    // (0, GameScale * y, 0), scaled so that it spans the main camera's view at z = 0 (see
    // ExitScale). Replaces a marker made before. Without a template or a sprite it logs an error.
    void CreateExit(float y);
    // Moves the marker to (0, GameScale * y, 0).
    void CorrectExit(float y);
    // Makes three stars (template maps.star) under this object, parked at kStarParking.
    void CreateStars();
    // Moves star i (0, 1 or 2) to (x, y, 0); any other i logs an error.
    void CorrectStar(float x, float y, int i);

    // The view's width at z = 0, 2 d tan(fov / 2) aspect with d = -(camera z), over the sprite's
    // height `spriteHeight` (its own units): the marker's x and y scale. 0 when it cannot be had.
    static float ExitScale(const kx::Camera& camera, float spriteHeight);

private:
    int starsMade_ = 0;
};
