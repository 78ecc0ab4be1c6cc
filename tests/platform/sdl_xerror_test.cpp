// The X error handler of the SDL back end: SDL's wake-up of a destroyed window is ignored, every
// other X error still reaches the handler that was there before.
#include <gtest/gtest.h>

// The X headers define macros (None, Bool, ...) that would break GoogleTest's own: after it.
#include "backend/sdl/display_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

int forwarded = 0;
int recordForwarded(Display*, XErrorEvent*) {
    ++forwarded;
    return 0;
}

using SetHandler = XErrorHandler (*)(XErrorHandler);

TEST(SdlXErrors, OnlyTheWakeUpOfADestroyedWindowIsIgnored) {
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) GTEST_SKIP() << "libX11 is not installed";
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
    ASSERT_NE(setHandler, nullptr);

    setHandler(recordForwarded);
    pm::sdl::ignoreWakeUpsOfDestroyedWindows();
    XErrorHandler installed = setHandler(recordForwarded);
    ASSERT_NE(installed, recordForwarded) << "no handler of the back end's was installed";

    struct Case {
        unsigned char errorCode;
        unsigned char requestCode;
        int forwards;
    };
    const Case cases[] = {
        {BadWindow, 25, 0},   // X_SendEvent to a window that is gone: SDL's wake-up
        {BadWindow, 4, 1},    // X_DestroyWindow: a real fault, passed on
        {BadDrawable, 25, 1}, // another error of X_SendEvent, passed on
        {BadAlloc, 53, 1},
    };
    for (const Case& c : cases) {
        forwarded = 0;
        XErrorEvent error{};
        error.type = 0;
        error.error_code = c.errorCode;
        error.request_code = c.requestCode;
        EXPECT_EQ(installed(nullptr, &error), 0);
        EXPECT_EQ(forwarded, c.forwards)
            << "error " << int(c.errorCode) << " of request " << int(c.requestCode);
    }
    setHandler(nullptr);
}

} // namespace
#endif
