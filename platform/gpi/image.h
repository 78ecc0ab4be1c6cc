// A decoded picture in memory: top-down 0xAARRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pm {

struct Image {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;        // false: every pixel is opaque whatever its top byte says
    std::vector<uint32_t> pixels; // row 0 at the top

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes an uncompressed BMP file (also the first picture of a bitmap array): 12-byte or
// 40-byte-and-longer information headers, 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or
// top-down rows. Truncated, oversized or garbled data gives no image.
std::optional<Image> decodeBmp(const void* data, size_t size);

// The image resampled to the given size (nearest neighbour).
Image scaleImage(const Image& image, int width, int height);

} // namespace pm
