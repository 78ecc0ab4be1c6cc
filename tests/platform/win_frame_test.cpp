// The standard frame: its metrics, the client's WM_CREATE with a nested loop, the background
// erase, the close box, and a disabled owner while a nested loop runs.
#include "win/frame.h"
#include "win/menu.h"
#include "win_spy.h"

#include <gtest/gtest.h>

namespace {

using spy::Entry;

constexpr ULONG kMainFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER |
                             FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SHELLPOSITION | FCF_TASKLIST |
                             FCF_ICON;

const MENUITEMTEMPLATE kMenuItems[] = {
    {0, "~File", 100, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Quit", 101, MIS_TEXT, 0},
};
const MENUTEMPLATE kMenu = {kMenuItems, 2, 437};

class FrameTest : public spy::SpyTest {
protected:
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;

    // A standard frame with a Spy client and a menu bar, sized like the game's main window.
    void runWithFrame(ULONG flags = kMainFlags & ~FCF_MENU, bool withMenu = true) {
        int result = driver.run([&] {
            hab = spy::start();
            ULONG f = flags;
            frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &f, "Spy", "Framed", 0, NULLHANDLE,
                                       1, &client);
            if (withMenu) pm::createMenuBar(frame, &kMenu);
            WinSetWindowPos(frame, HWND_TOP, 40, 40, 548, 394, SWP_SIZE);
            WinSetFocus(HWND_DESKTOP, frame);
            WinShowWindow(frame, TRUE);
            spy::loop(hab);
            WinDestroyWindow(frame);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }
};

TEST_F(FrameTest, A548By394FrameWithMenuLeavesA540By346Client) {
    driver.then([&] {
        RECTL r;
        ASSERT_TRUE(WinQueryWindowRect(client, &r));
        EXPECT_EQ(r.xRight, 540);
        EXPECT_EQ(r.yTop, 346);
        // The last WM_SIZE told the client the same size.
        std::vector<Entry> sizes = spy::only({WM_SIZE});
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(SHORT1FROMMP(sizes.back().mp2), 540);
        EXPECT_EQ(SHORT2FROMMP(sizes.back().mp2), 346);
        // The client lies above the bottom border, the menu bar between it and the title bar.
        RECTL pos;
        WinQueryWindowPos(client, &pos);
        EXPECT_EQ(pos.xLeft, pm::kFrameBorder);
        EXPECT_EQ(pos.yBottom, pm::kFrameBorder);
        HWND menu = WinWindowFromID(frame, FID_MENU);
        ASSERT_NE(menu, NULLHANDLE);
        WinQueryWindowPos(menu, &pos);
        EXPECT_EQ(pos.yBottom, pm::kFrameBorder + 346);
        EXPECT_EQ(pos.yTop, 394 - pm::kFrameBorder - pm::kTitleBarHeight);
    });
    runWithFrame();
}

TEST_F(FrameTest, ResizingTheFrameResizesTheClient) {
    driver.then([&] { driver.resize(frame, 600, 450); });
    driver.then([&] {
        RECTL r;
        WinQueryWindowRect(client, &r);
        EXPECT_EQ(r.xRight, 600 - 2 * pm::kFrameBorder);
        EXPECT_EQ(r.yTop, 450 - 2 * pm::kFrameBorder - pm::kTitleBarHeight - pm::menuBarHeight());
    });
    runWithFrame();
}

TEST_F(FrameTest, ClientCreationRunsInsideFrameCreationWithANestedLoopAndNoPaint) {
    bool creating = false;
    int userMessagesDuringCreate = 0;
    int paintsDuringCreate = 0;
    spy::handlers()[WM_CREATE] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        // A modal loop of its own, as the splash dialog runs during the game's WM_CREATE.
        creating = true;
        WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID);
        WinInvalidateRect(hwnd, nullptr, TRUE);
        QMSG q;
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(hab, &q);
            if (q.msg == WM_USER + 1) break;
        }
        creating = false;
        return 0;
    };
    spy::handlers()[WM_USER] = [&](HWND, MPARAM, MPARAM) -> MRESULT {
        if (creating) ++userMessagesDuringCreate;
        return 0;
    };
    spy::handlers()[WM_PAINT] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        if (creating) ++paintsDuringCreate;
        return WinDefWindowProc(hwnd, WM_PAINT, MPVOID, MPVOID);
    };
    // The nested loop waits: the driver's steps run inside it.
    driver.then([&] {
        EXPECT_TRUE(creating);
        EXPECT_FALSE(WinIsWindowVisible(WinQueryWindow(client, QW_PARENT)));
        WinPostMsg(client, WM_USER + 1, MPVOID, MPVOID);
    });
    driver.then([&] {
        EXPECT_FALSE(creating);
        EXPECT_TRUE(WinIsWindowVisible(frame));
        EXPECT_GE(spy::count(client, WM_PAINT), 1);
    });
    runWithFrame();
    EXPECT_EQ(userMessagesDuringCreate, 1);
    EXPECT_EQ(paintsDuringCreate, 0);
    EXPECT_EQ(driver.stepsRun(), 2u);
}

