// Whether SDL can start on the Wayland display at all, asked of the compositor before SDL is.
#pragma once

#include <string>

namespace pm::sdl {

// What the Wayland display offers, as far as SDL depends on it.
struct WaylandFacts {
    bool present = false;           // a compositor answered (Wayland support built in)
    bool seat = false;              // it has an input seat; SDL 2.26 crashes where it has none
    bool serverDecorations = false; // it draws title bars itself (xdg-decoration)
};

// Connects to the display named by WAYLAND_DISPLAY (or the default one) and looks through the
// globals it announces.
WaylandFacts probeWaylandDisplay();

// Whether SDL's start-up is going to try Wayland: the user asked for it by name, or no X display
// is set (SDL then tries Wayland as the only native choice).
bool sdlWillTryWayland(const char* requestedDriver, const char* xDisplay);

} // namespace pm::sdl
