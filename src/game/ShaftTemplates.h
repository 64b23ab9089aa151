#pragma once
// Templates that line the shaft: wall pieces and front decorations. No colliders.
//   Wall pieces ("wall_plain", "wall_ribbed", "wall_pipes", "wall_panels") are 3 units high at
//   scale 1, from local y 0 to 3; the streamer scales them by Sections::wallScale (mirrored left to
//   right half the time) and turns them (0, 180, 0), so local +z points at the camera. The back
//   panel's face is the piece's origin plane; side walls stand at local x +-kSideX (just outside
//   the visible course plane at scale 2.5) and reach kSideDepth toward the camera.
//   Front decorations ("front_cable", "front_pipe", "front_girder", "front_lamp") stand between
//   the camera and the course (the streamer puts them at z -5 with a small random turn), in world
//   units, kept mostly to the sides and thin so they do not hide the play.
namespace kx {
class TemplateLibrary;
}
class CourseLook;

class ShaftTemplates {
public:
    static constexpr float kPieceHeight = 3.0f;  // at scale 1
    static constexpr float kSideX = 2.2f;        // inner face of the side walls, local units (5.5 at scale 2.5)
    static constexpr float kSideDepth = 2.8f;    // how far the side walls reach toward the camera
    static constexpr float kPanelHalfWidth = 2.45f;

    static void Register(kx::TemplateLibrary& library, const CourseLook& look);
};
