/*
 * Turns one JSON tile map into plain lists of placements, bullet spots and a star position. The
 * constructor checks the size, parses the text, then reads the dimensions and the group number
 * before it runs the two passes. Both passes read mapWidth_ and mapHeight_, so these must be set
 * first, and both append to sectionObjects, so tile placements come before the object layer's. The
 * JSON document lives only as long as the constructor. DisactivateSection works apart from this,
 * on the list of pooled objects filled while the section stands in the course.
 */
#include "level/Section.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/ContentError.h"
#include "level/MapLayers.h"
#include "level/MapProperties.h"

namespace {

// Converts object-layer pixels to tiles: x = 80 is 2.5 tiles.
constexpr float kPixelsPerTile = 32.0f;

int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

// Drops `part` leading pieces with their '_', then cuts at the next '_'. For "s_03_07" and part 1,
// "03_07" is left, then "03", which reads as 3.
std::optional<int> Section::NameNumber(std::string_view name, int part) {
    for (int i = 0; i < part; ++i) {
        const auto cut = name.find('_');
        if (cut == std::string_view::npos) return std::nullopt;
        name.remove_prefix(cut + 1);
    }
    name = name.substr(0, name.find('_'));
    int value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // from_chars stops at the first character it cannot use, so "3a" would pass as 3 without the
    // check on `end`. A number too large for int is reported through `ec`.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

Section::Section(const TextAsset& asset) {
    if (asset.text.size() > kMaxMapBytes) {
        throw ContentError(asset.name, "the map is " + std::to_string(asset.text.size()) +
                                           " bytes; section maps may be at most 1 MiB (" +
                                           std::to_string(kMaxMapBytes) + " bytes)");
    }
    // The lambda lets the document be initialised in one step while a parse error is still
    // rethrown as a ContentError carrying the resource name.
    kx::JsonDocument doc = [&] {
        try {
            return kx::JsonDocument::Parse(asset.text, asset.name);
        } catch (const kx::JsonError& e) {
            throw ContentError(asset.name, e.problem());
        }
    }();
    const kx::JsonValue root = doc.root();
    const kx::JsonValue tiles = root["layers"][std::size_t{0}];
    mapWidth_ = tiles["width"].AsInt();
    mapHeight_ = TruncToInt(tiles["height"].AsDouble() * GameScale);

    const std::optional<int> group = NameNumber(asset.name, 1);
    if (!group) {
        throw ContentError(asset.name,
                           "the resource name has no group number (names are <prefix>_<group>_<number>, "
                           "the group a decimal integer)");
    }
    sectionIndex = *group;
    sectionHeight = mapHeight_;

    TilePass(tiles["data"]);
    ObjectPass(root["layers"][std::size_t{1}]["objects"], asset.name);
}

void Section::TilePass(const kx::JsonValue& cells) {
    const int w = mapWidth_;
    const int h = mapHeight_;
    // Integer division: width 7 puts the columns at -3..3, width 8 at -4..3.
    const int half = w / 2;
    // Cells past the end of `data` read as 0 and add nothing, so only the stored ones are visited;
    // this also keeps a huge declared width or height from costing anything.
    const std::int64_t declared = (w > 0 && h > 0) ? std::int64_t{w} * h : 0;
    // The product is taken in 64 bits because two large ints would overflow an int. A zero or
    // negative size makes the count 0, so the division by w below never sees w = 0.
    const std::int64_t count = std::min<std::int64_t>(declared, static_cast<std::int64_t>(cells.size()));
    for (std::int64_t i = 0; i < count; ++i) {
        const int code = cells[static_cast<std::size_t>(i)].AsInt();
        if (code == 0) continue;
        // Cells are stored row by row from the top. With w = 7 and h = 10, cell 9 is row 1, column
        // 2, and lands at x = 2 - 3 = -1, y = 10 - 1 = 9.
        const int r = static_cast<int>(i / w);
        const int c = static_cast<int>(i % w);
        const kx::Vector3 at(static_cast<float>(c - half), static_cast<float>(h - r), 0.0f);
        const kx::Vector3 none(0.0f);
        switch (code) {
            case MapLayers::Coin:
                // 20 degrees per column less 10 per row: neighbouring coins spin out of step.
                sectionObjects.emplace_back(ObjectIndex::coin, at, kx::Vector3(0.0f, 20.0f * c - 10.0f * r, 0.0f));
                break;
            case MapLayers::Balk:
                sectionObjects.emplace_back(ObjectIndex::balk, kx::Vector3(at.x, at.y, 4.0f), none);
                break;
            case MapLayers::JumperToUp:
                sectionObjects.emplace_back(ObjectIndex::jumper, at, none);
                break;
            case MapLayers::JumperToLeft:
                sectionObjects.emplace_back(ObjectIndex::jumper, at, kx::Vector3(0.0f, 0.0f, 45.0f));
                break;
            case MapLayers::JumperToRight:
                sectionObjects.emplace_back(ObjectIndex::jumper, at, kx::Vector3(0.0f, 0.0f, -45.0f));
                break;
            case MapLayers::Flipper:
                sectionObjects.emplace_back(ObjectIndex::fliper, kx::Vector3(at.x, at.y, 3.0f), none);
                break;
            case MapLayers::BulletPos:
                bulletPos.emplace_back(at.x, at.y, 3.0f);
                break;
            case MapLayers::Star:
                starPos = at;
                ++starCells_;
                break;
            default:
                break;  // every other code is ignored
        }
    }
    if (starCells_ == 0) kx::Logger::Error("NO STAR IN SECTION");
}

// Keeps only objects named "Rotator2", "Rotator4" or "Balka1"; the rest are skipped before their
// properties are looked at, so bad properties there do no harm.
void Section::ObjectPass(const kx::JsonValue& objects, const std::string& resource) {
    const int half = mapWidth_ / 2;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const kx::JsonValue o = objects[i];
        const std::string_view name = o["name"].AsString();
        const bool rotator = name == "Rotator2" || name == "Rotator4";
        if (!rotator && name != "Balka1") continue;
        const MapProperties props(o["properties"]);
        // Must come before any property is read below. Only the first problem is reported, and the
        // throw abandons the whole section.
        if (!props.problems().empty()) {
            throw ContentError(resource,
                               "object " + std::to_string(i) + " '" + std::string(name) + "': " + props.problems()[0]);
        }
        const int d = props["Distance"].AsInt();
        // Kinds exist for distances 2, 3 and 4 only. Another value would make the enum arithmetic
        // below select an unrelated kind, so the object is left out without a message.
        if (d < 2 || d > 4) continue;
        const float x = o["x"].AsFloat() / kPixelsPerTile - static_cast<float>(half);
        // Pixel y grows downwards and local y upwards, hence the subtraction: in a map 10 high, y
        // = 96 gives 10 - 3 = 7.
        const float y = static_cast<float>(mapHeight_) - o["y"].AsFloat() / kPixelsPerTile;
        const kx::Vector3 at(x, y, 4.0f);
        const int variant = d - 2;
        if (rotator) {
            // Relies on the three sizes of each kind standing next to each other in ObjectIndex,
            // in rising order. Distance 3 gives variant 1, the value just after rotator_2.
            const int first = name == "Rotator2" ? static_cast<int>(ObjectIndex::rotator_2)
                                                 : static_cast<int>(ObjectIndex::rotator2_2);
            Placement& p =
                sectionObjects.emplace_back(static_cast<ObjectIndex>(first + variant), at, kx::Vector3(0.0f));
            p.SetSpeed(props["Speed"].AsFloat());
        } else {
            const auto kind = static_cast<ObjectIndex>(static_cast<int>(ObjectIndex::mover_2) + variant);
            const float angle = static_cast<float>(props["Angle"].AsInt());
            // The reference holds only until the next emplace_back, which may move the list, so
            // the setters run at once.
            Placement& p = sectionObjects.emplace_back(kind, at, kx::Vector3(0.0f, 0.0f, angle));
            p.SetRange(props["Distance"].AsFloat());
            p.SetSpeed(props["Speed"].AsFloat());
            p.SetSleep(props["Sleep"].AsFloat());
        }
    }
}

// The size is read again on each pass, so an object appended during a TurnOff is turned off too.
// Null entries are skipped.
void Section::DisactivateSection() {
    // By index: a TurnOff that reached back into this list must not leave a dangling iterator.
    for (std::size_t i = 0; i < activeObjects.size(); ++i) {
        if (PooledObject* obj = activeObjects[i]) obj->TurnOff();
    }
    activeObjects.clear();
}
