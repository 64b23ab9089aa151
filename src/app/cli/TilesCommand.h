#pragma once
// kestrix tiles DIR [--assets ASSETS]: draws the map editor's palette with the game's renderer,
// offscreen (SDL_VIDEODRIVER=offscreen). One 32 x 32 picture per painted tile code (MapTiles),
// DIR/tiles/NN_Name.png, each of the course object the code stands for, and the tile set
// DIR/kestrix.tsj that names them (tile id = code - 1). Exit 2 on bad arguments or content, 1
// without a window or when a file cannot be written.
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kestrix {

// `args` start with "tiles". Returns the exit code.
int RunTilesCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix
