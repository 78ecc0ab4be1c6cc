// Clipped pixel drawing in window coordinates onto a top-level framebuffer.
#pragma once

#include "paint_target.h"

#include <cstdint>
#include <vector>

namespace pm {

// A half-open rectangle in framebuffer pixels (row 0 at the top).
struct DeviceRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

DeviceRect intersect(const DeviceRect& a, const DeviceRect& b);
// The parts of a that lie outside b (up to four rectangles).
std::vector<DeviceRect> subtract(const DeviceRect& a, const DeviceRect& b);

// Translates window coordinates (lower-left origin, y up) to framebuffer pixels and keeps every
// write inside the target's clip rectangles and the framebuffer. The clip rectangles are made
// disjoint once, so that blending never touches a pixel twice.
class Canvas {
public:
    explicit Canvas(const PaintTarget& target);

    bool valid() const { return framebuffer_ != nullptr; }
    Framebuffer* framebuffer() const { return framebuffer_; }
    const std::vector<DeviceRect>& clip() const { return clip_; }

    // The framebuffer rectangle covered by a window rectangle.
    DeviceRect toDevice(const RECTL& rect) const;
    int deviceX(LONG x) const { return originX_ + x; }
    int deviceY(LONG y) const { return height_ - 1 - (originY_ + y); }
    bool visible(int deviceX, int deviceY) const;

    // The same canvas, drawing only inside the window rectangle as well.
    Canvas clippedTo(const RECTL& rect) const;

    void fill(const RECTL& rect, uint32_t rgb);
    void plot(LONG x, LONG y, uint32_t rgb);
    // Mixes rgb into the pixel with coverage 0..255.
    void blend(LONG x, LONG y, uint32_t rgb, unsigned coverage);
    void blendDevice(int deviceX, int deviceY, uint32_t rgb, unsigned coverage);

private:
    Framebuffer* framebuffer_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    int height_ = 0;
    std::vector<DeviceRect> clip_;
};

uint32_t mix(uint32_t under, uint32_t over, unsigned coverage);

} // namespace pm
