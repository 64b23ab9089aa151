#pragma once
// PNG encode and decode of 8-bit images (stb_image / stb_image_write).
// Rows are given and returned bottom row first, the way GL reads pixels and textures store them;
// the file itself is top row first as usual.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kx {

class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        int channels = 0;                  // 1, 3 or 4
        std::vector<std::uint8_t> pixels;  // bottom row first, tightly packed
    };

    // Encodes `pixels` (width * height * channels bytes, bottom row first). Empty on bad input.
    static std::vector<std::uint8_t> Encode(int width, int height, int channels, std::span<const std::uint8_t> pixels);
    // Decodes a PNG (or any format stb_image reads) into `channels` channels (1, 3 or 4).
    // False with a message in `error` when the data is not an image.
    static bool Decode(std::span<const std::uint8_t> file, int channels, Image& out, std::string& error);
    static bool Load(const std::string& path, int channels, Image& out, std::string& error);
    // Writes bytes to a file; false with a message when it cannot.
    static bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace kx
