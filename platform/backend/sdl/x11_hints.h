// What SDL cannot tell an X window manager itself: each window's class, what a dialog allows, the user's time.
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

// What SDL's raw X events (SDL_SYSWMEVENT, switched on by start()) tell: the server time of the
// user's last key or button press (what a window manager that prevents focus stealing compares
// with, to tell a window the user asked for from one that pops up by itself), and whether a key
// event came from the server at all.
class X11RawEvents {
public:
    // Has SDL hand on its raw events where the video driver is X11.
    void start();
    void note(const SDL_Event& event);
    // Whether a key event SDL hands on now came from the X server: SDL makes up presses of
    // the keys held as a window gains the focus, and releases of them all as it loses it,
    // and each real key event follows the raw event it came from. True where nothing is known.
    bool keyFromServer() const { return !on_ || lastWasKey_; }
    // Before a window is shown: _NET_WM_USER_TIME, the time of the action that opened it.
    void markWindow(SDL_Window* window) const;
    // The application's own request to activate the window (_NET_ACTIVE_WINDOW from source 1,
    // with the user's time), which a window manager follows where it would ignore a bare
    // raise and input focus.
    void requestActivation(SDL_Window* window) const;

private:
    bool on_ = false;
    unsigned long time_ = 0;  // 0: no user action seen yet
    bool lastWasKey_ = false; // the last raw event was a key press or release
};

} // namespace pm::sdl
