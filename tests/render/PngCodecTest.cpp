// PNG encode/decode and textures' CPU pixels, without a GL context.
#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"

namespace {

// The first half compares raw bytes after a round trip; the second pins down which row is the
// bottom one, going through Texture on both sides.
TEST(PngCodecTest, RoundTripKeepsEveryChannelAndTheRowOrder) {
    // Runs with both three and four bytes per pixel. At 5 pixels wide an RGB row is 15 bytes, so
    // padding rows to four bytes would show up as a mismatch.
    for (kx::TextureFormat f : {kx::TextureFormat::RGB24, kx::TextureFormat::RGBA32}) {
        kx::Texture t(5, 3, f);
        // Red grows with x and green with y, both from 0 to 1, so a mirrored, flipped or
        // transposed picture cannot compare equal.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) t.SetPixel(x, y, {x / 4.0f, y / 2.0f, 0.2f, 0.6f});
        kx::PngCodec::Image image;
        std::string error;
        ASSERT_TRUE(kx::PngCodec::Decode(t.EncodeToPNG(), t.bytesPerPixel(), image, error)) << error;
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(t.pixels().begin(), t.pixels().end()));
    }
    // A 1x2 image: row 0 (bottom) red, row 1 (top) blue; the file stores the top row first,
    // so a decoder that ignores our convention would see blue first.
    kx::Texture two(1, 2, kx::TextureFormat::RGB24);
    two.SetPixel(0, 0, {1, 0, 0, 1});
    two.SetPixel(0, 1, {0, 0, 1, 1});
    auto back = kx::Texture::FromPng(two.EncodeToPNG());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixel(0, 0), kx::Color(1, 0, 0, 1));
    EXPECT_EQ(back->GetPixel(0, 1), kx::Color(0, 0, 1, 1));
}

TEST(PngCodecTest, BadInputIsRefusedWithAMessage) {
    // Must exist before the failing calls, since the checks look for the messages those calls log.
    kx::LogCapture log;
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_EQ(kx::Texture::FromPng(junk), nullptr);
    EXPECT_TRUE(log.Contains("texture: image decode"));
    // A file that cannot be opened gives null like undecodable bytes do, but the message has to
    // name the path.
    EXPECT_EQ(kx::Texture::LoadPng("/nonexistent/dir/x.png"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/dir/x.png"));
    // 2 x 2 pixels of 3 bytes need 12 bytes and get 5. The next check needs 4 x 4 x 4 = 64 and
    // gets 10.
    EXPECT_TRUE(kx::PngCodec::Encode(2, 2, 3, std::vector<std::uint8_t>(5)).empty()) << "too few bytes";
    EXPECT_EQ(kx::Texture::FromPixels(4, 4, kx::TextureFormat::RGBA32, std::vector<std::uint8_t>(10)), nullptr);
    EXPECT_FALSE(kx::Texture(2, 2).SavePng("/nonexistent/dir/out.png"));
    EXPECT_TRUE(log.Contains("cannot write '/nonexistent/dir/out.png'"));
}

TEST(PngCodecTest, PixelAccessOutsideTheTextureIsHarmless) {
    kx::Texture t(2, 2, kx::TextureFormat::Alpha8);
    // Writes outside the texture are ignored, and the read at (7, 7) below gives transparent black
    // instead of an edge pixel.
    t.SetPixel(-1, 0, kx::Color(1));
    t.SetPixel(0, 5, kx::Color(1));
    t.SetPixel(1, 1, {0.3f, 0.3f, 0.3f, 0.5f});
    EXPECT_EQ(t.GetPixel(7, 7), kx::Color(0));
    // Alpha 0.5 is stored as a byte: 127.5 rounds up to 128. The colour is not kept, so it reads
    // back as white.
    EXPECT_EQ(t.GetPixel(1, 1), kx::Color(1, 1, 1, 128 / 255.0f)) << "Alpha8 keeps alpha only";
    kx::LogCapture log;
    // An oversized width is cut to the limit and logged, so the caller still gets a texture, only
    // smaller than requested.
    kx::Texture huge(100000, 1);
    EXPECT_EQ(huge.width(), kx::Texture::kMaxSize);
    EXPECT_TRUE(log.Contains("above the limit"));
}

}  // namespace
