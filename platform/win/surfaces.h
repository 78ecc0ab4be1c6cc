// Between top-level windows and back-end surfaces: which part of a frame the host decorates.
#pragma once

#include "backend/backend.h"
#include "win/frame.h"

namespace pm {

struct Window;

// The frame's own decorations that the surface leaves out because the host draws its own.
FrameInsets hostHiddenInsets(Backend& backend, const Window& w);
// A pointer position on the surface (top-left origin) in the window's coordinates.
POINTL surfaceToWindow(Backend& backend, const Window& w, int surfaceX, int surfaceY);

} // namespace pm
