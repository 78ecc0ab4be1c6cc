// Keyboard focus and accelerators: no focus ping-pong, disabled windows refuse the focus, keys
// go up to the frame's menu bar, accelerators are translated first and win over mnemonics.
#include "win_spy.h"

#include <gtest/gtest.h>

namespace {

using spy::Entry;

const ACCEL kAccels[] = {
    {AF_VIRTUALKEY, VK_F1, 407}, {AF_CHAR | AF_ALT, 'o', 405}, {AF_VIRTUALKEY | AF_ALT, VK_F4, 403},
    {AF_VIRTUALKEY, VK_F9, 404}, {AF_VIRTUALKEY, VK_F2, 401},
};
const ACCELTABLE kAccelTable = {kAccels, 5, 437};

class InputTest : public spy::SpyTest {
protected:
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    HWND menu = NULLHANDLE; // a Spy window standing in for the menu bar
    HACCEL accel = NULLHANDLE;

    void runWithFrame() {
        int result = driver.run([&] {
            hab = spy::start();
            ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_SHELLPOSITION;
            frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Spy", "Keys", 0,
                                       NULLHANDLE, 1, &client);
            menu = WinCreateWindow(frame, "Spy", "", WS_VISIBLE, 0, 0, 10, 10, frame, HWND_TOP,
                                   FID_MENU, nullptr, nullptr);
            accel = WinCreateAccelTable(hab, &kAccelTable);
            WinSetAccelTable(hab, accel, NULLHANDLE);
            WinSetWindowPos(frame, HWND_TOP, 0, 0, 548, 394, SWP_SIZE);
            WinSetFocus(HWND_DESKTOP, frame);
            spy::loop(hab);
            WinDestroyAccelTable(accel);
            WinDestroyWindow(frame);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }

    std::vector<USHORT> commandsTo(HWND hwnd) const {
        std::vector<USHORT> ids;
        for (const Entry& e : spy::log())
            if (e.hwnd == hwnd && e.msg == WM_COMMAND) {
                EXPECT_EQ(SHORT1FROMMP(e.mp2), CMDSRC_ACCELERATOR);
                ids.push_back(SHORT1FROMMP(e.mp1));
            }
        return ids;
    }
    std::vector<Entry> charsTo(HWND hwnd) const {
        std::vector<Entry> out;
        for (const Entry& e : spy::log())
            if (e.hwnd == hwnd && e.msg == WM_CHAR) out.push_back(e);
        return out;
    }
};

TEST_F(InputTest, AcceleratorsBecomeCommandsForTheClient) {
    struct Case {
        const char* name;
        std::function<void(pm::HeadlessDriver&)> press;
        USHORT command;
    };
    std::vector<Case> cases = {
        {"F2", [](pm::HeadlessDriver& d) { d.key(VK_F2); }, 401},
        {"F9", [](pm::HeadlessDriver& d) { d.key(VK_F9); }, 404},
        {"F1", [](pm::HeadlessDriver& d) { d.key(VK_F1); }, 407},
        {"Alt+F4", [](pm::HeadlessDriver& d) { d.key(VK_F4, KC_ALT); }, 403},
        {"Alt+o", [](pm::HeadlessDriver& d) { d.typeChar('o', KC_ALT); }, 405},
        {"Alt+O", [](pm::HeadlessDriver& d) { d.typeChar('O', KC_ALT | KC_SHIFT); }, 405},
    };
    for (const Case& c : cases) {
        driver.then([&] {
            spy::log().clear();
            c.press(driver);
        });
        driver.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(commandsTo(client), std::vector<USHORT>{c.command});
            EXPECT_TRUE(charsTo(client).empty()); // translated keys are not also delivered
            EXPECT_TRUE(charsTo(menu).empty());
        });
    }
    runWithFrame();
    EXPECT_EQ(driver.stepsRun(), 2 * cases.size());
}

TEST_F(InputTest, KeysWithoutAcceleratorReachTheFocusWindowAndThenTheMenuBar) {
    struct Case {
        const char* name;
        std::function<void(pm::HeadlessDriver&)> press;
        USHORT flags; // KC_* bits that must be set
        USHORT character;
        USHORT virtualKey;
    };
    std::vector<Case> cases = {
        {"Alt+f (a mnemonic)", [](pm::HeadlessDriver& d) { d.typeChar('f', KC_ALT); },
         KC_CHAR | KC_ALT, 'f', 0},
        {"F10", [](pm::HeadlessDriver& d) { d.key(VK_F10); }, KC_VIRTUALKEY, 0, VK_F10},
        {"F2 with Shift", [](pm::HeadlessDriver& d) { d.key(VK_F2, KC_SHIFT); },
         KC_VIRTUALKEY | KC_SHIFT, 0, VK_F2},
        {"a lone Alt", [](pm::HeadlessDriver& d) { d.key(VK_ALT); }, KC_KEYUP | KC_VIRTUALKEY, 0,
         VK_ALT},
    };
    for (const Case& c : cases) {
        driver.then([&] {
            spy::log().clear();
            c.press(driver);
        });
        driver.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(commandsTo(client).empty());
            std::vector<Entry> atClient = charsTo(client), atMenu = charsTo(menu);
            ASSERT_EQ(atClient.size(), 1u);
            ASSERT_EQ(atMenu.size(), 1u); // the client left it to WinDefWindowProc
            USHORT fs = SHORT1FROMMP(atMenu[0].mp1);
            EXPECT_EQ(fs & c.flags, c.flags);
            EXPECT_EQ(SHORT1FROMMP(atMenu[0].mp2), c.character);
            EXPECT_EQ(SHORT2FROMMP(atMenu[0].mp2), c.virtualKey);
        });
    }
    runWithFrame();
}

TEST_F(InputTest, AnAltWithAnotherKeyInBetweenDoesNotEnterTheMenu) {
    driver.then([&] {
        spy::log().clear();
        driver.typeChar('x', KC_ALT);
    });
    driver.then([&] {
        for (const Entry& e : charsTo(menu)) EXPECT_FALSE(SHORT1FROMMP(e.mp1) & KC_KEYUP);
    });
    runWithFrame();
}

TEST_F(InputTest, ADisabledFrameGetsNoAcceleratorsAndNoKeys) {
    driver.then([&] {
        WinEnableWindow(frame, FALSE);
        spy::log().clear();
        driver.key(VK_F2);
        driver.typeChar('o', KC_ALT);
        driver.typeChar('q');
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_COMMAND), 0);
        EXPECT_EQ(spy::count(client, WM_CHAR), 0);
        WinEnableWindow(frame, TRUE);
        spy::log().clear();
        driver.key(VK_F2);
    });
    driver.then([&] { EXPECT_EQ(commandsTo(client), std::vector<USHORT>{401}); });
    runWithFrame();
}

TEST_F(InputTest, AcceleratorsOfTheQueueDoNotReachADialog) {
    HWND dialog = NULLHANDLE;
    driver.then([&] {
        FRAMECDATA data{FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, NULLHANDLE, 0};
        dialog = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Dialog", WS_VISIBLE | FS_DLGBORDER, 100,
                                 100, 200, 100, client, HWND_TOP, 10, &data, nullptr);
        WinSubclassWindow(dialog, spy::SpyProc);
        WinSetFocus(HWND_DESKTOP, dialog);
        spy::log().clear();
        driver.key(VK_F2);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(client, WM_COMMAND), 0);
        EXPECT_EQ(spy::count(dialog, WM_COMMAND), 0);
        EXPECT_EQ(spy::count(dialog, WM_CHAR), 1);
        WinDestroyWindow(dialog);
    });
    runWithFrame();
}

// Two windows that each take the focus back when they lose it.
TEST_F(InputTest, FocusPingPongEndsAndAThirdWindowCanStillTakeTheFocus) {
    HWND a = NULLHANDLE, b = NULLHANDLE, c = NULLHANDLE;
    spy::handlers()[WM_SETFOCUS] = [&](HWND hwnd, MPARAM, MPARAM) -> MRESULT {
        if (hwnd == a || hwnd == b) WinSetFocus(HWND_DESKTOP, hwnd);
        return 0;
    };
    driver.then([&] {
        a = WinCreateWindow(client, "Spy", "a", WS_VISIBLE, 0, 0, 50, 50, client, HWND_TOP, 1,
                            nullptr, nullptr);
        b = WinCreateWindow(client, "Spy", "b", WS_VISIBLE, 60, 0, 50, 50, client, HWND_TOP, 2,
                            nullptr, nullptr);
        c = WinCreateWindow(client, "Spy", "c", WS_VISIBLE, 120, 0, 50, 50, client, HWND_TOP, 3,
                            nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, a);
        spy::log().clear();
        EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, b));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
        // Each hears the other window, and whether it gains or loses the focus.
        EXPECT_TRUE(spy::sequenceIs(spy::only({WM_SETFOCUS}),
                                    {{a, WM_SETFOCUS, true, MPFROMHWND(b), FALSE},
                                     {b, WM_SETFOCUS, true, MPFROMHWND(a), TRUE}}));
        EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, c));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c);
    });
    runWithFrame();
}

TEST_F(InputTest, ADisabledWindowCannotTakeTheFocus) {
    HWND child = NULLHANDLE;
    driver.then([&] {
        child = WinCreateWindow(client, "Spy", "off", WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50,
                                client, HWND_TOP, 1, nullptr, nullptr);
        spy::log().clear();
        EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, child));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
        EXPECT_EQ(spy::count(client, WM_SETFOCUS), 0);
        driver.click(child, 5, 5);
    });
    driver.then([&] {
        EXPECT_EQ(spy::count(child, WM_BUTTON1DOWN), 0);
        EXPECT_EQ(spy::count(client, WM_BUTTON1DOWN), 0); // dropped, not passed to the parent
    });
    runWithFrame();
}

TEST_F(InputTest, ClickingAnotherTopLevelWindowActivatesIt) {
    HWND other = NULLHANDLE;
    driver.then([&] {
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND otherClient;
        other = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Spy", "Other", 0, NULLHANDLE,
                                   2, &otherClient);
        WinSetWindowPos(other, HWND_TOP, 600, 100, 200, 150, SWP_SIZE | SWP_MOVE);
        WinSetFocus(HWND_DESKTOP, frame);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
    });
    driver.then([&] { driver.click(WinWindowFromID(other, FID_CLIENT), 20, 20); }); // now on screen
    driver.then([&] {
        EXPECT_EQ(WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT), other);
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), NULLHANDLE); // the desktop is no window
        WinDestroyWindow(other);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
    });
    runWithFrame();
}

} // namespace

// Half an Alt: the press or the release went elsewhere (Alt+Tab away and back, an Alt+F4 the
// window manager takes), or something came between them. Only a whole lone Alt enters the menu.
TEST_F(InputTest, ALoneAltCountsOnlyWithItsPressAndReleaseAndNothingBetween) {
    using T = pm::BackendEvent::Type;
    auto event = [](T type, uint32_t vk = 0) {
        pm::BackendEvent e;
        e.type = type;
        e.virtualKey = vk;
        return e;
    };
    struct Case {
        const char* name;
        std::vector<pm::BackendEvent> before, between; // around the press, before the release
        bool click = false;                            // a click between press and release
        bool entersMenu;
    };
    const std::vector<Case> cases = {
        {"press and release", {}, {}, false, true},
        {"the focus lost and back before the press",
         {event(T::FocusLost), event(T::FocusGained)},
         {},
         false,
         true},
        {"the focus lost between", {}, {event(T::FocusLost)}, false, false},
        {"the focus gained between", {}, {event(T::FocusGained)}, false, false},
        {"a close request between (Alt+F4 by the host)",
         {},
         {event(T::CloseRequest)},
         false,
         false},
        {"F4 pressed between",
         {},
         {event(T::KeyDown, VK_F4), event(T::KeyUp, VK_F4)},
         false,
         false},
        {"a click between", {}, {}, true, false},
    };
    for (const Case& c : cases) {
        driver.then([&] {
            spy::log().clear();
            pm::HeadlessBackend* b = driver.backend();
            for (const auto& e : c.before) b->queueEvent(e);
            b->queueEvent(event(T::KeyDown, VK_ALT));
            for (const auto& e : c.between) b->queueEvent(e);
            if (c.click) driver.click(client, 5, 5);
            b->queueEvent(event(T::KeyUp, VK_ALT));
        });
        driver.then([&] {
            SCOPED_TRACE(c.name);
            int releases = 0;
            for (const Entry& e : charsTo(menu))
                if ((SHORT1FROMMP(e.mp1) & KC_KEYUP) && SHORT2FROMMP(e.mp2) == VK_ALT) ++releases;
            EXPECT_EQ(releases, c.entersMenu ? 1 : 0);
            WinSetFocus(HWND_DESKTOP, frame); // as the next case expects
        });
    }
    runWithFrame();
}
