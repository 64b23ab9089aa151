#pragma once
// The content tools of the kestrix binary:
//   kestrix section FILE                  prints the parsed section record as JSON (exit 2 on a bad file)
//   kestrix content check [--assets DIR]  checks every course record and section map (exit 1 on faults)
// Log lines of the game code go to standard error.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class Section;

namespace kestrix {

// True when `word`, the first argument, names a content tool.
bool IsContentCommand(std::string_view word);
// `args` start with the tool's word. Returns the exit code.
int RunContentCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

int RunSectionCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
int RunContentCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

// sectionHeight, sectionIndex, sectionObjects (index, posXYZ, rotation, then speed, sleep and range
// where present), bulletPos, starPos; one placement per line.
std::string SectionToJson(const Section& section);

}  // namespace kestrix
