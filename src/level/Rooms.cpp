/*
 * Turns the room record into colour schemes, toon materials and fixed object colours, and applies
 * a chosen scheme to the scene. Load parses the file and FromJson refuses it if Problems finds
 * anything, so the building code can read without checks. A scheme is one index into six parallel
 * colour arrays; applying it recolours the shared materials in place and sets the global fog and
 * camera colours. ReadabilityFaults separately measures whether the fixed colours stand out
 * against each scheme.
 */
#include "level/Rooms.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/HexColor.h"
#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProperty.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"

namespace {

// The order matters: FromJson pairs these keys by position with its list of target arrays, so both
// must change together.
constexpr const char* kColorKeys[] = {"mainColor", "toonColor",      "shadowColor",
                                      "fogColor",  "globalFogColor", "globalCameraColor"};
// Indexed by scheme number and used only in messages.
constexpr const char* kSchemeRoles[Rooms::kSchemeCount] = {"regular 1", "regular 2", "regular 3",    "regular 4",
                                                           "regular 5", "tutorial",  "level finish", "out of bullets"};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// sRGB (0..1) to CIE L*a*b* under D65.
kx::Vector3 ToLab(kx::Color c) {
    // Undoes the sRGB curve, since the matrix below needs linear light: 0.5 becomes about 0.21.
    // The clamp keeps the power function away from negative input.
    const auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the white point makes white come out near (1, 1, 1), which gives L near 100 with
    // a and b near 0. y needs no divisor because its weights already sum to 1.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The straight line near zero replaces the cube root where that is too steep. Black gives 16 /
    // 116 for all three, so L, a and b are all 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

// Accepts hex text or an array of numbers, and returns nothing for every other form. The leading #
// is required and is cut off before the hex parser sees the text.
std::optional<kx::Color> Rooms::ParseColor(const kx::JsonValue& value) {
    if (value.IsString()) {
        const std::string_view s = value.AsString();
        if (s.empty() || s[0] != '#') return std::nullopt;
        return kx::ParseHexColor(s.substr(1));
    }
    if (value.IsArray() && (value.size() == 3 || value.size() == 4)) {
        // The fourth part starts at 1, so a colour given as three numbers is opaque.
        float parts[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].IsNumber()) return std::nullopt;
            const double v = value[i].AsDouble();
            // The test is negated so that NaN is refused along with values outside the range.
            if (!(v >= 0.0 && v <= 1.0)) return std::nullopt;
            parts[i] = static_cast<float>(v);
        }
        return kx::Color(parts[0], parts[1], parts[2], parts[3]);
    }
    return std::nullopt;
}

