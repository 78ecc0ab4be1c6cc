// What a driver outside the window system (a test script playing the user) may learn of the
// windows: their facts, their places on the back end's surfaces and their pictures. Read-only:
// a driver acts through the back end's events and the API, never on the window records.
#pragma once

#include "backend/backend.h"
#include "gpi/framebuffer.h"
#include "pmwin.h"
#include "win/frame.h"

#include <optional>
#include <string>
#include <vector>

namespace pm::inspect {

struct WindowFacts {
    ULONG id = 0;
    std::string text;
    bool shown = false;  // the window and all its ancestors are shown
    bool dialog = false; // a frame the dialog manager made (not a standard frame)
    int width = 0;
    int height = 0;
};

// Where a top-level window's surface stands as the back end counts: origin at the screen's top
// left, without the decorations the host draws itself (hidden).
struct SurfacePlace {
    SurfaceId surface = 0;
    int x = 0;
    int y = 0;
    FrameInsets hidden;
};

// A point on a surface, as the back end reports pointer positions (top-left origin).
struct SurfacePoint {
    SurfaceId surface = 0;
    int x = 0;
    int y = 0;
};

// The back end the platform runs on; null while it is not running.
Backend* backend();
// Top-level windows, bottom of the z-order first.
std::vector<HWND> topLevelWindows();
// The window's children, bottom of the z-order first.
std::vector<HWND> children(HWND hwnd);
std::optional<WindowFacts> facts(HWND hwnd);
// The surface of hwnd's top-level window.
std::optional<SurfacePlace> surfacePlace(HWND hwnd);
// The point (x, y) of hwnd (its own coordinates, origin lower left) on its top-level surface.
std::optional<SurfacePoint> surfacePoint(HWND hwnd, int x, int y);
// The picture of hwnd's top-level window, and the colour 0x00RRGGBB of a point of hwnd in it.
const Framebuffer* picture(HWND hwnd);
std::optional<uint32_t> pixel(HWND hwnd, int x, int y);

} // namespace pm::inspect