TEST_F(FrameTest, EraseBackgroundGivesExactlyOneMoreClientPaint) {
    spy::handlers()[WM_ERASEBACKGROUND] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        WinInvalidateRect(hwnd, nullptr, TRUE); // what the game's client does
        return TRUE;
    };
    driver.then([&] {
        spy::log().clear();
        WinInvalidateRect(frame, nullptr, FALSE); // the frame alone
    });
    driver.then([&] {
        // The erase carries the presentation space and the area: any values, but one each.
        EXPECT_TRUE(spy::sequenceIs(spy::only({WM_ERASEBACKGROUND, WM_PAINT}),
                                    {{client, WM_ERASEBACKGROUND, true, spy::ANY, spy::ANY},
                                     {client, WM_PAINT, false, 0, 0}}));
        // The client did not paint: the frame's fill shows, in the window colour.
        EXPECT_EQ(driver.pixel(client, 10, 10), 0xFFFFFFu);
        EXPECT_EQ(driver.pixel(client, 539, 345), 0xFFFFFFu);
        spy::log().clear();
    });
    driver.then([&] { EXPECT_EQ(spy::count(client, WM_PAINT), 0); });
    runWithFrame();
}

TEST_F(FrameTest, AClientThatAnswersFalseKeepsItsOwnBackground) {
    driver.then([&] {
        HPS hps = WinGetPS(client);
        RECTL all{0, 0, 540, 346};
        WinFillRect(hps, &all, CLR_RED);
        WinReleasePS(hps);
        spy::log().clear();
        WinInvalidateRect(frame, nullptr, FALSE);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_ERASEBACKGROUND), 1);
        EXPECT_EQ(driver.pixel(client, 10, 10), 0xFF0000u);
    });
    runWithFrame();
}

TEST_F(FrameTest, TheCloseBoxSendsWmCloseToTheClient) {
    spy::handlers()[WM_CLOSE] = [&](HWND, MPARAM, MPARAM) -> MRESULT { return 0; };
    driver.then([&] {
        RECTL box = pm::closeBoxRect(frame);
        ASSERT_LT(box.xLeft, box.xRight);
        driver.click(frame, (box.xLeft + box.xRight) / 2, (box.yBottom + box.yTop) / 2);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_CLOSE), 1);
        driver.close(frame); // the host's close button
    });
    driver.then([&] { EXPECT_EQ(spy::count(client, WM_CLOSE), 2); });
    runWithFrame();
}

TEST_F(FrameTest, ADoubleClickOnTheSystemMenuSymbolCloses) {
    spy::handlers()[WM_CLOSE] = [&](HWND, MPARAM, MPARAM) -> MRESULT { return 0; };
    POINTL symbol{};
    driver.then([&] {
        RECTL r = pm::systemMenuRect(frame);
        symbol = {(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
        driver.click(frame, symbol.x, symbol.y);
        driver.advance(600);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_CLOSE), 0); // two single clicks, far apart
        driver.click(frame, symbol.x, symbol.y);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_CLOSE), 0);
        driver.click(frame, symbol.x, symbol.y);
    });
    driver.then([&] { EXPECT_EQ(spy::count(client, WM_CLOSE), 1); });
    runWithFrame();
}

