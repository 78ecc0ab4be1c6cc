// The X library's handler for a lost connection: one line on standard error, then _exit(1).
#include "backend/sdl/display_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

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

} // namespace

void endProcessWhenDisplayIsLost() {
    // Found at run time in the library SDL itself loaded, so the back end adds no link
    // dependency; the library stays loaded because the handler is set inside it.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
    if (setHandler) setHandler(onLostDisplay);
}
#else
void endProcessWhenDisplayIsLost() {}
#endif

} // namespace pm::sdl
