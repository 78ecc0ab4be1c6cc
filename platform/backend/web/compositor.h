// The browser's one screen: every shown surface's last picture, in stacking order, on a plain
// desktop, enlarged by a whole factor for high-density displays.
#pragma once

#include "gpi/framebuffer.h"

#include <cstdint>
#include <vector>

namespace pm::web {

// The plain background around the windows (the classic desktop's dark teal).
constexpr uint32_t kDesktopColour = 0x008080;

struct PlacedPicture {
    int x = 0; // top-left corner on the screen, logical pixels
    int y = 0;
    const Framebuffer* picture = nullptr;
};

class Compositor {
public:
    // width and height are logical pixels; scale is the whole factor of the canvas.
    void setScreen(int width, int height, int scale);
    int pixelWidth() const { return width_ * scale_; }
    int pixelHeight() const { return height_ * scale_; }

    // Draws the pictures bottom first and answers the canvas pixels as RGBA bytes, row 0 at
    // the top, ready for the canvas' image data.
    const std::vector<uint8_t>& compose(const std::vector<PlacedPicture>& bottomFirst);

private:
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    Framebuffer screen_;
    std::vector<uint8_t> rgba_;
};

} // namespace pm::web
