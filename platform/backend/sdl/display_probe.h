// Reads what the desktop says about the display's resolution, for the choice of the high-DPI factor.
#pragma once

#include "backend/sdl/scale_policy.h"

#include <SDL2/SDL.h>

namespace pm::sdl {

// Gathers the facts with the help of a (hidden) high-DPI window on the display; the X11 ones
// through the X library that SDL itself has loaded. `overrideText` is the ZARP2_SCALE value.
DisplayFacts probeDisplay(SDL_Window* probe, const char* overrideText);

} // namespace pm::sdl
