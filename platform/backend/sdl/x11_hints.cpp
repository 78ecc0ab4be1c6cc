// WM_CLASS and the Motif functions of a dialog, set with the X library SDL itself has loaded.
#include "backend/sdl/x11_hints.h"

#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace pm::sdl {

const char* x11WindowType(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Untitled: return "_NET_WM_WINDOW_TYPE_SPLASH";
    case SurfaceKind::Dialog: return "_NET_WM_WINDOW_TYPE_DIALOG";
    case SurfaceKind::Frame:
    case SurfaceKind::Popup: break; // a pop-up's type comes with SDL_WINDOW_POPUP_MENU
    }
    return "";
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The four X library calls needed, found at run time in the library SDL uses, so the back end
// adds no link dependency of its own.
class XCalls {
public:
    XCalls() : handle_(SDL_LoadObject("libX11.so.6")) {
        if (!handle_) return;
        setClassHint_ = reinterpret_cast<SetClassHint>(SDL_LoadFunction(handle_, "XSetClassHint"));
        internAtom_ = reinterpret_cast<InternAtom>(SDL_LoadFunction(handle_, "XInternAtom"));
        changeProperty_ =
            reinterpret_cast<ChangeProperty>(SDL_LoadFunction(handle_, "XChangeProperty"));
        flush_ = reinterpret_cast<Flush>(SDL_LoadFunction(handle_, "XFlush"));
    }
    ~XCalls() {
        if (handle_) SDL_UnloadObject(handle_);
    }
    XCalls(const XCalls&) = delete;
    XCalls& operator=(const XCalls&) = delete;

    void setClass(Display* display, ::Window window, const char* name) const {
        if (!setClassHint_) return;
        XClassHint hint{const_cast<char*>(name), const_cast<char*>(name)};
        setClassHint_(display, window, &hint);
    }

    // _MOTIF_WM_HINTS: the window manager's functions and decorations, as an ICCCM-era window
    // manager and every current one reads them.
    void setMotifHints(Display* display, ::Window window, long functions, long decorations) const {
        if (!internAtom_ || !changeProperty_) return;
        constexpr long kFunctions = 1, kDecorations = 2;
        long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
        Atom atom = internAtom_(display, "_MOTIF_WM_HINTS", False);
        changeProperty_(display, window, atom, atom, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(hints), 5);
    }

    void flush(Display* display) const {
        if (flush_) flush_(display);
    }

private:
    using SetClassHint = int (*)(Display*, ::Window, XClassHint*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, ::Window, Atom, Atom, int, int, const unsigned char*, int);
    using Flush = int (*)(Display*);
    void* handle_;
    SetClassHint setClassHint_ = nullptr;
    InternAtom internAtom_ = nullptr;
    ChangeProperty changeProperty_ = nullptr;
    Flush flush_ = nullptr;
};

} // namespace

void setX11Hints(SDL_Window* window, SurfaceKind kind) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    const XCalls x;
    x.setClass(display, xwindow, kApplicationId);
    if (kind == SurfaceKind::Dialog) {
        // Moved and closed only: a dialog keeps its size, and it goes away through its own
        // buttons or the close box, never to the task bar.
        constexpr long kMove = 4, kClose = 32;
        constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
        x.setMotifHints(display, xwindow, kMove | kClose, kBorder | kTitle | kMenu);
    }
    x.flush(display);
}
#else
void setX11Hints(SDL_Window*, SurfaceKind) {}
#endif

} // namespace pm::sdl
