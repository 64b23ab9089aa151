// A painted texture paints once, on the first read or write of its pixels, and then reads as if
// it had been painted at once; a write before the first read lands on the painted picture.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace {

TEST(PaintedTexture, PaintsOnceOnFirstNeedAndKeepsLaterWrites) {
    struct Case {
        const char* name;
        void (*first)(kx::Texture&);
    };
    const Case cases[] = {
        {"read", [](kx::Texture& t) { (void)t.GetPixel(0, 0); }},
        {"write", [](kx::Texture& t) { t.SetPixel(1, 1, kx::Color(1, 0, 0, 1)); }},
        {"span", [](kx::Texture& t) { (void)t.pixels(); }},
        {"png", [](kx::Texture& t) { EXPECT_FALSE(t.EncodeToPNG().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int paints = 0;
        auto tex = kx::Texture::Painted(4, 2, [&paints](kx::Texture& t) {
            ++paints;
            t.Fill(kx::Color(0, 0, 1, 1));  // painting itself reads and writes pixels
        });
        EXPECT_EQ(tex->width(), 4);
        EXPECT_EQ(tex->height(), 2);
        EXPECT_EQ(paints, 0) << "its size costs no painting";
        c.first(*tex);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(tex->GetPixel(3, 0), kx::Color(0, 0, 1, 1));
        EXPECT_EQ(tex->pixels().size(), 4u * 2u * 4u);
        EXPECT_EQ(paints, 1) << "painted once";
    }
    auto tex = kx::Texture::Painted(2, 2, [](kx::Texture& t) { t.Fill(kx::Color(0, 1, 0, 1)); });
    tex->SetPixel(0, 0, kx::Color(1, 1, 1, 1));
    EXPECT_EQ(tex->GetPixel(0, 0), kx::Color(1, 1, 1, 1)) << "a write before any read is not painted over";
    EXPECT_EQ(tex->GetPixel(1, 1), kx::Color(0, 1, 0, 1));
}

}  // namespace