// Collects every problem instead of stopping at the first, except when the root is no object and
// there are no keys to look at. FromJson relies on these checks: whatever it dereferences or
// indexes without a test must be covered here.
std::vector<std::string> Rooms::Problems(const kx::JsonValue& root) {
    std::vector<std::string> out;
    if (!root.IsObject()) {
        out.push_back("the record is a " + std::string(root.KindName()) + ", not an object");
        return out;
    }
    static constexpr std::string_view kKeys[] = {
        "sceneSetups", "fog", "schemes", "materialsWithShadow", "materialsWithoutShadow", "fixedColors"};
    for (const std::string& key : root.Keys()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            out.push_back("the record has an unknown key " + Quoted(key) + " (misspelt?)");
        }
    }
    const kx::JsonValue setups = root["sceneSetups"];
    // The upper limit keeps a draw among the first sceneSetups schemes away from the tutorial,
    // level finish and out of bullets schemes that follow the regular ones.
    if (!setups.IsInteger() || setups.AsInt() < 1 || setups.AsInt() > kRegularSchemes) {
        out.push_back("sceneSetups must be a whole number from 1 to " + std::to_string(kRegularSchemes) +
                      " (the regular schemes a run draws from)");
    }
    const kx::JsonValue fog = root["fog"];
    // The distances are compared only once both are known to be numbers. Linear fog fades over end
    // minus start, so equal values, such as 10 and 10, are refused as well.
    if (!fog.IsObject() || !fog["start"].IsNumber() || !fog["end"].IsNumber()) {
        out.push_back("fog must be an object with the numbers start and end (units from the camera)");
    } else if (!(fog["start"].AsFloat() >= 0.0f) || !(fog["end"].AsFloat() > fog["start"].AsFloat())) {
        out.push_back("fog.end must lie beyond fog.start, and fog.start must not be negative");
    }
    const kx::JsonValue schemes = root["schemes"];
    if (!schemes.IsArray() || schemes.size() != kSchemeCount) {
        out.push_back("schemes must be an array of " + std::to_string(kSchemeCount) +
                      " schemes (5 regular, tutorial, level finish, out of bullets)" +
                      (schemes.IsArray() ? "; it has " + std::to_string(schemes.size()) : std::string()));
    }
    // Runs even when the count is wrong, so the schemes that are present get checked in the same
    // pass. The role is added only below kSchemeCount, because kSchemeRoles has no entry beyond
    // it.
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const kx::JsonValue s = schemes[i];
        const std::string where = "schemes[" + std::to_string(i) + "]" +
                                  (i < kSchemeCount ? " (" + std::string(kSchemeRoles[i]) + ")" : std::string());
        if (!s.IsObject()) {
            out.push_back(where + " is not an object");
            continue;
        }
        for (const std::string& key : s.Keys()) {
            if (key != "name" && std::find_if(std::begin(kColorKeys), std::end(kColorKeys),
                                              [&](const char* k) { return key == k; }) == std::end(kColorKeys)) {
                out.push_back(where + " has an unknown key " + Quoted(key) + " (misspelt?)");
            }
        }
        if (!s["name"].IsString() || s["name"].AsString().empty()) out.push_back(where + ".name is missing");
        // All six colours are required in each scheme; a gap would otherwise shift the later
        // schemes in that array.
        for (const char* key : kColorKeys) {
            if (!ParseColor(s[key])) {
                out.push_back(where + "." + key +
                              (s[key].exists()
                                   ? " is not a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1)"
                                   : " is missing"));
            }
        }
    }
    // One set serves both lists, so a name repeated within a list or across the two is reported.
    // FindMaterial goes by name and would only ever return the first of two equal ones.
    std::set<std::string> names;
    for (const char* list : {"materialsWithShadow", "materialsWithoutShadow"}) {
        const kx::JsonValue v = root[list];
        if (!v.IsArray()) {
            out.push_back(std::string(list) + " must be an array of material names");
            continue;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string_view name = v[i].AsString();
            if (!v[i].IsString() || name.empty()) {
                out.push_back(std::string(list) + "[" + std::to_string(i) + "] is not a material name");
            } else if (!names.insert(std::string(name)).second) {
                out.push_back(std::string(list) + " lists " + Quoted(name) + ", which is listed already");
            }
        }
    }
    if (names.empty()) out.push_back("no material is listed, so no scheme would colour anything");
    const kx::JsonValue fixed = root["fixedColors"];
    if (!fixed.IsObject()) {
        out.push_back("fixedColors must be an object of name -> colour");
    } else {
        // Any name is accepted here and only its colour is checked; a name from ReadableColors
        // that is absent is not reported.
        for (const std::string& key : fixed.Keys()) {
            if (!ParseColor(fixed[key])) out.push_back("fixedColors." + key + " is not a colour");
        }
    }
    return out;
}

