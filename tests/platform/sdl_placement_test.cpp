// Keeping a window on the screen: the least move that puts it and its decorations inside the
// usable area, the top-left corner winning where the window is larger than the area.
#include "backend/sdl/placement.h"

#include <gtest/gtest.h>

namespace {

using pm::sdl::Area;
using pm::sdl::Borders;

struct PlacementCase {
    const char* what;
    Area usable;
    Borders borders;
    int width, height;
    int x, y;               // asked for
    int keptX, keptY;       // where it goes
};

const PlacementCase kCases[] = {
    {"inside already", {0, 0, 1920, 1080}, {}, 540, 370, 48, 100, 48, 100},
    // The main window at 640 x 480 without a window manager: its lower-left rule put its top
    // above the screen.
    {"top above the screen", {0, 0, 640, 480}, {}, 548, 370, 48, -34, 48, 0},
    {"title bar of the host counted", {0, 0, 640, 480}, {20, 1, 5, 1}, 540, 366, 48, -34, 48, 20},
    {"bottom below the screen", {0, 0, 640, 480}, {20, 1, 5, 1}, 540, 366, 48, 200, 48, 109},
    {"right edge off the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 540, 200, 300, 50, 99, 50},
    {"left edge off the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 540, 200, -40, 50, 1, 50},
    {"a panel at the top of the usable area", {0, 32, 1280, 992}, {20, 0, 0, 0}, 1096, 788, 96, 0, 96, 52},
    // Larger than the screen: the top-left corner (title bar, menu bar) stays reachable.
    {"larger than the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 700, 600, 100, 100, 1, 20},
    {"nothing known of the screen", {0, 0, 0, 0}, {}, 540, 370, 48, -34, 48, -34},
};

TEST(SdlPlacement, KeepsTheWindowAndItsDecorationsInsideTheUsableArea) {
    for (const PlacementCase& c : kCases) {
        int x = c.x, y = c.y;
        pm::sdl::keepInside(c.usable, c.borders, c.width, c.height, x, y);
        EXPECT_EQ(x, c.keptX) << c.what;
        EXPECT_EQ(y, c.keptY) << c.what;
    }
}

} // namespace
