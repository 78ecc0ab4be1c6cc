// The browser's one screen: surfaces composed on the desktop and scaled for the canvas.
#include "backend/web/compositor.h"

#include <algorithm>

namespace pm::web {

void Compositor::setScreen(int width, int height, int scale) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scale_ = std::clamp(scale, 1, 4);
    screen_.resize(width_, height_, kDesktopColour);
    rgba_.assign(static_cast<size_t>(pixelWidth()) * pixelHeight() * 4, 0);
}

const std::vector<uint8_t>& Compositor::compose(const std::vector<PlacedPicture>& bottomFirst) {
    std::fill(screen_.data(), screen_.data() + static_cast<size_t>(width_) * height_,
              kDesktopColour);
    for (const PlacedPicture& placed : bottomFirst) {
        if (!placed.picture) continue;
        const Framebuffer& p = *placed.picture;
        // Only the part that lies on the screen is copied.
        const int left = std::max(0, -placed.x), top = std::max(0, -placed.y);
        const int right = std::min(p.width(), width_ - placed.x);
        const int bottom = std::min(p.height(), height_ - placed.y);
        for (int y = top; y < bottom; ++y) {
            const uint32_t* from = p.data() + static_cast<size_t>(y) * p.width();
            uint32_t* to = screen_.data() + static_cast<size_t>(placed.y + y) * width_ + placed.x;
            std::copy(from + left, from + std::max(left, right), to + left);
        }
    }
    // Each logical pixel becomes a scale x scale block: nearest neighbour, so text and pixel
    // art stay crisp.
    const int outWidth = pixelWidth();
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = rgba_.data() + static_cast<size_t>(y) * scale_ * outWidth * 4;
        const uint32_t* from = screen_.data() + static_cast<size_t>(y) * width_;
        uint8_t* out = row;
        for (int x = 0; x < width_; ++x) {
            const uint32_t rgb = from[x];
            for (int s = 0; s < scale_; ++s) {
                *out++ = static_cast<uint8_t>(rgb >> 16);
                *out++ = static_cast<uint8_t>(rgb >> 8);
                *out++ = static_cast<uint8_t>(rgb);
                *out++ = 0xFF;
            }
        }
        for (int s = 1; s < scale_; ++s)
            std::copy(row, row + static_cast<size_t>(outWidth) * 4,
                      row + static_cast<size_t>(s) * outWidth * 4);
    }
    return rgba_;
}

} // namespace pm::web