TEST_F(FrameTest, TheDefaultCloseEndsTheProgram) {
    driver.then([&] { driver.close(frame); });
    driver.then([&] { ADD_FAILURE() << "WM_CLOSE did not end the loop"; });
    runWithFrame();
    EXPECT_EQ(spy::count(client, WM_CLOSE), 1);
}

TEST_F(FrameTest, ADisabledOwnerIgnoresClicksAndItsCloseBoxWhileANestedLoopRuns) {
    HWND dialog = NULLHANDLE;
    bool inLoop = false;
    spy::handlers()[WM_CLOSE] = [&](HWND, MPARAM, MPARAM) -> MRESULT { return 0; };
    spy::handlers()[WM_USER] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        // A modal dialog: disable the owner's frame, loop until the dialog says it is done.
        WinEnableWindow(frame, FALSE);
        dialog = WinCreateWindow(HWND_DESKTOP, "Spy", "Dialog", WS_VISIBLE, 300, 300, 100, 60, hwnd,
                                 HWND_TOP, 5, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, dialog);
        inLoop = true;
        QMSG q;
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(hab, &q);
            if (q.msg == WM_USER + 1) break;
        }
        inLoop = false;
        WinEnableWindow(frame, TRUE);
        WinDestroyWindow(dialog);
        return 0;
    };
    driver.then([&] { WinPostMsg(client, WM_USER, MPVOID, MPVOID); });
    driver.then([&] {
        ASSERT_TRUE(inLoop);
        spy::log().clear();
        driver.click(client, 100, 100);
        RECTL box = pm::closeBoxRect(frame);
        driver.click(frame, (box.xLeft + box.xRight) / 2, (box.yBottom + box.yTop) / 2);
        driver.close(frame);
        driver.key(VK_F2);
        driver.click(dialog, 10, 10);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_BUTTON1DOWN), 0);
        EXPECT_EQ(spy::count(client, WM_CLOSE), 0);
        EXPECT_EQ(spy::count(dialog, WM_BUTTON1DOWN), 1); // the dialog itself takes input
        WinPostMsg(dialog, WM_USER + 1, MPVOID, MPVOID);
    });
    driver.then([&] {
        EXPECT_FALSE(inLoop);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client); // back to the owner
        spy::log().clear();
        driver.click(client, 100, 100);
    });
    driver.then([&] { EXPECT_EQ(spy::count(client, WM_BUTTON1DOWN), 1); });
    runWithFrame();
    EXPECT_EQ(driver.stepsRun(), 5u);
}

TEST_F(FrameTest, OnlyAShownWindowIsToldItMoved) {
    HWND box = NULLHANDLE;
    driver.then([&] {
        box = WinCreateWindow(HWND_DESKTOP, "Spy", "Box", 0, 100, 100, 80, 60, client, HWND_TOP, 7,
                              nullptr, nullptr);
        WinSetWindowPos(box, HWND_TOP, 300, 200, 0, 0, SWP_MOVE); // placed before it appears
        EXPECT_EQ(spy::count(box, WM_MOVE), 0);
        WinShowWindow(box, TRUE);
    });
    driver.then([&] { driver.moveWindow(box, 15, -10); }); // the user drags it
    driver.then([&] {
        EXPECT_EQ(spy::count(box, WM_MOVE), 1);
        RECTL pos;
        WinQueryWindowPos(box, &pos);
        EXPECT_EQ(pos.xLeft, 315);
        EXPECT_EQ(pos.yBottom, 190);
        WinDestroyWindow(box);
    });
    runWithFrame();
}

TEST_F(FrameTest, FocusingTheFrameFocusesItsClient) {
    driver.then([&] { EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client); });
    runWithFrame();
}

} // namespace
