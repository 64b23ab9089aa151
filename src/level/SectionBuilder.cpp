/*
 * Rebuilds an editor preview of one map from its text. GenerateLvl first clears the children and
 * the record, then reads the tiles into bullet spots, the object layer into child nodes, and the
 * resource name into the group number and object name. Errors are logged and end the run early, so
 * what was built before that point stays.
 */
#include "level/SectionBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/MapLayers.h"
#include "level/Section.h"

void SectionBuilder::GenerateLvl() {
    // The count is read afresh each time, so the loop ends only because DestroyImmediate removes
    // the child at once; a deferred destroy would leave it running forever. Taking the last child
    // first avoids shifting the others.
    kx::Transform& self = transform();
    while (self.childCount() > 0) kx::DestroyImmediate(&self.GetChild(self.childCount() - 1)->gameObject());
    record = Record{};

    if (section.text.size() > Section::kMaxMapBytes) {
        kx::Logger::Error("SectionBuilder: " + section.name + ": the map is over 1 MiB");
        return;
    }
    // Held in an optional so that the document outlives the try block; the values read below come
    // from it.
    std::optional<kx::JsonDocument> doc;
    try {
        doc.emplace(kx::JsonDocument::Parse(section.text, section.name));
    } catch (const kx::JsonError& e) {
        kx::Logger::Error("SectionBuilder: " + std::string(e.what()));
        return;
    }
    const kx::JsonValue tiles = doc->root()["layers"][std::size_t{0}];
    const int w = tiles["width"].AsInt();
    const int h = tiles["height"].AsInt();
    const int half = w / 2;
    const kx::JsonValue cells = tiles["data"];
    // Keeps negative sizes from wrapping to huge numbers when cast to size_t, and w = 0 from
    // reaching the division.
    if (w > 0 && h > 0) {
        const std::size_t count =
            std::min<std::size_t>(cells.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < count; ++i) {
            if (cells[i].AsInt() != MapLayers::BulletPos) continue;
            const int c = static_cast<int>(i % static_cast<std::size_t>(w)),
                      r = static_cast<int>(i / static_cast<std::size_t>(w));
            // With w = 5 and h = 4, cell 7 is column 2, row 1, and gives (0, 3, 0).
            record.bulletPos.emplace_back(static_cast<float>(c - half), static_cast<float>(h - r), 0.0f);
        }
    }
    const kx::JsonValue objects = doc->root()["layers"][std::size_t{1}]["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]["name"].AsString() != "Balka1") continue;
        kx::GameObject* node = kx::GameObject::Create("BalkaNode", &self);
        node->transform().SetLocalPosition({objects[i]["x"].AsFloat() / 32.0f - static_cast<float>(half),
                                            static_cast<float>(h) - objects[i]["y"].AsFloat() / 32.0f, 4.0f});
    }
    record.sectionHeight = h;
    const std::optional<int> group = Section::NameNumber(section.name, 1);
    const std::optional<int> number = Section::NameNumber(section.name, 2);
    // Both numbers are checked before either is used, so a bad name leaves sectionIndex at 0 and
    // the object's name as it was.
    if (!group || !number) {
        kx::Logger::Error("SectionBuilder: " + section.name + ": the name is not <prefix>_<group>_<number>");
        return;
    }
    record.sectionIndex = *group;
    gameObject().SetName("Section_" + std::to_string(*group) + "_" + std::to_string(*number));
}
