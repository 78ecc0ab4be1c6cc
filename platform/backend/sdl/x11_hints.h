// What SDL cannot tell an X window manager itself: each window's class and what a dialog allows.
#pragma once

#include "backend/backend.h"

#include <SDL2/SDL.h>

namespace pm::sdl {

// The id of the program's desktop entry: the X class and the Wayland app id of every window, so
// that docks and task bars match the windows to the entry and its icon.
inline constexpr const char* kApplicationId = "org.zarp2.Zarp2";

// The _NET_WM_WINDOW_TYPE a window of this kind is created with ("" for an ordinary window).
const char* x11WindowType(SurfaceKind kind);

// On X11, before the window is first shown: its WM_CLASS (both names kApplicationId) and, for a
// dialog, that the window manager may move and close it but offers no minimise or maximise.
// Does nothing on other video drivers.
void setX11Hints(SDL_Window* window, SurfaceKind kind);

} // namespace pm::sdl
