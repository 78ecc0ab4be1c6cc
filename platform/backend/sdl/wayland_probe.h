// Whether SDL can start on the Wayland display at all, asked of the compositor before SDL is.
#pragma once

#include <string>

namespace pm::sdl {

// What the Wayland display offers, as far as SDL's start-up depends on it.
enum class WaylandDisplay {
    Absent,   // no compositor to connect to (or no Wayland support built in)
    Usable,   // a compositor with an input seat
    Seatless  // a compositor without any input seat (a headless one): SDL 2.26 crashes there
};

// Connects to the display named by WAYLAND_DISPLAY (or the default one) and looks through the
// globals it announces for a wl_seat.
WaylandDisplay probeWaylandDisplay();

// Whether SDL's start-up is going to try Wayland: the user asked for it by name, or no X display
// is set (SDL then tries Wayland as the only native choice).
bool sdlWillTryWayland(const char* requestedDriver, const char* xDisplay);

} // namespace pm::sdl
