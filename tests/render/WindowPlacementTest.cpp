// The remembered window: its file round-trips, a damaged one reads as the default window, and a
// window remembered off every display comes back on one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/window/WindowPlacement.h"
#include "support/TempDir.h"

namespace {

using kx::PixelRect;
using kx::WindowPlacement;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a Load on the next line sees the whole text. Binary mode keeps the bytes exactly as
// given.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(WindowPlacementTest, RoundTripsThroughItsFileAndReplacesTheOldOne) {
    TempDir dir;
    const auto file = dir.path() / "sub" / "window.json";  // the folder is made on the first write
    std::string warning, error;
    EXPECT_EQ(WindowPlacement::Load(file, warning), WindowPlacement{});
    EXPECT_TRUE(warning.empty()) << "a first launch has no file and nothing to warn about";

    const WindowPlacement cases[] = {
        {720, 1280, true, -300, 45, true}, {400, 700, false, 0, 0, false},  // no position known: the desktop places it
    };
    // Both cases go to the same file, so the second save has to replace the first completely. A
    // position or full-screen flag left over from the first case would make the second comparison
    // fail.
    for (const WindowPlacement& p : cases) {
        ASSERT_TRUE(p.Save(file, error)) << error;
        EXPECT_EQ(WindowPlacement::Load(file, warning), p);
        EXPECT_TRUE(warning.empty()) << warning;
    }
    // A successful save leaves no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sub" / "window.json.tmp"));

    // A folder where the file should go: nothing replaced, the reason given.
    std::filesystem::create_directories(dir.path() / "taken" / "window.json");
    EXPECT_FALSE(cases[0].Save(dir.path() / "taken" / "window.json", error));
    EXPECT_NE(error.find("window.json"), std::string::npos) << error;
}

TEST(WindowPlacementTest, ABrokenOrOutOfRangeFileReadsAsTheDefaultWithOneWarningLine) {
    TempDir dir;
    const auto file = dir.path() / "window.json";
    // Each text breaks one thing: no content, a cut-off object, an array as the root, a missing or
    // wrongly typed field, a fraction, a size too small or too large for the field, x without y, a
    // y far out of range, a number where a boolean belongs. Width 89 is refused as well as 0, so
    // being positive is not enough.
    const char* texts[] = {
        "",
        "{\"width\": 720, \"height\":",
        "[720, 1280]",
        "{\"height\": 1280}",
        "{\"width\": \"720\", \"height\": 1280}",
        "{\"width\": 720.5, \"height\": 1280}",
        "{\"width\": 0, \"height\": 1280}",
        "{\"width\": 89, \"height\": 1280}",
        "{\"width\": 720, \"height\": 99999999999}",
        "{\"width\": 720, \"height\": 1280, \"x\": 10}",
        "{\"width\": 720, \"height\": 1280, \"x\": 10, \"y\": -1e300}",
        "{\"width\": 720, \"height\": 1280, \"fullScreen\": 1}",
        "\xff\xfe garbage",
    };
    // One bad field discards the whole file: a valid height of 1280 beside a bad width is not
    // kept. The warning has to fit on one line and name the file.
    for (const char* text : texts) {
        Write(file, text);
        std::string warning;
        EXPECT_EQ(WindowPlacement::Load(file, warning), WindowPlacement{}) << text;
        EXPECT_FALSE(warning.empty()) << text;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    }
}

TEST(WindowPlacementTest, AWindowOffEveryDisplayComesBackOnOne) {
    // Two displays side by side; the second is larger and a little lower.
    const std::vector<PixelRect> displays = {{0, 0, 1920, 1080}, {1920, 100, 2560, 1440}};
    struct Case {
        WindowPlacement in;
        WindowPlacement out;
        const char* why;
    };
    // Centring uses the first display: (1920 - 540) / 2 = 690 and (1080 - 960) / 2 = 60. A window
    // at y = -950 still shows its lowest 10 pixels, yet it counts as off screen because its top
    // edge is out of reach. The 1400-high window at y = 120 ends at 1520, inside the second
    // display's bottom edge of 1540, so it keeps its height; moved to the first display it is cut
    // to 1080.
    const Case cases[] = {
        {{540, 960, true, 100, 50, false}, {540, 960, true, 100, 50, false}, "on the first display: kept"},
        {{540, 960, true, 3000, 400, false}, {540, 960, true, 3000, 400, false}, "on the second: kept"},
        {{540, 960, true, 1900, 60, false}, {540, 960, true, 1900, 60, false}, "straddling both: kept"},
        {{540, 960, true, 5000, 50, false}, {540, 960, true, 690, 60, false}, "a display that is gone: centred"},
        {{540, 960, true, 100, -950, false}, {540, 960, true, 690, 60, false}, "title bar above the top: centred"},
        {{540, 1400, true, 3000, 120, false}, {540, 1400, true, 3000, 120, false}, "tall, on the tall display"},
        {{540, 1400, true, -900, 0, false}, {540, 1080, true, 690, 0, false}, "taller than its new display: shrunk"},
        {{2000, 1200, false, 0, 0, true}, {1920, 1080, false, 0, 0, true}, "no position: fits the first"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in.OnScreen(displays), c.out) << c.why;
    EXPECT_EQ(cases[3].in.OnScreen({}), cases[3].in) << "no display known: left alone";
}

}  // namespace
