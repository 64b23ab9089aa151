#pragma once
// The room colour schemes (assets/config/rooms.json): eight sets of colours written into the shared
// course materials, the global fog and the main camera's background. Every course object draws with
// these materials, so applying a scheme recolours the whole course at once.
//   schemes 0..4  regular, one per run (ColorPreset1..5)
//   scheme 5      tutorial            scheme 6  level finish      scheme 7  out of bullets
// The special schemes leave prevSetupIndex alone, so ColorReturnPreset goes back to the run's scheme.
// Colours are RGBA 0..1. The file also carries the fog distances of the course scene and the fixed
// colours of the things no scheme touches (gun, pick-ups, pads, exit), which every scheme must leave
// readable (ReadabilityFaults).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace kx {
class JsonValue;
class Material;
}  // namespace kx

class Rooms {
public:
    static constexpr int kSchemeCount = 8;
    static constexpr int kRegularSchemes = 5;
    static constexpr int kTutorScheme = 5;
    static constexpr int kFinishScheme = 6;
    static constexpr int kZeroPatronsScheme = 7;
    // Smallest colour difference (CIE76 delta E) between a fixed colour and a scheme's room colours.
    static constexpr float kMinContrast = 25.0f;
    // The fixed colours that must stay readable on every scheme: the gun (its default look; the gun
    // keeps its own material) and everything the gun collects or touches.
    static const std::vector<std::string_view>& ReadableColors();

    int sceneSetups = kRegularSchemes;         // regular schemes a run draws from
    int prevSetupIndex = 0;                    // the regular scheme applied last
    std::vector<kx::Color> mainColor;          // per scheme: _Color
    std::vector<kx::Color> toonColor;          // per scheme: _ToonColor
    std::vector<kx::Color> shadowColor;        // per scheme: _ShadowColor (materials with shadow)
    std::vector<kx::Color> fogColor;           // per scheme: _ColorFog (alpha: how much it replaces the global fog)
    std::vector<kx::Color> globalFogColor;     // per scheme: RenderSettings::fogColor
    std::vector<kx::Color> globalCameraColor;  // per scheme: the main camera's background
    std::vector<std::shared_ptr<kx::Material>> materialsWithShadow;     // take all four colours
    std::vector<std::shared_ptr<kx::Material>> materialsWithoutShadow;  // _ShadowColor always white

    std::vector<std::string> schemeNames;  // authors' labels, one per scheme
    float fogStartDistance = 14.0f;        // linear fog of the course scene, units from the camera
    float fogEndDistance = 40.0f;
    std::vector<std::pair<std::string, kx::Color>> fixedColors;  // name -> colour no scheme touches

    void ColorPreset1() { ApplyRegular(0); }
    void ColorPreset2() { ApplyRegular(1); }
    void ColorPreset3() { ApplyRegular(2); }
    void ColorPreset4() { ApplyRegular(3); }
    void ColorPreset5() { ApplyRegular(4); }
    void ColorTutorPreset() { ApplyColorPreset(kTutorScheme); }
    void ColorFinishPreset() { ApplyColorPreset(kFinishScheme); }
    void ColorZeroPatronsPreset() { ApplyColorPreset(kZeroPatronsScheme); }
    void ColorReturnPreset() { ApplyColorPreset(prevSetupIndex); }

    // Writes scheme i into both material lists, the global fog colour and the main camera's
    // background (when there is a main camera). An index without colours logs an error and
    // changes nothing.
    void ApplyColorPreset(int i);

    // A material of either list by name; null when neither lists it.
    std::shared_ptr<kx::Material> FindMaterial(std::string_view name) const;
    std::optional<kx::Color> FixedColor(std::string_view name) const;
    // Linear global fog from fogStartDistance to fogEndDistance (the colour comes with the schemes).
    void SetUpFog() const;

    // One line per scheme and readable fixed colour (ReadableColors) that stands too close to the scheme's room colour,
    // camera background or fog colour.
    std::vector<std::string> ReadabilityFaults() const;
    // CIE76 difference of two sRGB colours (alpha ignored): 0 the same, about 2 just noticeable.
    static float DeltaE(kx::Color a, kx::Color b);

    // What is wrong with the shape of a rooms record (missing or mistyped values, scheme count,
    // unknown keys, material names listed twice); empty when it can be loaded.
    static std::vector<std::string> Problems(const kx::JsonValue& root);
    // Builds the record and its materials (toon materials named as listed, holding scheme 0).
    // Throws ContentError naming `resource` when Problems finds anything.
    static Rooms FromJson(const kx::JsonValue& root, const std::string& resource);
    // assets/config/rooms.json.
    static Rooms Load(const std::filesystem::path& assetsDir);
    static std::filesystem::path File(const std::filesystem::path& assetsDir);

    // "#rrggbb", "#rrggbbaa" or an array of 3 or 4 numbers 0..1; nullopt for anything else.
    static std::optional<kx::Color> ParseColor(const kx::JsonValue& value);

private:
    void ApplyRegular(int i) {
        prevSetupIndex = i;
        ApplyColorPreset(i);
    }
    bool HasScheme(int i) const;
    void WriteMaterials(int i) const;
};
