// The X library's handlers: a lost connection ends the process with one line on standard error;
// SDL's wake-up messages to a window that is already gone are not errors.
#include "backend/sdl/display_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pm::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

void writeError(const char* text) {
    // write(2) rather than stdio: the handler may run with any lock held.
    ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

// Nothing that could need the display again runs after this: no exit handlers, no static
// destructors. The settings profile is written whole each time it changes, so nothing is lost.
[[noreturn]] int onLostDisplay(Display* display) {
    writeError("the display ");
    const char* name = display ? DisplayString(display) : nullptr;
    writeError(name && *name ? name : "(unnamed)");
    writeError(" went away (its X server closed the connection); ending\n");
    _exit(1);
}

XErrorHandler previousErrorHandler = nullptr;

// SDL 2.26 wakes a waiting event loop by sending a message to a window it remembered; when that
// window has been destroyed in the meantime, the server answers BadWindow to the X_SendEvent,
// and the X library's default handler would end the process. Nothing is lost by ignoring that
// one error: the loop wakes up on its timeout. Every other error goes to the handler before.
constexpr unsigned char kSendEventRequest = 25; // X_SendEvent
int onXError(Display* display, XErrorEvent* error) {
    if (error && error->error_code == BadWindow && error->request_code == kSendEventRequest)
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

} // namespace

void ignoreWakeUpsOfDestroyedWindows() {
    // Once: a handler set over this one that hands errors on to it, as SDL's does, would
    // become this one's next if it were set again, and every other error would go round the
    // two for ever (the program hung in its first X error).
    static bool set = false;
    if (set) return;
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
    if (!setHandler) return;
    previousErrorHandler = setHandler(onXError);
    set = true;
}

void endProcessWhenDisplayIsLost() {
    // A write to a connection the server has already closed would otherwise end the process by
    // SIGPIPE, silently, before the X library sees the loss; ignored, the write fails and the
    // X library calls the handler below.
    std::signal(SIGPIPE, SIG_IGN);
    // Found at run time in the library SDL itself loaded, so the back end adds no link
    // dependency; the library stays loaded because the handler is set inside it.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
    if (setHandler) setHandler(onLostDisplay);
}
#else
void ignoreWakeUpsOfDestroyedWindows() {}
void endProcessWhenDisplayIsLost() {}
#endif

} // namespace pm::sdl