// Joins all problems with semicolons into one ContentError, so an author sees the whole list at
// once. Nothing is built before the record has passed.
Rooms Rooms::FromJson(const kx::JsonValue& root, const std::string& resource) {
    const std::vector<std::string> problems = Problems(root);
    if (!problems.empty()) {
        std::string text;
        for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
        throw ContentError(resource, text);
    }
    Rooms r;
    r.sceneSetups = root["sceneSetups"].AsInt();
    r.fogStartDistance = root["fog"]["start"].AsFloat();
    r.fogEndDistance = root["fog"]["end"].AsFloat();
    // Same order as kColorKeys, so key k fills array k.
    std::vector<kx::Color>* arrays[] = {&r.mainColor, &r.toonColor,      &r.shadowColor,
                                        &r.fogColor,  &r.globalFogColor, &r.globalCameraColor};
    const kx::JsonValue schemes = root["schemes"];
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        r.schemeNames.emplace_back(schemes[i]["name"].AsString());
        // Each scheme adds one colour to each array, which keeps scheme i at index i in all six.
        // The dereference is valid because Problems has parsed the same values.
        for (std::size_t k = 0; k < std::size(kColorKeys); ++k)
            arrays[k]->push_back(*ParseColor(schemes[i][kColorKeys[k]]));
    }
    // Makes a new toon material per name and stores the name on it, which is what FindMaterial
    // searches for.
    const auto materials = [&](const char* list, std::vector<std::shared_ptr<kx::Material>>& into) {
        const kx::JsonValue v = root[list];
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto m = kx::Material::Create(kx::ShaderKind::Toon);
            m->name = std::string(v[i].AsString());
            into.push_back(std::move(m));
        }
    };
    materials("materialsWithShadow", r.materialsWithShadow);
    materials("materialsWithoutShadow", r.materialsWithoutShadow);
    const kx::JsonValue fixed = root["fixedColors"];
    for (const std::string& key : fixed.Keys()) r.fixedColors.emplace_back(key, *ParseColor(fixed[key]));
    // Gives the materials the colours of scheme 0, so they are usable before a preset is applied.
    // The global fog and the camera are left alone, so loading does not touch the scene.
    r.WriteMaterials(0);
    return r;
}

std::filesystem::path Rooms::File(const std::filesystem::path& assetsDir) {
    return assetsDir / "config" / "rooms.json";
}

Rooms Rooms::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = File(assetsDir);
    const std::string text = ContentFiles::ReadText(file);
    try {
        // The document is local, so FromJson has to copy names and colours out of it before this
        // returns.
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text, file.string());
        return FromJson(doc.root(), file.string());
    } catch (const kx::JsonError& e) {
        // Malformed JSON is passed on as ContentError, the same type FromJson throws for a wrong
        // record.
        throw ContentError(file.string(), e.problem());
    }
}

bool Rooms::HasScheme(int i) const {
    // A negative index must be refused before the cast, which would turn it into a huge unsigned
    // number.
    const auto has = [i](const std::vector<kx::Color>& v) { return i >= 0 && static_cast<std::size_t>(i) < v.size(); };
    return has(mainColor) && has(toonColor) && has(shadowColor) && has(fogColor) && has(globalFogColor) &&
           has(globalCameraColor);
}

// Const because the record itself stays the same; the materials behind the shared pointers do
// change, and every holder of one sees the new colours. An unknown scheme is ignored silently
// here, while ApplyColorPreset logs it.
void Rooms::WriteMaterials(int i) const {
    if (!HasScheme(i)) return;
    const std::size_t k = static_cast<std::size_t>(i);
    for (const auto& m : materialsWithShadow) {
        if (!m) continue;
        m->SetColor(kx::ShaderProperty::Color, mainColor[k]);
        m->SetColor(kx::ShaderProperty::ToonColor, toonColor[k]);
        m->SetColor(kx::ShaderProperty::ShadowColor, shadowColor[k]);
        m->SetColor(kx::ShaderProperty::ColorFog, fogColor[k]);
    }
    for (const auto& m : materialsWithoutShadow) {
        if (!m) continue;
        m->SetColor(kx::ShaderProperty::Color, mainColor[k]);
        m->SetColor(kx::ShaderProperty::ToonColor, toonColor[k]);
        // The only difference from the first list: the shadow colour is a constant, and the
        // scheme's shadowColor is not used.
        m->SetColor(kx::ShaderProperty::ShadowColor, kx::Color(1.0f));
        m->SetColor(kx::ShaderProperty::ColorFog, fogColor[k]);
    }
}

