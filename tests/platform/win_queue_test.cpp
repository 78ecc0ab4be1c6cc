// The queue's order of delivery, merged invalidation, painting only shown windows, and timers on
// the virtual clock.
#include "win_spy.h"

#include <gtest/gtest.h>

namespace {

using spy::Entry;

class QueueTest : public spy::SpyTest {
protected:
    HWND window = NULLHANDLE;

    // Runs the script with one shown top-level Spy window of 100 x 80 pixels.
    void runWithWindow(ULONG style = WS_VISIBLE) {
        int result = driver.run([&] {
            hab = spy::start();
            window = WinCreateWindow(HWND_DESKTOP, "Spy", "spy", style, 10, 10, 100, 80, NULLHANDLE,
                                     HWND_TOP, 1, nullptr, nullptr);
            spy::loop(hab);
            WinDestroyWindow(window);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }
};

TEST_F(QueueTest, PostedBeforeInputBeforePaintBeforeTimer) {
    driver.then([&] {
        WinStartTimer(hab, window, 7, 50);
        driver.jumpClock(60); // the timer is due now, but everything below comes first
        WinInvalidateRect(window, nullptr, FALSE);
        driver.click(window, 20, 30);
        WinPostMsg(window, WM_USER, MPFROMSHORT(1), MPVOID);
        WinPostMsg(window, WM_USER + 1, MPVOID, MPVOID);
        spy::log().clear();
    });
    driver.then([&] { WinStopTimer(hab, window, 7); });
    runWithWindow();

    std::vector<Entry> dispatched;
    for (const Entry& e : spy::log())
        if (!e.sent) dispatched.push_back(e);
    const MPARAM at = MPFROM2SHORT(20, 30);
    EXPECT_TRUE(spy::sequenceIs(dispatched, {
                                                {window, WM_USER, false, MPFROMSHORT(1), 0},
                                                {window, WM_USER + 1, false, 0, 0},
                                                {window, WM_MOUSEMOVE, false, at, spy::ANY},
                                                {window, WM_BUTTON1DOWN, false, at, spy::ANY},
                                                {window, WM_BUTTON1UP, false, at, spy::ANY},
                                                {window, WM_PAINT, false, 0, 0},
                                                {window, WM_TIMER, false, MPFROMSHORT(7), 0},
                                            }));
}

TEST_F(QueueTest, PointerMessagesCarryWindowCoordinatesFromTheLowerLeft) {
    driver.then([&] {
        spy::log().clear();
        driver.click(window, 3, 71);
    });
    runWithWindow();
    std::vector<Entry> downs = spy::only({WM_BUTTON1DOWN});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(downs[0].mp1)), 3);
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(downs[0].mp1)), 71);
}

TEST_F(QueueTest, SeveralInvalidationsMergeIntoOnePaintOfTheirUnion) {
    RECTL update{};
    spy::handlers()[WM_PAINT] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        WinEndPaint(hps);
        return 0;
    };
    driver.then([&] {
        spy::log().clear();
        RECTL a{5, 5, 10, 10}, b{40, 20, 60, 30};
        WinInvalidateRect(window, &a, FALSE);
        WinInvalidateRect(window, &b, FALSE);
        WinInvalidateRect(window, &a, FALSE);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(window, WM_PAINT), 1);
        EXPECT_EQ(update.xLeft, 5);
        EXPECT_EQ(update.yBottom, 5);
        EXPECT_EQ(update.xRight, 60);
        EXPECT_EQ(update.yTop, 30);
    });
    runWithWindow();
}

TEST_F(QueueTest, APostedRequestIsHandledBeforeThePaintAskedForWithIt) {
    // The game's computer move: a paint posts WM_USER; the request must come before the next paint.
    std::vector<ULONG> order;
    spy::handlers()[WM_USER] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        order.push_back(WM_USER);
        WinInvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    };
    int paints = 0;
    spy::handlers()[WM_PAINT] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        order.push_back(WM_PAINT);
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinEndPaint(hps);
        if (++paints == 2) WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID);
        WinInvalidateRect(hwnd, nullptr, TRUE); // a paint that asks for the next one
        if (paints >= 4) WinValidateRect(hwnd, nullptr, TRUE);
        return 0;
    };
    runWithWindow();
    std::vector<ULONG> expected{WM_PAINT, WM_PAINT, WM_USER, WM_PAINT, WM_PAINT};
    EXPECT_EQ(order, expected);
}

