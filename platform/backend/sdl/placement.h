// Where a top-level window may go: wholly inside the screen's usable area where it fits.
#pragma once

namespace pm::sdl {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The decorations the window manager puts around a window's contents (0 without one).
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The position of a window's contents of width x height, asked for at (x, y), moved the least
// that puts the window and its decorations inside `usable`. A window larger than the area keeps
// its top-left corner in it, so its title bar and menu bar can always be reached. All in the
// same units (window units of the host).
void keepInside(const Area& usable, const Borders& borders, int width, int height, int& x, int& y);

} // namespace pm::sdl
