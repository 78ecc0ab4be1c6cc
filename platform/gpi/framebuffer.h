// A top-level window's picture in memory: 32-bit 0x00RRGGBB pixels, row 0 at the top.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace pm {

class Framebuffer {
public:
    // No side is larger: a window can be made larger, but its picture is cut there.
    static constexpr int kMaxSide = 16384;

    Framebuffer() = default;
    Framebuffer(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }

    // Memory that a much smaller picture no longer needs is given back. When the memory for
    // the picture cannot be had, the framebuffer is left empty (0 x 0) rather than failing:
    // drawing into it and reading from it then do nothing.
    void resize(int width, int height, uint32_t fill = 0) {
        const int w = std::clamp(width, 0, kMaxSide);
        const int h = std::clamp(height, 0, kMaxSide);
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        try {
            if (count < pixels_.capacity() / 2) {
                std::vector<uint32_t> smaller(count, fill);
                pixels_.swap(smaller);
            } else {
                pixels_.assign(count, fill);
            }
            width_ = w;
            height_ = h;
        } catch (const std::bad_alloc&) {
            std::vector<uint32_t>().swap(pixels_);
            width_ = 0;
            height_ = 0;
        }
    }
    // The bytes held for pixels, which can be more than the picture uses.
    std::size_t capacityBytes() const { return pixels_.capacity() * sizeof(uint32_t); }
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
