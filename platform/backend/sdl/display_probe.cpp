// Asks SDL and, on X11, the X server for the display's resolution and size.
#include "backend/sdl/display_probe.h"

#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace pm::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The few X library calls needed, found at run time in the library SDL uses, so the back end
// does not add a link dependency of its own.
class XLibrary {
public:
    XLibrary() : handle_(SDL_LoadObject("libX11.so.6")) {
        if (!handle_) return;
        resourceString_ =
            reinterpret_cast<ResourceString>(SDL_LoadFunction(handle_, "XResourceManagerString"));
        defaultScreen_ = reinterpret_cast<ScreenQuery>(SDL_LoadFunction(handle_, "XDefaultScreen"));
        widthPixels_ = reinterpret_cast<ScreenMeasure>(SDL_LoadFunction(handle_, "XDisplayWidth"));
        widthMm_ = reinterpret_cast<ScreenMeasure>(SDL_LoadFunction(handle_, "XDisplayWidthMM"));
    }
    ~XLibrary() {
        if (handle_) SDL_UnloadObject(handle_);
    }
    XLibrary(const XLibrary&) = delete;
    XLibrary& operator=(const XLibrary&) = delete;

    double xftDpi(Display* display) const {
        if (!resourceString_) return 0;
        const char* resources = resourceString_(display);
        return resources ? parseXftDpi(resources) : 0;
    }
    double screenDpi(Display* display) const {
        if (!defaultScreen_ || !widthPixels_ || !widthMm_) return 0;
        int screen = defaultScreen_(display);
        int pixels = widthPixels_(display, screen);
        int mm = widthMm_(display, screen);
        return pixels > 0 && mm > 0 ? pixels * 25.4 / mm : 0;
    }

private:
    using ResourceString = char* (*)(Display*);
    using ScreenQuery = int (*)(Display*);
    using ScreenMeasure = int (*)(Display*, int);
    void* handle_;
    ResourceString resourceString_ = nullptr;
    ScreenQuery defaultScreen_ = nullptr;
    ScreenMeasure widthPixels_ = nullptr;
    ScreenMeasure widthMm_ = nullptr;
};

void probeX11(SDL_Window* probe, DisplayFacts& facts) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(probe, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XLibrary x;
    facts.desktopDpi = x.xftDpi(info.info.x11.display);
    if (facts.physicalDpi <= 0) facts.physicalDpi = x.screenDpi(info.info.x11.display);
}
#else
void probeX11(SDL_Window*, DisplayFacts&) {}
#endif

} // namespace

DisplayFacts probeDisplay(SDL_Window* probe, const char* overrideText) {
    DisplayFacts facts;
    facts.overrideScale = parseScaleOverride(overrideText);
    int display = probe ? SDL_GetWindowDisplayIndex(probe) : 0;
    if (display < 0) display = 0;

    if (probe) {
        int units = 0, pixels = 0, unused = 0;
        SDL_GetWindowSize(probe, &units, &unused);
        SDL_GetWindowSizeInPixels(probe, &pixels, &unused);
        if (units > 0 && pixels >= units) facts.drawableRatio = pixels / units;
    }
    float horizontal = 0;
    if (SDL_GetDisplayDPI(display, nullptr, &horizontal, nullptr) == 0 && horizontal > 0)
        facts.physicalDpi = horizontal;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        facts.screenWidth = bounds.w * facts.drawableRatio;
        facts.screenHeight = bounds.h * facts.drawableRatio;
    }
    if (probe) probeX11(probe, facts);
    return facts;
}

} // namespace pm::sdl
