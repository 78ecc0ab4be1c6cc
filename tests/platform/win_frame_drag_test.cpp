// Moving a frame by its title bar where the back end has no window manager (headless, the
// browser): the frame follows the pointer while the button is held, its title bar stays on the
// screen, and only a press on the title bar starts a move.
#include "win/frame.h"
#include "win_spy.h"

#include <gtest/gtest.h>

namespace {

constexpr ULONG kFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER | FCF_SHELLPOSITION;

struct Drag {
    const char* what;
    bool onTitleBar; // else the press is on the client
    int dx, dy;      // pointer motion, dy upwards
    int expectDx, expectDy;
};

class FrameDragTest : public spy::SpyTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(FrameDragTest, MovesTheFrameAsThePointerDrags) {
    const Drag drag = GetParam();
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    RECTL before{}, after{};
    driver.then([&] {
        WinQueryWindowPos(frame, &before);
        RECTL title = pm::titleBarRect(frame);
        POINTL grab = drag.onTitleBar ? POINTL{(title.xLeft + title.xRight) / 3,
                                               (title.yBottom + title.yTop) / 2}
                                      : POINTL{100, 100};
        // Every position is taken from where the frame stood at the press.
        driver.mouseDown(frame, grab.x, grab.y);
        driver.mouseMove(frame, grab.x + drag.dx / 2, grab.y + drag.dy / 2);
        driver.mouseMove(frame, grab.x + drag.dx, grab.y + drag.dy);
        driver.mouseUp(frame, grab.x + drag.dx, grab.y + drag.dy);
        driver.mouseMove(frame, grab.x + drag.dx + 50,
                         grab.y + drag.dy + 50); // released: no effect
    });
    driver.then([&] { WinQueryWindowPos(frame, &after); });
    int result = driver.run([&] {
        hab = spy::start();
        ULONG flags = kFlags;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Spy", "Dragged", 0,
                                   NULLHANDLE, 1, &client);
        WinSetWindowPos(frame, HWND_TOP, 200, 200, 300, 200, SWP_MOVE | SWP_SIZE);
        spy::loop(hab);
        WinDestroyWindow(frame);
        WinTerminate(hab);
        return 0;
    });
    ASSERT_EQ(result, 0);
    ASSERT_EQ(driver.error(), "");
    EXPECT_EQ(after.xLeft - before.xLeft, drag.expectDx) << drag.what;
    EXPECT_EQ(after.yBottom - before.yBottom, drag.expectDy) << drag.what;
}

// The headless screen is 1024 x 768; the frame stands at (200, 200), 300 x 200.
INSTANTIATE_TEST_SUITE_P(
    Drags, FrameDragTest,
    ::testing::Values(
        Drag{"by its title bar", true, 30, -20, 30, -20},
        Drag{"a press on the client moves nothing", false, 30, -20, 0, 0},
        // The top edge stops at the top of the screen, the title bar at its bottom, and a strip of
        // the frame stays on the screen at either side.
        Drag{"up past the top of the screen", true, 0, 900, 0, 768 - 400},
        Drag{"down past the bottom", true, 0, -900, 0, pm::kTitleBarHeight + pm::kThinBorder - 400},
        Drag{"far to the right", true, 2000, 0, 1024 - 32 - 200, 0},
        Drag{"far to the left", true, -2000, 0, 32 - 300 - 200, 0}));

} // namespace
