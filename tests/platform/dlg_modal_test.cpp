// The modal dialog: WM_INITDLG, focus, the owner disabled and still served during the loop,
// dismissal (of live dialogs only), nesting, WM_QUIT, placement, close box and moves.
#include "dlg_fixture.h"
#include "tests/support/message_sequence.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

using namespace dlgtest;

namespace {

class ModalDialog : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }

    // Runs the test dialog modally over a shown owner while the steps play the user.
    ULONG runDialog() {
        ULONG result = 0;
        driver.run([&] {
            return withOwner([&](HWND client) {
                result =
                    WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, &params);
                world().dialog = NULLHANDLE;
                afterOwnerEnabled = WinIsWindowEnabled(world().frame);
                afterFocus = WinQueryFocus(HWND_DESKTOP);
                afterDialogExists = WinIsWindow(NULLHANDLE, dialogSeen);
            });
        });
        EXPECT_EQ(driver.error(), "");
        return result;
    }

    HWND control(USHORT id) { return WinWindowFromID(world().dialog, id); }
    HWND focusedControlId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

    pm::HeadlessDriver driver;
    int params = 42;
    HWND dialogSeen = NULLHANDLE;
    BOOL afterOwnerEnabled = FALSE;
    HWND afterFocus = NULLHANDLE;
    BOOL afterDialogExists = TRUE;
};

TEST_F(ModalDialog, OpensServesTheOwnerAndCloses) {
    bool ownerDisabled = false, dialogShown = false;
    HWND focusWhileUp = NULLHANDLE, check = NULLHANDLE;
    driver
        .then([&] {
            dialogSeen = world().dialog;
            ownerDisabled = !WinIsWindowEnabled(world().frame);
            dialogShown = WinIsWindowVisible(world().dialog);
            focusWhileUp = WinQueryFocus(HWND_DESKTOP);
            check = control(kCheck);
            // The owner keeps getting paints and posted messages while the dialog is up.
            world().heard.clear();
            WinInvalidateRect(world().client, nullptr, FALSE);
            WinPostMsg(world().client, WM_USER, MPFROMSHORT(5), MPVOID);
        })
        .then([&] { driver.clickControl(world().dialog, DID_OK); });
    const ULONG result = runDialog();

    EXPECT_FALSE(world().visibleAtInit) << "the dialog is shown only after WM_INITDLG";
    EXPECT_EQ(HWNDFROMMP(world().initMp1), check);
    EXPECT_EQ(world().initMp2, reinterpret_cast<MPARAM>(&params));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(focusWhileUp, check) << "first tab stop";

    // The posted message comes before the paint, and both reach the owner inside the loop.
    std::vector<ULONG> ownerMessages;
    for (const Heard& h : world().heard)
        if (h.hwnd == world().client) ownerMessages.push_back(h.msg);
    ASSERT_GE(ownerMessages.size(), 2u);
    EXPECT_EQ(ownerMessages[0], ULONG(WM_USER));
    EXPECT_EQ(ownerMessages[1], ULONG(WM_PAINT));
    EXPECT_EQ(world().of(WM_USER).at(0).b, 1u) << "while the dialog was up";

    EXPECT_EQ(result, 77u) << "the WinDismissDlg result";
    EXPECT_FALSE(afterDialogExists);
    EXPECT_TRUE(afterOwnerEnabled);
    EXPECT_EQ(afterFocus, world().client);
}

TEST_F(ModalDialog, InitAnsweringTrueKeepsFocusOnTheDialog) {
    world().answerInitTrue = true;
    HWND focus = NULLHANDLE;
    driver.then([&] {
        dialogSeen = world().dialog;
        focus = WinQueryFocus(HWND_DESKTOP);
        driver.key(VK_TAB); // no control has the focus: Tab goes to the first tab stop
    });
    driver.then([&] {
        EXPECT_EQ(focusedControlId(), kCheck);
        driver.clickControl(world().dialog, DID_OK);
    });
    runDialog();
    EXPECT_EQ(focus, dialogSeen);
}

