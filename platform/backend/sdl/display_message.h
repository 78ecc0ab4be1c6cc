// Why no window could be opened, in the program's words, from what the environment names.
#pragma once

#include <string>

namespace pm::sdl {

// Where the environment says the displays are. Null or empty: not set.
struct DisplayNames {
    const char* x = nullptr;       // DISPLAY
    const char* wayland = nullptr; // WAYLAND_DISPLAY
    const char* runtime = nullptr; // XDG_RUNTIME_DIR, where a Wayland display's socket is
};

DisplayNames displayNamesFromEnvironment();

// Whether a Wayland display can be reached at all: by an absolute socket path, or under
// XDG_RUNTIME_DIR. Without either the Wayland library only complains.
bool waylandReachable(const DisplayNames& names);

// One phrase for the display(s) that did not answer; the names are printed escaped.
std::string noDisplayReason(const DisplayNames& names);

// The Wayland display (as named, or the default one) that has no input seat.
std::string seatlessReason(const DisplayNames& names);

} // namespace pm::sdl
