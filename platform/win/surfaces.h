// Between top-level windows and back-end surfaces: which part of a frame the host decorates,
// and where the surface goes.
#pragma once

#include "backend/backend.h"
#include "win/frame.h"

namespace pm {

struct Window;

// The frame's own decorations that the surface leaves out because the host draws its own.
FrameInsets hostHiddenInsets(Backend& backend, const Window& w);

// Where a top-level window's surface stands: the window less what the host draws around it,
// y counting down from the top of the screen. A surface is never larger than the window's
// picture can be.
struct SurfaceBox {
    int x, y, width, height;
};
SurfaceBox surfaceBox(Backend& backend, const Window& w);

// A pointer position on the surface (top-left origin) in the window's coordinates.
POINTL surfaceToWindow(Backend& backend, const Window& w, int surfaceX, int surfaceY);

} // namespace pm