void Rooms::ApplyColorPreset(int i) {
    // Checked before anything is written, so an unknown scheme leaves materials, fog and camera as
    // they were, and the indexing below stays in range.
    if (!HasScheme(i)) {
        kx::Logger::Error("Rooms: there is no colour scheme " + std::to_string(i));
        return;
    }
    WriteMaterials(i);
    kx::RenderSettings::fogColor = globalFogColor[static_cast<std::size_t>(i)];
    // Only the camera that is main at this moment gets the background; without one, the materials
    // and the fog are still recoloured.
    if (kx::Camera* cam = kx::Camera::main()) cam->backgroundColor = globalCameraColor[static_cast<std::size_t>(i)];
}

// Searches the list with shadow first and returns a shared pointer to the very material that
// WriteMaterials recolours, not a copy; null when no name matches.
std::shared_ptr<kx::Material> Rooms::FindMaterial(std::string_view name) const {
    for (const auto* list : {&materialsWithShadow, &materialsWithoutShadow}) {
        for (const auto& m : *list) {
            if (m && m->name == name) return m;
        }
    }
    return nullptr;
}

std::optional<kx::Color> Rooms::FixedColor(std::string_view name) const {
    for (const auto& [key, color] : fixedColors) {
        if (key == name) return color;
    }
    return std::nullopt;
}

// Sets the mode and the distances only. The fog's colour belongs to the scheme and comes from
// ApplyColorPreset, so a scene needs both calls.
void Rooms::SetUpFog() const {
    kx::RenderSettings::fog = true;
    kx::RenderSettings::fogMode = kx::FogMode::Linear;
    kx::RenderSettings::fogStartDistance = fogStartDistance;
    kx::RenderSettings::fogEndDistance = fogEndDistance;
}

// Straight distance in L*a*b*, where equal steps look roughly equally large: 0 for the same
// colour, about 100 between black and white. Alpha plays no part.
float Rooms::DeltaE(kx::Color a, kx::Color b) {
    const kx::Vector3 d = ToLab(a) - ToLab(b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// These must match the keys of fixedColors letter for letter, since ReadabilityFaults looks them
// up there.
const std::vector<std::string_view>& Rooms::ReadableColors() {
    static const std::vector<std::string_view> names{"gun", "coin", "star", "bullet", "jumper", "exit"};
    return names;
}

std::vector<std::string> Rooms::ReadabilityFaults() const {
    std::vector<std::string> out;
    // Stops at the first scheme that lacks a colour, so a partly filled record is measured as far
    // as it goes.
    for (int i = 0; i < kSchemeCount && HasScheme(i); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const std::string label = "scheme " + std::to_string(i) + " " +
                                  Quoted(k < schemeNames.size() ? schemeNames[k] : std::string()) + " (" +
                                  kSchemeRoles[i] + ")";
        // The fog entry is the global fog colour, not the fogColor written to the materials.
        const std::pair<const char*, kx::Color> backs[] = {{"room colour", mainColor[k]},
                                                           {"camera background", globalCameraColor[k]},
                                                           {"fog colour", globalFogColor[k]}};
        for (const std::string_view name : ReadableColors()) {
            const std::optional<kx::Color> fixed = FixedColor(name);
            if (!fixed) continue;  // reported as missing by the content check
            const kx::Color color = *fixed;
            for (const auto& [what, back] : backs) {
                const float d = DeltaE(color, back);
                // A difference exactly at the minimum passes. The message cuts off the fraction,
                // so a difference of 19.7 is shown as 19.
                if (d < kMinContrast) {
                    out.push_back(label + ": " + std::string(name) + " " + kx::HexColorText(color) +
                                  " is too close to the " + what + " " + kx::HexColorText(back) + " (difference " +
                                  std::to_string(static_cast<int>(d)) + ", at least " +
                                  std::to_string(static_cast<int>(kMinContrast)) + " needed)");
                }
            }
        }
    }
    return out;
}
