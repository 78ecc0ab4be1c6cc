// The framebuffer's memory: given back when a window shrinks, bounded per side, and a picture
// cut at the bound still takes the pointer where it shows (a failed allocation:
// gpi_framebuffer_memory_test.cpp).
#include "gpi/framebuffer.h"
#include "backend/headless/headless_backend.h"
#include "win/surfaces.h"
#include "win/window_manager.h"
#include "win_spy.h"

#include <gtest/gtest.h>

namespace {

using pm::Framebuffer;

TEST(Framebuffer, ShrinkingGivesTheMemoryBack) {
    Framebuffer fb(4000, 3000, 0x123456);
    ASSERT_GE(fb.capacityBytes(), 4000u * 3000u * 4u);
    fb.resize(300, 200, 0xC0C0C0);
    EXPECT_EQ(fb.width(), 300);
    EXPECT_EQ(fb.height(), 200);
    EXPECT_LE(fb.capacityBytes(), 300u * 200u * 4u);
    EXPECT_EQ(fb.at(299, 199), 0xC0C0C0u) << "the new picture is filled";
    fb.resize(0, 0);
    EXPECT_EQ(fb.capacityBytes(), 0u);
}

TEST(Framebuffer, SidesAreBoundedAndNegativeSizesEmpty) {
    const struct {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {100000, 2, Framebuffer::kMaxSide, 2},
        {3, 40000, 3, Framebuffer::kMaxSide},
        {-5, 10, 0, 10},
        {10, -1, 10, 0},
    };
    for (const auto& c : cases) {
        Framebuffer fb(c.width, c.height);
        EXPECT_EQ(fb.width(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(fb.height(), c.expectedHeight) << c.width << " x " << c.height;
        fb.set(c.expectedWidth - 1, c.expectedHeight - 1, 1); // the last pixel is there
        EXPECT_EQ(fb.at(c.expectedWidth - 1, c.expectedHeight - 1),
                  c.expectedWidth > 0 && c.expectedHeight > 0 ? 1u : 0u);
    }
}

// The picture of a window taller than the bound is its bottom part; the pointer follows it.
TEST(Framebuffer, APointerOverACutPictureLandsOnWhatItShows) {
    pm::HeadlessBackend backend;
    pm::Window tall;
    tall.cx = 100;
    tall.cy = 20000;
    tall.framebuffer.resize(tall.cx, tall.cy);
    ASSERT_EQ(tall.framebuffer.height(), Framebuffer::kMaxSide);
    EXPECT_EQ(pm::surfaceToWindow(backend, tall, 5, 0).y, Framebuffer::kMaxSide - 1);
    EXPECT_EQ(pm::surfaceToWindow(backend, tall, 5, Framebuffer::kMaxSide - 1).y, 0);
    pm::Window small;
    small.cx = 100;
    small.cy = 50;
    small.framebuffer.resize(small.cx, small.cy);
    EXPECT_EQ(pm::surfaceToWindow(backend, small, 5, 0).y, 49);
}

class FramebufferWindowTest : public spy::SpyTest {};

// A frame made huge and then small again holds only the memory of its small picture.
TEST_F(FramebufferWindowTest, AFrameResizedHugeAndBackHoldsOnlyWhatItShows) {
    HWND frame = NULLHANDLE;
    driver.then([&] { WinSetWindowPos(frame, HWND_TOP, 0, 0, 20000, 300, SWP_SIZE); });
    driver.then([&] {
        const pm::Window* top = pm::windowManager()->topLevelOf(frame);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->framebuffer.width(), Framebuffer::kMaxSide) << "the picture is cut";
        EXPECT_EQ(top->framebuffer.height(), 300);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 3000, 2500, SWP_SIZE);
    });
    driver.then([&] {
        const pm::Window* top = pm::windowManager()->topLevelOf(frame);
        ASSERT_NE(top, nullptr);
        EXPECT_GE(top->framebuffer.capacityBytes(), 3000u * 2500u * 4u);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 548, 394, SWP_SIZE);
    });
    driver.then([&] {
        const pm::Window* top = pm::windowManager()->topLevelOf(frame);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->framebuffer.width(), 548);
        EXPECT_LE(top->framebuffer.capacityBytes(), 548u * 394u * 4u);
        WinPostMsg(frame, WM_CLOSE, 0, 0);
    });
    int result = driver.run([&] {
        hab = spy::start();
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND client = NULLHANDLE;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Spy", "Big", 0, NULLHANDLE, 1,
                                   &client);
        WinSetWindowPos(frame, HWND_TOP, 40, 40, 548, 394, SWP_SIZE);
        spy::loop(hab);
        WinDestroyWindow(frame);
        WinTerminate(hab);
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(driver.error(), "");
}

} // namespace
