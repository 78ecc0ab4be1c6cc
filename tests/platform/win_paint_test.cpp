// What a window may draw on: clipping by children and siblings, the invalid region of
// WinBeginPaint, nothing while hidden; and the start-up error without a display.
#include "win_spy.h"

#include "win/window_manager.h"

#include <gtest/gtest.h>

namespace {

class PaintTest : public spy::SpyTest {
protected:
    HWND top = NULLHANDLE;

    void run() {
        int result = driver.run([&] {
            hab = spy::start();
            WinRegisterClass(hab, "ClipSpy", spy::SpyProc, CS_CLIPCHILDREN, 0);
            top = WinCreateWindow(HWND_DESKTOP, "Spy", "top", WS_VISIBLE, 0, 0, 200, 100,
                                  NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
            spy::loop(hab);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }
};

void fillWindow(HWND hwnd, LONG color) {
    HPS hps = WinGetPS(hwnd);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, color);
    WinReleasePS(hps);
}

TEST_F(PaintTest, ChildrenAreClippedOutOfAParentThatAsksForIt) {
    struct Case {
        const char* parentClass;
        ULONG parentStyle;
        uint32_t childPixelAfterParentFill;
    };
    const Case cases[] = {
        {"Spy", 0, 0xFF0000},               // the parent draws over its child
        {"Spy", WS_CLIPCHILDREN, 0x0000FF}, // by window style
        {"ClipSpy", 0, 0x0000FF},           // by class style
    };
    for (const Case& c : cases) {
        driver.then([&] {
            SCOPED_TRACE(c.parentClass);
            HWND parent = WinCreateWindow(top, c.parentClass, "", WS_VISIBLE | c.parentStyle, 10,
                                          10, 100, 60, top, HWND_TOP, 2, nullptr, nullptr);
            HWND child = WinCreateWindow(parent, "Spy", "", WS_VISIBLE, 20, 20, 30, 20, parent,
                                         HWND_TOP, 3, nullptr, nullptr);
            fillWindow(child, CLR_BLUE);
            fillWindow(parent, CLR_RED);
            EXPECT_EQ(driver.pixel(child, 5, 5), c.childPixelAfterParentFill);
            EXPECT_EQ(driver.pixel(parent, 5, 5), 0xFF0000u);
            WinDestroyWindow(parent);
        });
    }
    run();
}

TEST_F(PaintTest, ASiblingAboveIsClippedOutOnlyWithClipSiblings) {
    for (ULONG style : {0u, static_cast<ULONG>(WS_CLIPSIBLINGS)}) {
        driver.then([&, style] {
            HWND below = WinCreateWindow(top, "Spy", "", WS_VISIBLE | style, 0, 0, 100, 100, top,
                                         HWND_TOP, 2, nullptr, nullptr);
            HWND above = WinCreateWindow(top, "Spy", "", WS_VISIBLE, 50, 0, 100, 100, top, HWND_TOP,
                                         3, nullptr, nullptr);
            fillWindow(above, CLR_BLUE);
            fillWindow(below, CLR_RED);
            uint32_t expected = style ? 0x0000FFu : 0xFF0000u;
            EXPECT_EQ(driver.pixel(above, 10, 10), expected) << "style " << style;
            EXPECT_EQ(driver.pixel(below, 10, 10), 0xFF0000u);
            WinDestroyWindow(above);
            WinDestroyWindow(below);
        });
    }
    run();
}

TEST_F(PaintTest, BeginPaintDrawsOnlyOnTheInvalidRegion) {
    HWND area = NULLHANDLE;
    spy::handlers()[WM_PAINT] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, hwnd == area ? CLR_RED : CLR_WHITE);
        WinEndPaint(hps);
        return 0;
    };
    driver.then([&] {
        area =
            WinCreateWindow(top, "Spy", "", 0, 0, 0, 100, 100, top, HWND_TOP, 2, nullptr, nullptr);
        fillWindow(area, CLR_BLUE); // hidden: nothing is drawn
        EXPECT_NE(driver.pixel(area, 1, 1), 0x0000FFu);
        WinShowWindow(area, TRUE);
    });
    driver.then([&] {
        fillWindow(area, CLR_BLUE);
        RECTL part{10, 10, 20, 20};
        WinInvalidateRect(area, &part, FALSE);
    });
    driver.then([&] {
        EXPECT_EQ(driver.pixel(area, 15, 15), 0xFF0000u);
        EXPECT_EQ(driver.pixel(area, 9, 15), 0x0000FFu);
        EXPECT_EQ(driver.pixel(area, 20, 15), 0x0000FFu);
    });
    run();
}

// What the back end was given for a top-level window: how many pictures, and the last one.
const pm::HeadlessSurface* shownSurface(pm::HeadlessDriver& driver, HWND top) {
    const pm::Window* w = pm::windowManager()->find(top);
    return w ? driver.backend()->surface(w->surface) : nullptr;
}

TEST_F(PaintTest, APostedMessageIsHandledOnlyOnceWhatWasPaintedIsShown) {
    struct Seen {
        int presents;
        uint32_t pixel;
    };
    std::vector<Seen> atPosted;
    HWND child = NULLHANDLE;
    spy::handlers()[WM_USER] = [&](HWND hwnd, MPARAM mp1, MPARAM) -> MRESULT {
        const pm::HeadlessSurface* shown = shownSurface(driver, hwnd);
        atPosted.push_back({shown->presentCount, shown->presented.at(150, 10)});
        if (LONGFROMMP(mp1) == 1) WinPostMsg(hwnd, WM_USER, MPFROMLONG(2), 0);
        return 0;
    };
    int before = 0;
    driver.then([&] {
        before = shownSurface(driver, top)->presentCount;
        // Drawn outside a paint, then a message that may take long: the picture goes first.
        fillWindow(top, CLR_BLUE);
        WinPostMsg(top, WM_USER, MPFROMLONG(1), 0);
    });
    driver.then([&] {
        ASSERT_EQ(atPosted.size(), 2u);
        EXPECT_EQ(atPosted[0].presents, before + 1);
        EXPECT_EQ(atPosted[0].pixel, 0x0000FFu);
        EXPECT_EQ(atPosted[1].presents, before + 1) << "nothing changed: nothing presented";
        // A window with a part still waiting for its paint is not shown half drawn.
        child = WinCreateWindow(top, "Spy", "", WS_VISIBLE, 0, 0, 50, 50, top, HWND_TOP, 2, nullptr,
                                nullptr);
        fillWindow(top, CLR_RED);
        before = shownSurface(driver, top)->presentCount;
        WinPostMsg(top, WM_USER, MPFROMLONG(3), 0);
    });
    driver.then([&] {
        ASSERT_EQ(atPosted.size(), 3u);
        EXPECT_EQ(atPosted[2].presents, before);
        EXPECT_EQ(atPosted[2].pixel, 0x0000FFu);
        // Once everything has been painted, the picture is shown.
        EXPECT_GT(shownSurface(driver, top)->presentCount, before);
        EXPECT_EQ(shownSurface(driver, top)->presented.at(150, 10), 0xFF0000u);
        WinDestroyWindow(child);
    });
    run();
}

class FailingBackend : public pm::Backend {
public:
    bool open(std::string& error) override {
        error = "no display here";
        return false;
    }
};

TEST(StartupDeathTest, WithoutADisplayTheProgramSaysSoAndEndsWithStatusOne) {
    EXPECT_EXIT(
        {
            pm::setBackendFactory([]() -> std::unique_ptr<pm::Backend> {
                return std::make_unique<FailingBackend>();
            });
            WinInitialize(0);
        },
        ::testing::ExitedWithCode(1), "^zarp2: cannot open a window: no display here\n$");
}

} // namespace
