/*
 * Checks the geometry an image produces and how a canvas orders and tints images. The fill and
 * sprite tests set properties on one image and read its mesh straight back, so they need no frame
 * or draw call. The last test goes the longer way: the canvas is rebuilt, an element's placement
 * and alpha are copied into a draw context, and the vertices the image writes are inspected. Mesh
 * positions are local to the image's pivot, while drawn vertices are in screen pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using kx::Image;
using kx::Vector2;

namespace {

class ImageTest : public UiTest {
protected:
    // A 200 x 100 image centred on its pivot: local rectangle (-100, -50) .. (100, 50).
    Image* Pie(float amount, int origin = Image::kOriginTop, bool clockwise = true) {
        // Where the box stands on the canvas does not matter to the mesh tests, because mesh
        // positions are measured from the pivot.
        Image* img = Box("pie", {540, 960}, {200, 100});
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(Image::FillMethod::Radial360);
        img->SetFillOrigin(origin);
        img->SetFillClockwise(clockwise);
        img->SetFillAmount(amount);
        return img;
    }
    static std::vector<Vector2> Positions(Image& img) {
        std::vector<Vector2> out;
        for (const kx::UiVertex& v : img.mesh()) out.push_back(v.position);
        return out;
    }
    static void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want, const char* what) {
        // A wrong vertex count ends this helper before the loop, which would otherwise index past
        // the shorter list. The calling test still goes on to its next check.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " vertex " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " vertex " << i;
        }
    }
};

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInQuarterQuads) {
    struct Case {
        const char* name;
        float amount;
        int origin;
        bool clockwise;
        std::vector<Vector2> vertices;  // centre, start, corner or end, end: four per quarter
    };
    const float t = 41.421356f;  // 22.5 degrees off the top in the rectangle's own proportions: tan * half width
    // Angles are taken in the rectangle's own proportions, so an eighth of a turn meets the corner
    // even though the image is twice as wide as high. When the sweep ends before or on the corner,
    // the last two vertices coincide and the quarter stays a quad of four. A half gives 2 x 4 = 8
    // vertices, and a full fill falls back to one plain quad that starts at the bottom left.
    const Case cases[] = {
        {"empty", 0, Image::kOriginTop, true, {}},
        {"an eighth ends on the corner", 0.125f, Image::kOriginTop, true, {{0, 0}, {0, 50}, {100, 50}, {100, 50}}},
        {"a sixteenth ends on the top edge", 0.0625f, Image::kOriginTop, true, {{0, 0}, {0, 50}, {t, 50}, {t, 50}}},
        {"a quarter passes the corner", 0.25f, Image::kOriginTop, true, {{0, 0}, {0, 50}, {100, 50}, {100, 0}}},
        {"a half is two quarters",
         0.5f,
         Image::kOriginTop,
         true,
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}, {0, 0}, {100, 0}, {100, -50}, {0, -50}}},
        {"anticlockwise goes left", 0.25f, Image::kOriginTop, false, {{0, 0}, {0, 50}, {-100, 50}, {-100, 0}}},
        {"from the bottom, clockwise goes left",
         0.25f,
         Image::kOriginBottom,
         true,
         {{0, 0}, {0, -50}, {-100, -50}, {-100, 0}}},
        {"full is the whole rectangle", 1, Image::kOriginTop, true, {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp for the test, so each case first takes that world
        // down and builds a new one. The framework's closing TearDown then belongs to the last
        // case.
        TearDown();
        SetUp();
        Image* img = Pie(c.amount, c.origin, c.clockwise);
        ExpectPoints(Positions(*img), c.vertices, c.name);
    }
}

TEST_F(ImageTest, RadialFillMapsTheSpriteOntoTheSameShape) {
    auto texture = kx::Texture::Solid(64, 64, kx::Color(1));
    // The part covers x 0 to 32 and y 32 to 64 of a 64 pixel texture, so its coordinates run from
    // 0 to 0.5 across and 0.5 to 1 up, with the centre at (0.25, 0.75).
    auto atlasPart = std::make_shared<kx::Sprite>(texture, kx::Vector4(0, 32, 32, 32));  // top-left quarter
    Image* img = Pie(0.25f);
    img->SetSprite(atlasPart);
    const auto mesh = img->mesh();
    ASSERT_EQ(mesh.size(), 4u);
    const Vector2 want[4] = {{0.25f, 0.75f},  // centre of the sprite's part of the texture
                             {0.25f, 1.0f},   // top middle
                             {0.5f, 1.0f},    // top-right corner
                             {0.5f, 0.75f}};  // right middle
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh[static_cast<size_t>(i)].uv.x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(mesh[static_cast<size_t>(i)].uv.y, want[i].y, 1e-5f) << i;
    }
}

TEST_F(ImageTest, LinearFillsCutFromTheirOrigin) {
    Image* img = Box("bar", {540, 960}, {200, 100});
    img->SetType(Image::Type::Filled);
    // The cut keeps 0.3 x 200 = 60 units of width, ending at -100 + 60 = -40 from the left and
    // starting at 100 - 60 = 40 from the right. Vertically it keeps 0.3 x 100 = 30, from 20 up to
    // 50.
    img->SetFillAmount(0.3f);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(Image::kOriginLeftEdge);
    ExpectPoints(Positions(*img), {{-100, -50}, {-40, -50}, {-40, 50}, {-100, 50}}, "from the left");
    // Vertex 1 is on the cut edge: the picture is cropped there, not squeezed into the narrower
    // quad.
    EXPECT_NEAR(img->mesh()[1].uv.x, 0.3f, 1e-6f);
    img->SetFillOrigin(Image::kOriginRightEdge);
    ExpectPoints(Positions(*img), {{40, -50}, {100, -50}, {100, 50}, {40, 50}}, "from the right");
    img->SetFillMethod(Image::FillMethod::Vertical);
    img->SetFillOrigin(Image::kOriginTopEdge);
    ExpectPoints(Positions(*img), {{-100, 20}, {100, 20}, {100, 50}, {-100, 50}}, "from the top");
    img->SetFillAmount(2);  // clamped
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(ImageTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    auto texture = kx::Texture::Solid(64, 32, kx::Color(1));
    Image* img = Box("icon", {540, 960}, {10, 10});
    img->SetSprite(kx::Sprite::Create(texture));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(64, 32));
    img->SetSprite(kx::Sprite::Create(texture, 200));  // twice the density: half the size
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(32, 16));

    // A stretched image keeps its anchors; only sizeDelta changes.
    img->rectTransform()->SetAnchors({0, 0}, {1, 0});
    // The anchors span the parent's whole width of 1080, so a width of 32 takes a sizeDelta.x of
    // 32 - 1080 = -1048.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(32, 16));
    EXPECT_EQ(img->rectTransform()->anchorMax(), Vector2(1, 0));

    Image* fit = Box("fit", {540, 960}, {200, 200});
    fit->SetSprite(kx::Sprite::Create(texture));  // 2:1
    fit->SetPreserveAspect(true);
    ExpectPoints(Positions(*fit), {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}, "centred");
    // The 200 x 200 box has 100 units of height to spare for a 2:1 sprite. The pivot decides where
    // they go: half above and half below for a centred one, all above for this one.
    fit->rectTransform()->SetPivot({0, 0});
    ExpectPoints(Positions(*fit), {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, "aligned to a bottom-left pivot");
}

TEST_F(ImageTest, CanvasDrawsInHierarchyOrderWithGroupAlphaAndTint) {
    Image* a = Box("a", {300, 300}, {100, 100});
    Image* a1 = Box("a1", {0, 0}, {50, 50}, a->rectTransform());
    Image* b = Box("b", {600, 600}, {100, 100});
    a->gameObject().AddComponent<kx::CanvasGroup>()->alpha = 0.5f;
    a1->gameObject().AddComponent<kx::CanvasGroup>()->alpha = 0.5f;
    canvas->Rebuild();
    // The order is depth first: a parent comes before its child, and the child before the parent's
    // next sibling. Group alphas multiply down the tree, 0.5 x 0.5 = 0.25 for a1.
    const auto elements = canvas->elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].graphic, a);
    EXPECT_EQ(elements[1].graphic, a1);
    EXPECT_EQ(elements[2].graphic, b);
    EXPECT_FLOAT_EQ(elements[1].alpha, 0.25f);

    // What the batch receives: screen pixels, colour x tint x group alpha.
    a1->SetColor({1, 0.5f, 0, 0.8f});
    a1->SetTransitionTint({0.5f, 1, 1, 1});
    kx::SpriteBatch batch(16);
    std::vector<kx::SpriteBatch::Vertex> scratch;
    kx::UiDrawContext ctx;
    ctx.batch = &batch;
    ctx.scratch = &scratch;
    ctx.toScreen = elements[1].toScreen;
    ctx.rect = elements[1].rect;
    ctx.alpha = elements[1].alpha;
    a1->Draw(ctx);
    ASSERT_EQ(scratch.size(), 4u);
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right one: a1 sits on the centre of
    // a at (300, 300), 25 pixels to each side.
    EXPECT_EQ(kx::Vector2(scratch[0].position), Vector2(275, 275));
    EXPECT_EQ(kx::Vector2(scratch[2].position), Vector2(325, 325));
    // Red is 1 x 0.5, green 0.5 x 1, and alpha 0.8 x 1 x 0.25 = 0.2. The group alpha leaves the
    // colour channels alone.
    EXPECT_EQ(scratch[0].color, kx::SpriteBatch::PackColor({0.5f, 0.5f, 0, 0.2f}));
}

}  // namespace
