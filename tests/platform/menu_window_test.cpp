// The menu bar in a frame on the headless back end: keys, clicks, the commands it posts, and
// the frame's picture after a pull-down closes.
#include "testing/headless_driver.h"
#include "win/frame.h"
#include "win/menu.h"
#include "win/window_manager.h"

#include "pm.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const MENUITEMTEMPLATE kItems[] = {
    {0, "~File", 408, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~New Game\tF2", 401, MIS_TEXT, 0},
    {1, nullptr, MIT_NONE, MIS_SEPARATOR, MIA_DISABLED},
    {1, "~Quit\tAlt+F4", 403, MIS_TEXT, 0},
    {0, "~Game", 409, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Pass\tF9", 404, MIS_TEXT, 0},
    {1, "Player ~Options...\tAlt+O", 405, MIS_TEXT, 0},
    {1, "~Locked", 411, MIS_TEXT, MIA_DISABLED},
    {0, "~Help", 410, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "Instructions...", 406, MIS_TEXT, 0},
    {1, "~About...\tF1", 407, MIS_TEXT, 0},
};
const MENUTEMPLATE kMenu{kItems, sizeof kItems / sizeof kItems[0], 437};

constexpr uint32_t kClientColour = 0x00A0A4; // what the client paints, once

// What the client received, and whether it has painted.
std::vector<std::pair<USHORT, USHORT>> commands;
int clientPaints = 0;
std::vector<USHORT> clientKeys; // virtual keys pressed that reached the client

MRESULT clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_COMMAND:
        commands.emplace_back(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
        return 0;
    case WM_PAINT: {
        // Like the game, the client draws its picture once and later paints nothing: whatever
        // covered it must leave its pixels as they were.
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
        if (clientPaints++ == 0) {
            RECTL all{};
            WinQueryWindowRect(hwnd, &all);
            WinFillRect(hps, &all, RGB_COLOR(0x00, 0xA0, 0xA4));
        }
        WinEndPaint(hps);
        return 0;
    }
    case WM_ERASEBACKGROUND:
        return FALSE;
    case WM_CHAR: {
        // Like the game's board, the client uses the arrows and Enter itself.
        const USHORT flags = SHORT1FROMMP(mp1), key = SHORT2FROMMP(mp2);
        if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) break;
        clientKeys.push_back(key);
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
            key == VK_NEWLINE)
            return TRUE;
        break;
    }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MenuWindow : public testing::Test {
protected:
    void SetUp() override {
        commands.clear();
        clientPaints = 0;
        clientKeys.clear();
    }

    // Runs a frame with the menu bar, 400 x 300 at (50, 50); the steps see frame, bar, client.
    void run() {
        const int result = driver.run([this] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, "MenuTestClient", clientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_BORDER;
            frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "MenuTestClient", "Menu test", 0,
                                       NULLHANDLE, 1, &client);
            pm::windowManager()->find(frame)->frame->menu = pm::createMenuBar(frame, &kMenu);
            bar = pm::windowManager()->find(frame)->frame->menu;
            WinSetWindowPos(frame, HWND_TOP, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
            pm::layoutFrame(frame);
            WinSetFocus(HWND_DESKTOP, client);
            QMSG q;
            while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
            WinDestroyWindow(frame);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }

    // Middle of a bar item, in bar coordinates.
    POINTL barItem(int index) const {
        const auto edges = pm::MenuLayout::barItems(pm::parseMenu(&kMenu));
        return POINTL{(edges[size_t(index)].first + edges[size_t(index)].second) / 2, 10};
    }
    // Middle of a pull-down row, in the pull-down's coordinates.
    POINTL row(HWND pullDown, int barIndex, int rowIndex) const {
        const auto rows = pm::MenuLayout::rows(pm::parseMenu(&kMenu)[size_t(barIndex)]);
        RECTL r{};
        WinQueryWindowRect(pullDown, &r);
        return POINTL{r.xRight / 2,
                      r.yTop - rows[size_t(rowIndex)].first - rows[size_t(rowIndex)].second / 2};
    }

    pm::HeadlessDriver driver;
    HWND frame = NULLHANDLE, bar = NULLHANDLE, client = NULLHANDLE;
};

using Commands = std::vector<std::pair<USHORT, USHORT>>;

TEST_F(MenuWindow, KeyboardF10ArrowsEnterPostsTheCommand) {
    driver.then([&] { driver.key(VK_F10); })
        .then([&] {
            EXPECT_EQ(driver.pixel(bar, barItem(0).x, 4), 0x000080u) << "File is lit";
            driver.key(VK_RIGHT);
            driver.key(VK_DOWN);
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("File"), NULLHANDLE);
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE) << "Down opens the Game pull-down";
            const POINTL first = row(game, 1, 0);
            EXPECT_EQ(driver.pixel(game, 4, first.y), 0x000080u) << "its first item is lit";
            driver.key(VK_DOWN);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("Game"), NULLHANDLE) << "choosing closes the pull-down";
            EXPECT_EQ(commands, (Commands{{405, CMDSRC_MENU}}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(MenuWindow, WhileTheMenuIsInUseTheClientGetsNoKeys) {
    driver.then([&] { driver.key(VK_F10); })
        .then([&] {
            // Bar selected, then a pull-down open: the keys are the menu's.
            driver.key(VK_RIGHT);
            driver.key(VK_DOWN);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{404, CMDSRC_MENU}})) << "Game, Pass";
            EXPECT_EQ(clientKeys, std::vector<USHORT>{VK_F10});
            driver.key(VK_LEFT); // the menu is idle again: the client's
        })
        .then([&] {
            EXPECT_EQ(clientKeys, (std::vector<USHORT>{VK_F10, VK_LEFT}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(MenuWindow, AltMnemonicSeparatorSkippedAndEscapeLevels) {
    driver.then([&] { driver.typeChar('f', KC_ALT); })
        .then([&] {
            EXPECT_NE(driver.findWindow("File"), NULLHANDLE);
            driver.key(VK_ESC);
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("File"), NULLHANDLE) << "Esc closes the pull-down";
            EXPECT_EQ(driver.pixel(bar, barItem(0).x, 4), 0x000080u) << "the bar item stays lit";
            driver.key(VK_ESC);
        })
        .then([&] {
            EXPECT_NE(driver.pixel(bar, barItem(0).x, 4), 0x000080u)
                << "a second Esc leaves the bar";
            driver.typeChar('n'); // a plain letter no longer belongs to the menu
            driver.typeChar('f', KC_ALT);
            driver.key(VK_DOWN);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{403, CMDSRC_MENU}})) << "Down skipped the separator";
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 5u);
}

TEST_F(MenuWindow, LoneAltSelectsTheBarAndLettersChoose) {
    driver.then([&] { driver.key(VK_ALT); })
        .then([&] {
            EXPECT_EQ(driver.pixel(bar, barItem(0).x, 4), 0x000080u);
            driver.typeChar('h');
        })
        .then([&] {
            EXPECT_NE(driver.findWindow("Help"), NULLHANDLE);
            driver.typeChar('a');
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{407, CMDSRC_MENU}}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(MenuWindow, MouseOpensChoosesAndIgnoresSeparatorAndDisabledItems) {
    driver.then([&] { driver.click(bar, barItem(0).x, barItem(0).y); })
        .then([&] {
            HWND file = driver.findWindow("File");
            ASSERT_NE(file, NULLHANDLE);
            const POINTL separator = row(file, 0, 1);
            driver.click(file, separator.x, separator.y);
        })
        .then([&] {
            HWND file = driver.findWindow("File");
            ASSERT_NE(file, NULLHANDLE) << "a click on the separator keeps the pull-down open";
            EXPECT_TRUE(commands.empty());
            driver.click(bar, barItem(1).x, barItem(1).y);
        })
        .then([&] {
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE) << "a click on another bar item switches pull-downs";
            EXPECT_EQ(driver.findWindow("File"), NULLHANDLE);
            const POINTL locked = row(game, 1, 2);
            driver.click(game, locked.x, locked.y);
        })
        .then([&] {
            EXPECT_TRUE(commands.empty()) << "a disabled item cannot be chosen";
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE);
            const POINTL pass = row(game, 1, 0);
            driver.click(game, pass.x, pass.y);
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("Game"), NULLHANDLE);
            EXPECT_EQ(commands, (Commands{{404, CMDSRC_MENU}}));
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the client keeps the keyboard";
            driver.typeChar('f', KC_ALT);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{404, CMDSRC_MENU}, {401, CMDSRC_MENU}}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 7u);
}

TEST_F(MenuWindow, ClickElsewhereClosesAndTheClientKeepsItsPixels) {
    RECTL under{};
    driver
        .then([&] {
            EXPECT_EQ(driver.pixel(client, 20, 150), kClientColour);
            driver.click(bar, barItem(0).x, barItem(0).y);
        })
        .then([&] {
            HWND file = driver.findWindow("File");
            ASSERT_NE(file, NULLHANDLE);
            // Where the pull-down lies over the client.
            WinQueryWindowPos(file, &under);
            POINTL corners[2] = {{under.xLeft, under.yBottom}, {under.xRight, under.yTop}};
            WinMapWindowPoints(HWND_DESKTOP, client, corners, 2);
            under = RECTL{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
            RECTL clientRect{};
            WinQueryWindowRect(client, &clientRect);
            EXPECT_GT(under.yTop, clientRect.yTop - 5) << "the pull-down hangs over the client";
            EXPECT_LT(under.yBottom, clientRect.yTop - 40);
            driver.click(client, 300, 20); // nowhere near the menu
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("File"), NULLHANDLE) << "a click elsewhere closes it";
            EXPECT_TRUE(commands.empty());
            EXPECT_GE(clientPaints, 1);
            RECTL clientRect{};
            WinQueryWindowRect(client, &clientRect);
            int stale = 0;
            for (LONG y = std::max<LONG>(0, under.yBottom);
                 y < std::min(under.yTop, clientRect.yTop); ++y)
                for (LONG x = std::max<LONG>(0, under.xLeft); x < under.xRight; ++x)
                    stale += driver.pixel(client, x, y) != kClientColour;
            EXPECT_EQ(stale, 0) << "the client's picture under the pull-down is intact";
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 3u);
}

TEST_F(MenuWindow, ADialogDisablingTheFrameClosesTheMenu) {
    driver.then([&] { driver.typeChar('g', KC_ALT); })
        .then([&] {
            ASSERT_NE(driver.findWindow("Game"), NULLHANDLE);
            WinEnableWindow(frame, FALSE); // what a modal dialog does to its owner's frame
        })
        .then([&] {
            EXPECT_EQ(driver.findWindow("Game"), NULLHANDLE);
            EXPECT_NE(WinQueryCapture(HWND_DESKTOP), bar);
            WinEnableWindow(frame, TRUE);
            driver.key(VK_NEWLINE); // no pull-down is open: Enter chooses nothing
            driver.typeChar('f', KC_ALT);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{401, CMDSRC_MENU}}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(MenuWindow, HostFocusOnThePullDownLeavesTheKeyboardWithTheClient) {
    // A host without a window manager gives every new surface the keyboard, the pull-down's too.
    driver.then([&] { driver.typeChar('g', KC_ALT); })
        .then([&] {
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE);
            pm::BackendEvent focus;
            focus.type = pm::BackendEvent::Type::FocusGained;
            focus.surface = pm::windowManager()->find(game)->surface;
            driver.backend()->queueEvent(focus);
        })
        .then([&] {
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
            driver.key(VK_DOWN);
            driver.key(VK_NEWLINE);
        })
        .then([&] {
            EXPECT_EQ(commands, (Commands{{405, CMDSRC_MENU}}));
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

} // namespace
