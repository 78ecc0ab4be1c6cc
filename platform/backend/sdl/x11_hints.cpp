// WM_CLASS, the Motif functions of a dialog and the user's time, set with the X library SDL itself has loaded.
#include "backend/sdl/x11_hints.h"

#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace pm::sdl {

const char* x11WindowType(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Untitled:
        return "_NET_WM_WINDOW_TYPE_SPLASH";
    case SurfaceKind::Dialog:
        return "_NET_WM_WINDOW_TYPE_DIALOG";
    case SurfaceKind::Frame:
    case SurfaceKind::Popup:
        break; // a pop-up's type comes with SDL_WINDOW_POPUP_MENU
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
        sendEvent_ = reinterpret_cast<SendEvent>(SDL_LoadFunction(handle_, "XSendEvent"));
        rootWindow_ =
            reinterpret_cast<RootWindowOf>(SDL_LoadFunction(handle_, "XDefaultRootWindow"));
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

    void setCardinal(Display* display, ::Window window, const char* name,
                     unsigned long value) const {
        if (!internAtom_ || !changeProperty_) return;
        long data = static_cast<long>(value);
        changeProperty_(display, window, internAtom_(display, name, False),
                        internAtom_(display, "CARDINAL", False), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&data), 1);
    }

    // A client message to the root window, as EWMH requests to the window manager are sent.
    void sendToRoot(Display* display, ::Window window, const char* name,
                    const long (&data)[5]) const {
        if (!internAtom_ || !sendEvent_ || !rootWindow_) return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = window;
        event.xclient.message_type = internAtom_(display, name, False);
        event.xclient.format = 32;
        for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
        sendEvent_(display, rootWindow_(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

private:
    using SetClassHint = int (*)(Display*, ::Window, XClassHint*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, ::Window, Atom, Atom, int, int, const unsigned char*,
                                   int);
    using Flush = int (*)(Display*);
    using SendEvent = int (*)(Display*, ::Window, Bool, long, XEvent*);
    using RootWindowOf = ::Window (*)(Display*);
    void* handle_;
    SendEvent sendEvent_ = nullptr;
    RootWindowOf rootWindow_ = nullptr;
    SetClassHint setClassHint_ = nullptr;
    InternAtom internAtom_ = nullptr;
    ChangeProperty changeProperty_ = nullptr;
    Flush flush_ = nullptr;
};

// The X display and window of an SDL window on X11.
bool x11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

} // namespace

void X11RawEvents::start() {
    const char* driver = SDL_GetCurrentVideoDriver();
    on_ = driver && SDL_strcmp(driver, "x11") == 0;
    if (on_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11RawEvents::note(const SDL_Event& event) {
    if (!on_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    lastWasKey_ = x.type == KeyPress || x.type == KeyRelease;
    if (x.type == ButtonPress) time_ = x.xbutton.time;
    if (x.type == KeyPress) time_ = x.xkey.time;
}

void X11RawEvents::markWindow(SDL_Window* window) const {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!on_ || time_ == 0 || !x11Window(window, display, xwindow)) return;
    const XCalls x;
    x.setCardinal(display, xwindow, "_NET_WM_USER_TIME", time_);
    x.flush(display);
}

void X11RawEvents::requestActivation(SDL_Window* window) const {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!on_ || !x11Window(window, display, xwindow)) return;
    const XCalls x;
    constexpr long kFromApplication = 1;
    const long data[5] = {kFromApplication, static_cast<long>(time_), 0, 0, 0};
    x.sendToRoot(display, xwindow, "_NET_ACTIVE_WINDOW", data);
    x.flush(display);
}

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
void X11RawEvents::start() {}
void X11RawEvents::note(const SDL_Event&) {}
void X11RawEvents::markWindow(SDL_Window*) const {}
void X11RawEvents::requestActivation(SDL_Window*) const {}
#endif

} // namespace pm::sdl
