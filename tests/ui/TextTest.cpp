/*
 * Checks text measuring, wrapping, alignment, markup, fitting, link lookup and drawing against the
 * metrics of DejaVu Sans. Most tests change a label and read its layout, which reflects the change
 * without a frame being run. The link test goes through simulated touches and a small component
 * that asks the text what was hit, and the last test draws into a vertex list. Layout coordinates
 * count from the bottom-left corner of the label's box, with y upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using kx::Text;
using kx::TextAnchor;
using kx::TextLayout;
using kx::Vector2;

namespace {

// DejaVu Sans: every digit advances 1303/2048 em; lines are (1901 + 483)/2048 em apart.
constexpr float kDigitEm = 1303.0f / 2048.0f;
// At the default size of 100 a digit is about 63.6 units wide and a line about 116.4 high.
constexpr float kLineEm = 2384.0f / 2048.0f;

class TextTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        // The expected numbers hold for this font, so without it the framework stops here and
        // leaves out the test body.
        ASSERT_NE(kx::Font::Default(), nullptr) << "DejaVu Sans must be installed (package fonts-dejavu-core)";
    }
    // Each call adds a new label to the canvas and leaves earlier ones in place.
    Text* Label(const std::string& s, Vector2 center, Vector2 size, float fontSize = 100) {
        auto* t = Element("label", center, size)->gameObject().AddComponent<Text>(s);
        t->SetFontSize(fontSize);
        return t;
    }
    // The visible characters of each line.
    static std::vector<std::string> Lines(Text& t) {
        std::vector<std::string> out;
        const TextLayout& l = t.layout();
        for (const TextLayout::Line& line : l.lines()) {
            std::string s;
            // All lines share one glyph list, and a line is the run of count glyphs from first.
            // The cast to char suits the plain ASCII strings used with this helper.
            for (int i = line.first; i < line.first + line.count; ++i)
                s += static_cast<char>(l.glyphs()[static_cast<size_t>(i)].codepoint);
            out.push_back(s);
        }
        return out;
    }
    float Width(const std::string& s, float size = 100) {
        // The box is far narrower than the strings measured, which does not matter because the
        // preferred width is that of the unwrapped text. The label is destroyed at once so that it
        // does not stay on the canvas.
        Text* t = Label(s, {0, 0}, {10, 10}, size);
        const float w = t->preferredWidth();
        kx::DestroyImmediate(&t->gameObject());
        return w;
    }
};

TEST_F(TextTest, MeasuresKnownStringsFromTheFontsMetrics) {
    EXPECT_NEAR(Width("0123456789"), 10 * kDigitEm * 100, 1e-3f);
    EXPECT_NEAR(Width("0123456789", 40), 10 * kDigitEm * 40, 1e-3f);
    // The pair is set closer than its letters alone by 131 / 2048 em, about 6.4 units at size 100.
    EXPECT_NEAR(Width("AV"), Width("A") + Width("V") - 131.0f / 2048 * 100, 1e-3f) << "kerning applies";
    EXPECT_GT(Width("<b>88</b>"), Width("88")) << "the bold face is wider";

    Text* t = Label("1\n2\n3", {540, 960}, {800, 800});
    EXPECT_NEAR(t->preferredHeight(), 3 * kLineEm * 100, 1e-3f);
    t->SetLineSpacing(1.5f);
    // Spacing stretches the step from one line to the next, so the last line counts once: 1.5 +
    // 1.5 + 1 = 4 line heights, about 465.6.
    EXPECT_NEAR(t->preferredHeight(), (1.5f + 1.5f + 1) * kLineEm * 100, 1e-3f);
    EXPECT_EQ(t->lineCount(), 3);
}

TEST_F(TextTest, WrapsAtSpacesAndInsideWordsTooLongForALine) {
    const float twoWords = Width("one two");
    // One unit more than the first two words need, so rounding cannot push "two" down and "three"
    // has no room.
    Text* t = Label("one two three", {540, 960}, {twoWords + 1, 1000});
    EXPECT_EQ(Lines(*t), (std::vector<std::string>{"one two", "three"}));
    EXPECT_NEAR(t->layout().lines()[0].width, twoWords, 1e-3f) << "the space at the break does not count";

    t->SetText("one   two\nthree");  // the break takes the last space; the others stay, uncounted
    EXPECT_EQ(Lines(*t), (std::vector<std::string>{"one  ", "two", "three"}));
    EXPECT_NEAR(t->layout().lines()[0].width, Width("one"), 1e-3f);
    t->SetText("0123456789");
    // Room for four and a half digits holds four whole ones, so ten digits break into 4, 4 and 2.
    t->rectTransform()->SetSizeDelta({4.5f * kDigitEm * 100, 1000});
    EXPECT_EQ(Lines(*t), (std::vector<std::string>{"0123", "4567", "89"}));

    t->SetWrap(false);
    EXPECT_EQ(Lines(*t), (std::vector<std::string>{"0123456789"}));
    // With wrapping off, line feeds still break the text, and two in a row leave an empty line
    // between.
    t->SetText("01\n\n23");
    EXPECT_EQ(Lines(*t), (std::vector<std::string>{"01", "", "23"}));
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBox) {
    // The text block is about 127.2 wide and 116.4 high. Left is measured from the box's left edge
    // and top from its bottom edge, so upper alignment gives 500, lower gives the block's own
    // height, and middle gives (500 + 116.4) / 2 = 308.2.
    const float w = 2 * kDigitEm * 100, h = kLineEm * 100;
    struct Case {
        TextAnchor anchor;
        float left, top;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 500},
        {TextAnchor::UpperCenter, (1000 - w) / 2, 500},
        {TextAnchor::UpperRight, 1000 - w, 500},
        {TextAnchor::MiddleLeft, 0, (500 + h) / 2},
        {TextAnchor::MiddleCenter, (1000 - w) / 2, (500 + h) / 2},
        {TextAnchor::MiddleRight, 1000 - w, (500 + h) / 2},
        {TextAnchor::LowerLeft, 0, h},
        {TextAnchor::LowerCenter, (1000 - w) / 2, h},
        {TextAnchor::LowerRight, 1000 - w, h},
    };
    Text* t = Label("42", {540, 960}, {1000, 500});
    for (const Case& c : cases) {
        t->SetAlignment(c.anchor);
        const TextLayout::Line& line = t->layout().lines()[0];
        EXPECT_NEAR(line.left, c.left, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(line.top, c.top, 1e-3f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, RichTextTagsStyleSpansAndUnknownTagsStayText) {
    Text* t = Label("<color=#FF000080>ab</color><b>c</b><size=50>d</size></b><nope>", {540, 960}, {2000, 500});
    const auto g = t->layout().glyphs();
    // The closing b tag with no opener leaves no glyphs behind, while the unknown tag is kept as
    // written: 4 + 6 = 10.
    ASSERT_EQ(g.size(), 10u);  // a b c d and the six characters of <nope>
    EXPECT_TRUE(g[0].hasColor);
    EXPECT_NEAR(g[1].color.r, 1, 1e-6f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(g[1].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(g[2].hasColor);
    EXPECT_TRUE(g[2].bold);
    EXPECT_FALSE(g[3].bold);
    EXPECT_EQ(g[3].size, 50);
    EXPECT_EQ(g[4].codepoint, U'<');
    EXPECT_EQ(g[4].size, 100);

    t->SetRichText(false);
    // With markup off the tags are ordinary characters. The string is plain ASCII, so its byte
    // count equals the glyph count.
    EXPECT_EQ(t->layout().glyphs().size(),
              std::string("<color=#FF000080>ab</color><b>c</b><size=50>d</size></b><nope>").size());

    t->SetRichText(true);
    t->SetText("h\xC3\xA9llo \xFF!");  // UTF-8 and one stray byte
    // The two bytes of the accented letter make one glyph and the stray byte becomes the
    // replacement character, at index 6 after "h", the accented letter, "llo" and the space.
    ASSERT_EQ(t->layout().glyphs().size(), 8u);
    EXPECT_EQ(t->layout().glyphs()[1].codepoint, U'\u00E9');
    EXPECT_EQ(t->layout().glyphs()[6].codepoint, U'\uFFFD');
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFitsAndTruncationDropsLines) {
    Text* t = Label("Hello there world", {540, 960}, {500, 150}, 40);
    t->SetBestFit(true, 10, 300);
    const float size = t->usedFontSize();
    // The label was set to 40, so a larger result shows that fitting grows the text as well as
    // shrinking it.
    EXPECT_GT(size, 40);
    EXPECT_LE(t->layout().height(), 150 + 1e-3f);
    EXPECT_LE(t->layout().width(), 500 + 1e-3f);
    // One size larger does not fit.
    Text* bigger = Label("Hello there world", {540, 960}, {500, 150}, size + 1);
    EXPECT_TRUE(bigger->layout().height() > 150 || bigger->layout().width() > 500);

    Text* lines = Label("1\n2\n3\n4\n5", {540, 960}, {500, 2.5f * kLineEm * 100});
    lines->SetTruncate(true);
    // The box is two and a half lines high; a line that would be cut in half is dropped along with
    // those after it.
    EXPECT_EQ(lines->lineCount(), 2);
    EXPECT_EQ(lines->layout().truncatedLines(), 3);
}

// Reports the link under a touch that went down this frame, like the game's link handler does.
class LinkTapper : public kx::Component {
public:
    explicit LinkTapper(std::vector<std::string>& taps) : taps_(taps) {}

protected:
    void LateUpdate() override {
        for (int i = 0; i < kx::Input::touchCount(); ++i) {
            const kx::Touch t = kx::Input::GetTouch(i);
            // A held finger is seen again every frame, and this keeps it to one report per touch.
            if (t.phase != kx::TouchPhase::Began) continue;
            // A miss is recorded too, as an empty string, so the list has one entry per touch. The
            // component must sit on the same object as the text.
            taps_.push_back(GetComponent<Text>()->FindLinkAt(kx::EventSystem::ToViewport(t.position)));
        }
    }

private:
    // Refers to the test's own list, which has to outlive the touches being reported.
    std::vector<std::string>& taps_;
};

TEST_F(TextTest, ATapOnALinkReportsItsIdAndATapBesideItNothing) {
    Text* t =
        Label("Read <link=\"terms\">Terms</link> and <link=privacy><b>Privacy</b></link>", {540, 300}, {1000, 200}, 60);
    // The id may be written with or without quotes, and tags nested in a link are left out of its
    // text.
    ASSERT_EQ(t->linkCount(), 2);
    EXPECT_EQ(t->link(0).id, "terms");
    EXPECT_EQ(t->link(0).text, "Terms");
    EXPECT_EQ(t->link(1).id, "privacy");
    EXPECT_EQ(t->link(1).text, "Privacy");
    EXPECT_EQ(t->link(1).index, 1);

    // Where the middle of a glyph is, in canvas units from the text's bottom-left corner.
    auto middleOf = [&](char32_t c, int nth) {
        int seen = 0;
        // Occurrences count from 0, and the counter moves on matching characters alone: "a" number
        // 0 is in "Read" and number 1 in "and".
        for (const TextLayout::Glyph& g : t->layout().glyphs())
            if (g.codepoint == c && seen++ == nth) {
                const TextLayout::Line& line = t->layout().lines()[static_cast<size_t>(g.line)];
                return Vector2(g.origin.x + 0.5f * g.advance, 0.5f * (line.top + line.bottom));
            }
        ADD_FAILURE() << "no such glyph";
        return Vector2(0);
    };
    auto onScreen = [&](Vector2 offset) {
        // Offsets are in canvas units and the rectangle is in pixels, so the offset is scaled
        // before they are added.
        return t->rectTransform()->screenRect().min() + offset * canvas->scaleFactor();
    };

    std::vector<std::string> taps;
    t->gameObject().AddComponent<LinkTapper>(taps);
    Tap(onScreen(middleOf(U'T', 0)));
    Tap(onScreen(middleOf(U'P', 0)));
    Tap(onScreen(middleOf(U'a', 1)));  // the "a" of "and", between the links
    Tap(onScreen(Vector2(-50, -50)));  // outside the text
    EXPECT_EQ(taps, (std::vector<std::string>{"terms", "privacy", "", ""}));

    // On a half-size screen the link is where the glyph is drawn, at half the pixels.
    canvas->screenSizeOverride = {540, 960};
    EXPECT_EQ(t->FindLinkAt(onScreen(middleOf(U'T', 0))), "terms");
    // Doubling the point gives where the glyph would be at full scale, which is off the link on
    // the half-size screen.
    EXPECT_EQ(t->FindLinkAt(2.0f * onScreen(middleOf(U'T', 0))), "");
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheirScreenSizeOnWholePixels) {
    canvas->screenSizeOverride = {540, 960};  // scale 0.5: a 100 unit font is 50 pixels
    Text* t = Label("H", {540, 960}, {400, 200});
    canvas->Rebuild();
    kx::SpriteBatch batch(64);
    std::vector<kx::SpriteBatch::Vertex> scratch;
    kx::UiDrawContext ctx;
    ctx.batch = &batch;
    ctx.scratch = &scratch;
    ctx.pixelsPerUnit = canvas->scaleFactor();
    // The label is the one graphic on the canvas, so it is element 0. The list is filled by the
    // Rebuild above.
    ctx.toScreen = canvas->elements()[0].toScreen;
    ctx.rect = canvas->elements()[0].rect;
    t->Draw(ctx);
    ASSERT_EQ(scratch.size(), 4u);
    const float height = scratch[2].position.y - scratch[0].position.y;
    // The expected height is 1493 / 2048 x 50, about 36.4 pixels. The tolerance leaves room for
    // the quad's edges being on whole pixels.
    EXPECT_NEAR(height, 1493.0f / 2048 * 50, 1.5f) << "the cap height of DejaVu Sans at 50 pixels";
    for (const auto& v : scratch) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
    EXPECT_GE(kx::Font::Default()->atlas().glyphCount(), 1);
}

}  // namespace
