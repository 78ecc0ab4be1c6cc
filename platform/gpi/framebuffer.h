// A top-level window's picture in memory: 32-bit 0x00RRGGBB pixels, row 0 at the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }

    void resize(int width, int height, uint32_t fill = 0) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }

    // Pixel access in top-down framebuffer coordinates; out-of-range reads answer 0.
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    void set(int x, int y, uint32_t rgb) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pixels_[static_cast<std::size_t>(y) * width_ + x] = rgb;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace pm
