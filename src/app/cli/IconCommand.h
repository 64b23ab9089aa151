#pragma once
// kestrix icon DIR: writes the desktop icon into DIR as the hicolor theme lays it out,
//   DIR/hicolor/<N>x<N>/apps/kestrix.png for each of AppIcon::kSizes and
//   DIR/hicolor/scalable/apps/kestrix.svg.
// Needs no window or GPU (the side view is painted on the CPU). Exit 0, 1 when a file cannot be
// written, 2 on bad arguments.
#include <ostream>
#include <string_view>
#include <vector>

namespace kestrix {

int RunIconCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix
