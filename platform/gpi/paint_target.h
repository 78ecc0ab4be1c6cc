// How the window manager hands a presentation space its drawing surface: where the window lies
// in its top-level framebuffer and which parts of it may be drawn.
#pragma once

#include "framebuffer.h"
#include "pmtypes.h"

#include <vector>

namespace pm {

struct PaintTarget {
    Framebuffer* framebuffer = nullptr;
    // The window's lower-left corner in framebuffer pixels, measured from the framebuffer's
    // left edge and its bottom edge (window coordinates have y growing upwards).
    int originX = 0;
    int originY = 0;
    // Drawing is clipped to the union of these rectangles, in window coordinates. Empty means
    // nothing may be drawn.
    std::vector<RECTL> clip;
};

// Creates a presentation space on the target (the window manager calls this from WinGetPS and
// WinBeginPaint) and destroys it (WinReleasePS, WinEndPaint). The attributes start at their
// defaults every time: colour black, background colour SYSCLR_WINDOW, back mix BM_LEAVEALONE.
HPS createPresentationSpace(const PaintTarget& target);
void destroyPresentationSpace(HPS hps);
// The colour that a colour value (CLR_*, SYSCLR_* or RGB_COLOR) stands for, as 0x00RRGGBB.
uint32_t colorToRgb(LONG color);

} // namespace pm
