/*
 * Converts between encoded image bytes and raw pixels through stb, flipping rows both ways because
 * images in memory start at the bottom row while files start at the top. Encode and Decode work
 * purely in memory; Load reads a file and passes it to Decode, while WriteFile stores bytes such
 * as Encode's result. Failures come back as an empty vector from Encode, and as false with a
 * message from the others.
 */
#include "engine/render/PngCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kx {
namespace {

// Callback for stb's writer; `context` is the output vector. Appending keeps the result right even
// if the data arrives in several pieces.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4) return out;
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // A longer buffer is accepted and its tail ignored. A 4 x 2 image with 3 channels has a stride
    // of 12 and needs 24 bytes.
    if (pixels.size() < stride * static_cast<size_t>(height)) return out;
    // The file is top row first: write a flipped copy.
    std::vector<std::uint8_t> flipped(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + stride * static_cast<size_t>(y),
                    pixels.data() + stride * static_cast<size_t>(height - 1 - y), stride);
    // On failure any partial output is dropped, so empty stays the one sign of an error.
    if (stbi_write_png_to_func(&Append, &out, width, height, channels, flipped.data(), static_cast<int>(stride)) == 0)
        out.clear();
    return out;
}

bool PngCodec::Decode(std::span<const std::uint8_t> file, int channels, Image& out, std::string& error) {
    if (channels < 1 || channels > 4 || channels == 2) {
        error = "image decode: channels must be 1, 3 or 4";
        return false;
    }
    // The upper limit is the largest int, the type stb takes for the length.
    if (file.empty() || file.size() > 0x7fffffff) {
        error = "image decode: no data";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // stb converts to the requested channel count; n receives the file's own count and is not
    // passed on.
    stbi_uc* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, channels);
    if (data == nullptr) {
        error = std::string("image decode: ") + stbi_failure_reason();
        return false;
    }
    // `out` is first touched here, after decoding succeeded, so a failed decode leaves the
    // caller's image as it was.
    out.width = w;
    out.height = h;
    out.channels = channels;
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
    out.pixels.resize(stride * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)  // flip: our rows are bottom first
        std::memcpy(out.pixels.data() + stride * static_cast<size_t>(y), data + stride * static_cast<size_t>(h - 1 - y),
                    stride);
    stbi_image_free(data);
    return true;
}

bool PngCodec::Load(const std::string& path, int channels, Image& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    // An empty file opens normally and is then refused by Decode.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Decode(bytes, channels, out, error)) {
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

bool PngCodec::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    // Opening this way truncates an existing file at once, so its old content is gone even if the
    // write fails.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered data, so a full disk may show up only here. It runs after a short
    // write too, which releases the handle.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        error = "cannot write '" + path + "': write failed";
        return false;
    }
    return true;
}

}  // namespace kx