TEST_F(QueueTest, AHiddenWindowIsNotPaintedUntilShown) {
    driver.then([&] {
        WinInvalidateRect(window, nullptr, TRUE);
        WinPostMsg(window, WM_USER, MPVOID, MPVOID);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(window, WM_USER), 1);
        EXPECT_EQ(spy::count(window, WM_PAINT), 0);
        WinShowWindow(window, TRUE);
    });
    driver.then([&] { EXPECT_EQ(spy::count(window, WM_PAINT), 1); });
    runWithWindow(0);
    EXPECT_EQ(driver.stepsRun(), 3u);
}

TEST_F(QueueTest, InvalidatingEverythingReachesEveryWindowWithOnePaintEach) {
    HWND second = NULLHANDLE, child = NULLHANDLE;
    driver.then([&] {
        second = WinCreateWindow(HWND_DESKTOP, "Spy", "second", WS_VISIBLE, 200, 10, 50, 50,
                                 NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
        child = WinCreateWindow(window, "Spy", "child", WS_VISIBLE, 5, 5, 20, 20, window, HWND_TOP,
                                3, nullptr, nullptr);
    });
    driver.then([&] {
        spy::log().clear();
        WinInvalidateRect(NULLHANDLE, nullptr, TRUE);
        WinInvalidateRect(NULLHANDLE, nullptr, TRUE);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(window, WM_PAINT), 1);
        EXPECT_EQ(spy::count(second, WM_PAINT), 1);
        EXPECT_EQ(spy::count(child, WM_PAINT), 1);
        // Parents are painted before their children.
        std::vector<Entry> paints = spy::only({WM_PAINT});
        auto at = [&](HWND h) {
            return std::find_if(paints.begin(), paints.end(),
                                [&](const Entry& e) { return e.hwnd == h; });
        };
        EXPECT_LT(at(window), at(child));
    });
    runWithWindow();
}

TEST_F(QueueTest, TimersFireOnTheVirtualClock) {
    std::vector<ULONG> times;
    spy::handlers()[WM_TIMER] = [&](HWND, MPARAM mp1, MPARAM) -> MRESULT {
        EXPECT_EQ(SHORT1FROMMP(mp1), 1);
        times.push_back(WinGetCurrentTime(hab));
        return 0;
    };
    uint32_t start = 0;
    driver.then([&] {
        start = WinGetCurrentTime(hab);
        EXPECT_EQ(WinStartTimer(hab, window, 1, 2000), 1u);
        driver.advance(1999);
    });
    driver.then([&] {
        EXPECT_TRUE(times.empty());
        driver.advance(2001); // up to 4000 ms after the start
    });
    driver.then([&] {
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(times[0] - start, 2000u);
        EXPECT_EQ(times[1] - start, 4000u);
        EXPECT_TRUE(WinStopTimer(hab, window, 1));
        driver.advance(10000);
    });
    driver.then([&] { EXPECT_EQ(times.size(), 2u); });
    runWithWindow();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(QueueTest, ADestroyedWindowsTimersAndPostedMessagesAreDropped) {
    HWND doomed = NULLHANDLE;
    driver.then([&] {
        doomed = WinCreateWindow(HWND_DESKTOP, "Spy", "doomed", WS_VISIBLE, 0, 0, 10, 10,
                                 NULLHANDLE, HWND_TOP, 9, nullptr, nullptr);
        WinStartTimer(hab, doomed, 1, 10);
        WinPostMsg(doomed, WM_USER, MPVOID, MPVOID);
        WinDestroyWindow(doomed);
        spy::log().clear();
        driver.advance(100);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(doomed, WM_USER), 0);
        EXPECT_EQ(spy::count(doomed, WM_TIMER), 0);
        EXPECT_FALSE(WinIsWindow(hab, doomed));
        EXPECT_FALSE(WinPostMsg(doomed, WM_USER, MPVOID, MPVOID));
    });
    runWithWindow();
}

TEST_F(QueueTest, WmQuitEndsTheLoopAndSentMessagesAreToldFromPosted) {
    driver.then([&] {
        spy::log().clear();
        WinSendMsg(window, WM_USER, MPVOID, MPVOID);
        WinPostMsg(window, WM_USER + 2, MPVOID, MPVOID);
    });
    driver.then([&] { WinPostMsg(window, WM_QUIT, MPVOID, MPVOID); });
    driver.then([&] { ADD_FAILURE() << "the loop went on after WM_QUIT"; });
    runWithWindow();
    EXPECT_TRUE(
        spy::sequenceIs(spy::only({WM_USER, WM_USER + 2}),
                        {{window, WM_USER, true, 0, 0}, {window, WM_USER + 2, false, 0, 0}}));
}

} // namespace
