#pragma once
// "section-preview": one section map placed in the shaft the way the course streamer places it
// (pooled copies turned (0, 180, 0), world position = local position + the floor's base, coins
// turned, pads armed, movers set up, rotators given their speed, bullet pick-ups at z 0, the star
// through the level generator), between wall pieces, in a room scheme, seen from the course camera.
// Everything it uses is owned by the caller and must outlive the scene.
#include <string_view>

struct Maps;
class Rooms;
class Section;
struct Sections;
namespace kx {
class TemplateLibrary;
}

namespace kestrix {

inline constexpr std::string_view kSectionPreviewSceneName = "section-preview";
inline constexpr int kSectionPreviewSceneIndex = 110;

struct SectionPreviewSetup {
    const Section* section = nullptr;
    const Sections* course = nullptr;  // camera distance, wall pieces, wall scale and z
    const Maps* maps = nullptr;        // the template of each kind
    Rooms* rooms = nullptr;
    const kx::TemplateLibrary* templates = nullptr;
    int scheme = 0;       // 0..7 (Rooms)
    bool fronts = false;  // put up a front decoration with every wall piece
    bool exit = false;    // show the exit marker 2 above the section, as after the last floor
};

void RegisterSectionPreviewScene(const SectionPreviewSetup& setup);

}  // namespace kestrix
