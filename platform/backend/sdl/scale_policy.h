// How many screen pixels a logical pixel takes on a high-DPI display, decided from what the desktop tells.
#pragma once

#include <string_view>

namespace pm::sdl {

// What the back end could learn about the display; 0 (or 1 for the ratio) where nothing was learnt.
struct DisplayFacts {
    int overrideScale = 0;  // the user's own choice (ZARP2_SCALE)
    int drawableRatio = 1;  // drawable pixels per window unit of a high-DPI window
    double desktopDpi = 0;  // the resolution the desktop asks applications to use (Xft.dpi)
    double physicalDpi = 0; // the screen's resolution from its physical size
    int screenWidth = 0;    // the display's size in pixels
    int screenHeight = 0;
};

inline constexpr int maxScale = 8;

// The integer scale factor for the whole program: the user's override first, then the
// desktop's own high-DPI ratio, then its configured resolution, then the screen's physical
// resolution (except the 96 dpi that X servers report when they know nothing), else the
// screen's size, a 3840 x 2160 screen being 2x. Always 1 to maxScale.
int chooseScale(const DisplayFacts& facts);

// 96 dpi is 1x, 192 dpi is 2x; a resolution halfway between two factors takes the smaller one.
int scaleFromDpi(double dpi);

// The factor named by a ZARP2_SCALE value ("1" to "8"), or 0 when it names none.
int parseScaleOverride(const char* text);

// The Xft.dpi value in an X resource database text, or 0 when it holds none.
double parseXftDpi(std::string_view resources);

// The largest factor up to `scale` at which a width x height picture fits on a screen of
// screenWidth x screenHeight pixels; at least 1, as a picture larger than the screen at 1x
// cannot be helped by the scale.
int fitScale(int scale, int width, int height, int screenWidth, int screenHeight);

// Conversion between window units (what the host desktop measures windows and the pointer in)
// and logical pixels. pixelScale is drawable pixels per logical pixel, drawableRatio drawable
// pixels per window unit. Rounds towards minus infinity, so a pointer just left of a window
// stays outside it.
struct UnitMapping {
    int pixelScale = 1;
    int drawableRatio = 1;

    int toLogical(int windowUnits) const;
    int toWindowUnits(int logical) const;
};

} // namespace pm::sdl
