// A menu's pull-down that is clicked or handed the focus by the host never becomes the active
// window.
#include "backend/backend.h"
#include "testing/headless_driver.h"
#include "pm.h"
#include "win/frame.h"
#include "win/menu.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- A menu's pull-down never becomes the active window ----------------------------------------

const MENUITEMTEMPLATE kItems[] = {
    {0, "~Game", 409, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Pass", 404, MIS_TEXT, 0},
    {1, "Player ~Options...", 405, MIS_TEXT, 0},
};
const MENUTEMPLATE kMenu{kItems, sizeof kItems / sizeof kItems[0], 437};

std::vector<ULONG> commands;
int frameDeactivations = 0;

MRESULT MenuClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PullDown : public ::testing::Test {
protected:
    void SetUp() override {
        commands.clear();
        frameDeactivations = 0;
    }

    void run() {
        int result = driver.run([this] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, "PullDownClient", MenuClientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_BORDER;
            frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PullDownClient", "Owner", 0,
                                       NULLHANDLE, 1, &client);
            pm::windowManager()->find(frame)->frame->menu = pm::createMenuBar(frame, &kMenu);
            bar = pm::windowManager()->find(frame)->frame->menu;
            WinSetWindowPos(frame, HWND_TOP, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
            pm::layoutFrame(frame);
            WinSetFocus(HWND_DESKTOP, client);
            // Count the frame's deactivations from here on.
            pm::windowManager()->setSpy(
                [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, pm::Delivery) {
                    if (hwnd == frame && msg == WM_ACTIVATE && !mp1) ++frameDeactivations;
                });
            QMSG q;
            while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
            pm::windowManager()->setSpy(nullptr);
            WinDestroyWindow(frame);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }

    // The middle of the pull-down's first row, in its own coordinates.
    static POINTL firstRow(HWND pullDown) {
        const auto rows = pm::MenuLayout::rows(pm::parseMenu(&kMenu)[0]);
        RECTL r{};
        WinQueryWindowRect(pullDown, &r);
        return POINTL{r.xRight / 2, r.yTop - rows[0].first - rows[0].second / 2};
    }

    void expectTheFrameStillActive() {
        EXPECT_EQ(pm::windowManager()->activeWindow(), frame);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
        EXPECT_EQ(frameDeactivations, 0) << "the frame was told it is no longer active";
    }

    pm::HeadlessDriver driver;
    HWND frame = NULLHANDLE, bar = NULLHANDLE, client = NULLHANDLE;
};

TEST_F(PullDown, ClickingItLeavesTheFrameActiveAndChoosesTheItem) {
    driver.then([&] { driver.typeChar('g', KC_ALT); })
        .then([&] {
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE);
            POINTL p = firstRow(game);
            driver.mouseDown(game, p.x, p.y);
        })
        .then([&] {
            expectTheFrameStillActive();
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE) << "the press alone keeps the menu open";
            POINTL p = firstRow(game);
            driver.mouseUp(game, p.x, p.y);
        })
        .then([&] {
            expectTheFrameStillActive();
            EXPECT_EQ(commands, (std::vector<ULONG>{404}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(PullDown, ClosesTheMomentItsFrameIsDisabled) {
    driver.then([&] { driver.typeChar('g', KC_ALT); }).then([&] {
        ASSERT_NE(driver.findWindow("Game"), NULLHANDLE);
        // What a modal dialog does to its owner's frame before it shows itself: the menu
        // must be gone and the mouse free at once, not at the bar's next repaint.
        WinEnableWindow(frame, FALSE);
        EXPECT_EQ(driver.findWindow("Game"), NULLHANDLE);
        EXPECT_NE(WinQueryCapture(HWND_DESKTOP), bar);
        WinEnableWindow(frame, TRUE);
    });
    run();
    EXPECT_EQ(driver.stepsRun(), 2u);
}

} // namespace
