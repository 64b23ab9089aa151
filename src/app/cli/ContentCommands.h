#pragma once
// The content tools of the kestrix binary:
//   kestrix section FILE                  prints the parsed section record as JSON (exit 2 on a bad file)
//   kestrix section FILE --screenshot OUT.png [--scheme 0-7] [--frames N] [--fronts] [--exit] [--assets DIR]
//                                         renders the section in the shaft, offscreen with
//                                         SDL_VIDEODRIVER=offscreen (exit 2 on bad input, 1 without a window)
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

struct SectionShot {
    std::filesystem::path output;
    std::filesystem::path assets;  // course records and rooms.json
    int scheme = 0;
    long frames = 60;  // rendered at 1/60 s each, so movers and rotators have moved
    bool fronts = false;
    bool exit = false;
};
int RunSectionScreenshot(const std::filesystem::path& file, const SectionShot& shot, std::ostream& err);
int RunContentCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

// sectionHeight, sectionIndex, sectionObjects (index, posXYZ, rotation, then speed, sleep and range
// where present), bulletPos, starPos; one placement per line.
std::string SectionToJson(const Section& section);

}  // namespace kestrix