TEST_F(ModalDialog, NestedDialogDisablesItsOwnerDialogOnly) {
    HWND inner = NULLHANDLE;
    bool outerDisabled = false, frameDisabled = false;
    driver.then([&] { driver.clickControl(world().dialog, kNest); })
        .then([&] {
            inner = driver.findWindow("Inner");
            outerDisabled = !WinIsWindowEnabled(world().dialog);
            frameDisabled = !WinIsWindowEnabled(world().frame);
            // Clicks on the disabled outer dialog are dropped.
            driver.clickControl(world().dialog, kGo);
        })
        .then([&] { driver.key(VK_ESC); })
        .then([&] {
            EXPECT_FALSE(WinIsWindow(NULLHANDLE, inner));
            EXPECT_TRUE(WinIsWindowEnabled(world().dialog));
            EXPECT_EQ(focusedControlId(), kNest) << "the focus returns to the button";
            driver.clickControl(world().dialog, DID_OK);
        });
    const ULONG result = runDialog();
    EXPECT_NE(inner, NULLHANDLE);
    EXPECT_TRUE(outerDisabled);
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(world().innerResult, ULONG(DID_CANCEL)) << "Esc ended the inner dialog";
    for (const Heard& h : world().of(WM_COMMAND))
        EXPECT_NE(h.a, kGo) << "click on a disabled dialog";
    EXPECT_EQ(result, 77u);
    EXPECT_TRUE(afterOwnerEnabled);
}

TEST_F(ModalDialog, QuitEndsTheLoopAndIsPostedAgain) {
    bool quitWaiting = false;
    driver.run([&] {
        return withOwner([&](HWND client) {
            WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
            const ULONG result =
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            EXPECT_EQ(result, ULONG(DID_ERROR));
            QMSG qmsg{};
            quitWaiting =
                WinPeekMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE) && qmsg.msg == WM_QUIT;
            EXPECT_TRUE(WinIsWindowEnabled(world().frame));
        });
    });
    EXPECT_EQ(driver.error(), "");
    EXPECT_EQ(world().count(WM_INITDLG), 1);
    EXPECT_TRUE(quitWaiting);
}

