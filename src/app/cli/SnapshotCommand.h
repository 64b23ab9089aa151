#pragma once
#include <ostream>
#include <string_view>
#include <vector>

namespace kestrix {

// kestrix snapshot --gun N --skin S OUT.png [--size PX] [--assets DIR]: the gun screen's share
// snapshot of one gun and skin, drawn offscreen. Exit 2 with one line for bad arguments or a gun
// or skin that does not exist; 1 when the picture cannot be drawn or written.
int RunSnapshotCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix
