#pragma once
// The tile codes a section map paints (the ones the section parse places something for), named
// after their MapLayers constants: the palette of the map editor's tile set (tile id = code - 1,
// since every map names the set with first gid 1). Codes the parse ignores are left out so an
// author cannot paint them.
#include <array>
#include <string_view>

#include "level/MapLayers.h"

struct MapTile {
    int code;
    std::string_view name;  // the MapLayers constant
};

inline constexpr std::array<MapTile, 8> kMapTiles{{
    {MapLayers::Coin, "Coin"},
    {MapLayers::Balk, "Balk"},
    {MapLayers::JumperToUp, "JumperToUp"},
    {MapLayers::JumperToLeft, "JumperToLeft"},
    {MapLayers::JumperToRight, "JumperToRight"},
    {MapLayers::Flipper, "Flipper"},
    {MapLayers::BulletPos, "BulletPos"},
    {MapLayers::Star, "Star"},
}};

// The tile set's file name, beside the maps.
inline constexpr std::string_view kMapTileSet = "kestrix.tsj";