TEST_F(ModalDialog, CloseBoxMeansCancelAndMovesReachTheProcedure) {
    driver.then([&] { driver.close(world().dialog); })
        .then([&] { driver.moveWindow(world().dialog, 15, -10); })
        .then([&] { driver.clickControl(world().dialog, DID_OK); });
    runDialog();
    ASSERT_GE(world().of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(world().of(WM_COMMAND)[0].a, ULONG(DID_CANCEL));
    EXPECT_GE(world().count(WM_MOVE), 1);
}

TEST_F(ModalDialog, OnlyALiveDialogCanBeDismissedOrProcessed) {
    driver.run([&] {
        return withOwner([&](HWND client) {
            EXPECT_FALSE(WinDismissDlg(client, 5)) << "a plain window is no dialog";
            EXPECT_EQ(WinProcessDlg(client), ULONG(DID_ERROR));

            const HWND dialog =
                WinLoadDlg(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, &params);
            ASSERT_NE(dialog, NULLHANDLE);
            EXPECT_TRUE(WinDismissDlg(dialog, 7));
            EXPECT_EQ(WinProcessDlg(dialog), 7u) << "dismissed before its loop ran";

            WinDestroyWindow(dialog);
            EXPECT_FALSE(WinDismissDlg(dialog, 7)) << "the dialog's data went with its window";
            EXPECT_EQ(WinProcessDlg(dialog), ULONG(DID_ERROR));
        });
    });
    EXPECT_EQ(driver.error(), "");
}

// Dialog positions, as the desktop counts them (lower-left origin).
RECTL dialogPosition(HWND dialog) {
    RECTL r{};
    WinQueryWindowPos(dialog, &r);
    return r;
}

TEST_F(ModalDialog, StandsRelativeToTheShownOwnerFrame) {
    RECTL place{};
    driver.then([&] {
        place = dialogPosition(world().dialog);
        driver.clickControl(world().dialog, DID_OK);
    });
    runDialog();
    EXPECT_EQ(place.xLeft, 100 + 20);
    EXPECT_EQ(place.yBottom, 100 + 40);
    EXPECT_EQ(place.xRight - place.xLeft, 400);
}

TEST_F(ModalDialog, StaysOnTheScreen) {
    RECTL place{};
    driver.then([&] {
        HWND corner = driver.findWindow("Corner");
        place = dialogPosition(corner);
        driver.key(VK_ESC);
    });
    driver.run([&] {
        return withOwner([&](HWND client) {
            WinDlgBox(HWND_DESKTOP, client, WinDefDlgProc, NULLHANDLE, kCornerDialog, nullptr);
        });
    });
    EXPECT_EQ(driver.error(), "");
    EXPECT_EQ(place.xRight, 1024);
    EXPECT_EQ(place.yTop, 768);
}

TEST_F(ModalDialog, OpenedDuringTheOwnersCreationIsCentred) {
    RECTL place{};
    bool ownerShownMeanwhile = true;
    world().onCreate = [&](HWND client) {
        WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
    };
    driver.then([&] {
        place = dialogPosition(world().dialog);
        ownerShownMeanwhile = WinIsWindowVisible(WinQueryWindow(world().dialog, QW_OWNER));
        driver.clickControl(world().dialog, DID_OK);
    });
    driver.run([&] { return withOwner([](HWND) {}); });
    EXPECT_EQ(driver.error(), "");
    EXPECT_FALSE(ownerShownMeanwhile);
    const LONG width = place.xRight - place.xLeft, height = place.yTop - place.yBottom;
    EXPECT_EQ(width, 400);
    EXPECT_EQ(place.xLeft, (1024 - width) / 2);
    EXPECT_EQ(place.yBottom, (768 - height) / 2);
}

} // namespace

namespace {

// The order of what the windows hear around a modal dialog.
TEST(ModalSequence, CreateInitFocusShowDisableThenEnableDestroy) {
    resetWorld();
    pm::HeadlessDriver driver;
    std::vector<spy::Entry> log;
    HWND check = NULLHANDLE, dialog = NULLHANDLE;
    driver.then([&] {
        dialog = world().dialog;
        check = WinWindowFromID(dialog, kCheck);
        driver.key(VK_ESC); // Cancel: the test procedure only records it
    });
    driver.then([&] { driver.clickControl(world().dialog, DID_OK); });
    driver.run([&] {
        return withOwner([&](HWND client) {
            {
                spy::Recorder recorder;
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
                log = recorder.entries();
            }
        });
    });
    ASSERT_EQ(driver.error(), "");
    const HWND owner = world().frame;
    EXPECT_TRUE(
        spy::containsInOrder(log,
                             {
                                 {dialog, WM_CREATE, true},
                                 {check, WM_CREATE, true},
                                 {dialog, WM_INITDLG, true, MPFROMHWND(check), 0},
                                 {check, WM_SETFOCUS, true, spy::ANY, TRUE},
                                 {dialog, WM_SHOW, true, TRUE, 0},
                                 {owner, WM_ENABLE, true, FALSE, 0},
                                 {dialog, WM_COMMAND, false, MPFROMSHORT(DID_CANCEL), spy::ANY},
                                 {dialog, WM_SHOW, true, FALSE, 0},
                                 {owner, WM_ENABLE, true, TRUE, 0},
                                 {dialog, WM_DESTROY, true, 0, 0},
                             },
                             {"the dialog window is made", "then its controls", "then WM_INITDLG",
                              "then the first tab stop takes the focus", "then the dialog appears",
                              "and its owner is disabled", "Esc", "dismissal hides the dialog",
                              "the owner is enabled again", "and the dialog is destroyed"}));
}

} // namespace
