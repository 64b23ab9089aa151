#pragma once
// Builds the text of a small section map for a test: a tile layer of w x h cells (all 0 but the
// listed ones) and an object layer.
#include <string>
#include <vector>

struct MapCell {
    int c, r, code;
};

struct MapObject {
    std::string name;
    double x, y;             // pixels
    std::string properties;  // JSON text of the properties value, or "" for none
};

inline std::string MapText(int w, int h, const std::vector<MapCell>& cells,
                           const std::vector<MapObject>& objects = {}) {
    std::vector<int> data(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), 0);
    for (const MapCell& cell : cells) data.at(static_cast<std::size_t>(cell.c + cell.r * w)) = cell.code;
    std::string text = "{\"layers\": [{\"type\": \"tilelayer\", \"width\": " + std::to_string(w) +
                       ", \"height\": " + std::to_string(h) + ", \"data\": [";
    for (std::size_t i = 0; i < data.size(); ++i) text += (i ? "," : "") + std::to_string(data[i]);
    text += "]}, {\"type\": \"objectgroup\", \"objects\": [";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const MapObject& o = objects[i];
        text += std::string(i ? "," : "") + "{\"name\": \"" + o.name + "\", \"x\": " + std::to_string(o.x) +
                ", \"y\": " + std::to_string(o.y) + ", \"width\": 32, \"height\": 32";
        if (!o.properties.empty()) text += ", \"properties\": " + o.properties;
        text += "}";
    }
    return text + "]}]}";
}
