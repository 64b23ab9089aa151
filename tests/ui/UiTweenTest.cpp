/*
 * Runs position, size and fade tweens together on one image, checking them midway and after they
 * end, then kills a running colour tween through its image.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace {

class UiTweenTest : public UiTest {};

TEST_F(UiTweenTest, LayoutAndColourTweensReachTheirEndsAndDieWithTheirComponent) {
    kx::Image* img = Box("panel", {100, 100}, {50, 50});
    kx::RectTransform* rt = img->rectTransform();
    kx::UiTween::AnchorPos(*rt, {300, 500}, 0.5f).SetEase(kx::Ease::Linear);
    kx::UiTween::SizeDelta(*rt, {150, 250}, 0.5f).SetEase(kx::Ease::Linear);
    kx::UiTween::Fade(*img, 0, 0.5f).SetEase(kx::Ease::Linear);
    Frames(15);  // a quarter second
    // Halfway through 30 frames, x has gone from 100 to 200.
    EXPECT_NEAR(rt->anchoredPosition().x, 200, 1);
    EXPECT_NEAR(img->alpha(), 0.5f, 0.05f);
    Frames(30);
    // Frame 45 is past the end, so values must match exactly.
    EXPECT_EQ(rt->anchoredPosition(), kx::Vector2(300, 500));
    EXPECT_EQ(rt->rect().size(), kx::Vector2(150, 250));
    EXPECT_EQ(img->alpha(), 0.0f);

    kx::UiTween::Color(*img, {1, 0, 0, 1}, 1.0f);
    Frames(5);
    EXPECT_EQ(kx::Tween::Kill(*img), 1) << "the colour tween is bound to the graphic";
}

}  // namespace
