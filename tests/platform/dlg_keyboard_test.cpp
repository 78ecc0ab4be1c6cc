// The dialog keyboard and the controls' behaviour: Tab walks, Enter, Esc, Space, and check boxes
// and radio buttons that report clicks without checking themselves.
#include "dlg_fixture.h"

#include <gtest/gtest.h>

using namespace dlgtest;

namespace {

class DialogInput : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }

    void run() {
        driver.then([&] { driver.clickControl(world().dialog, DID_OK); });
        driver.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(driver.error(), "");
    }

    // Puts the focus on a control before the next step.
    void focusOn(USHORT id) {
        driver.then([id] { WinSetFocus(HWND_DESKTOP, WinWindowFromID(world().dialog, id)); });
    }

    // The commands (or control notifications) the dialog heard before its closing OK.
    std::vector<ULONG> heardIds(ULONG msg) {
        std::vector<ULONG> ids;
        for (const Heard& h : world().of(msg)) ids.push_back(h.a);
        if (msg == WM_COMMAND && !ids.empty() && ids.back() == DID_OK) ids.pop_back();
        return ids;
    }

    static USHORT focusedId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

    pm::HeadlessDriver driver;
};

TEST_F(DialogInput, TabWalksTheTabStopsInTemplateOrder) {
    struct Case {
        ULONG key;
        ULONG modifiers;
        std::vector<USHORT> visits; // from the first tab stop
    };
    // Radio B is disabled and Hidden is not shown: both are skipped.
    const Case cases[] = {
        {VK_TAB, 0, {kRadioA, DID_OK, DID_CANCEL, kGo, kNest, kCheck, kRadioA}},
        {VK_BACKTAB, 0, {kNest, kGo, DID_CANCEL, DID_OK, kRadioA, kCheck}},
        {VK_TAB, KC_SHIFT, {kNest, kGo, DID_CANCEL}},
    };
    for (const Case& c : cases) {
        resetWorld();
        pm::HeadlessDriver local;
        std::vector<USHORT> visited;
        for (size_t i = 0; i < c.visits.size(); ++i)
            local.then([&, i] {
                if (i > 0) visited.push_back(focusedId());
                local.key(c.key, c.modifiers);
            });
        local.then([&] {
            visited.push_back(focusedId());
            local.clickControl(world().dialog, DID_OK);
        });
        local.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(local.error(), "");
        EXPECT_EQ(visited, c.visits) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST_F(DialogInput, EnterPressesTheFocusedOrTheDefaultButton) {
    struct Case {
        USHORT focus;
        ULONG key;
        ULONG expected;
    };
    const Case cases[] = {
        {kCheck, VK_NEWLINE, kGo},            // not a button: the default push button
        {kRadioA, VK_ENTER, kGo},             // the keypad's Enter too
        {DID_CANCEL, VK_NEWLINE, DID_CANCEL}, // a focused push button is pressed itself
        {kNest + 0, VK_ESC, DID_CANCEL},      // Esc asks for Cancel wherever the focus is
    };
    for (const Case& c : cases) {
        resetWorld();
        pm::HeadlessDriver local;
        local.then([&] { WinSetFocus(HWND_DESKTOP, WinWindowFromID(world().dialog, c.focus)); })
            .then([&] { local.key(c.key); })
            .then([&] { local.clickControl(world().dialog, DID_OK); });
        local.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(local.error(), "");
        const auto commands = world().of(WM_COMMAND);
        ASSERT_EQ(commands.size(), 2u) << "focus " << c.focus << " key " << c.key;
        EXPECT_EQ(commands[0].a, c.expected) << "focus " << c.focus << " key " << c.key;
        EXPECT_EQ(world().count(WM_CONTROL), 0);
    }
}

TEST_F(DialogInput, PushButtonsReportTheirIdAsAPushButtonCommand) {
    driver.then([&] { driver.clickControl(world().dialog, kGo); });
    focusOn(DID_CANCEL);
    driver.then([&] { driver.key(VK_SPACE); });
    run();
    const auto commands = world().of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].a, kGo);
    EXPECT_EQ(commands[0].b, ULONG(CMDSRC_PUSHBUTTON));
    EXPECT_EQ(commands[1].a, ULONG(DID_CANCEL));
    EXPECT_EQ(commands[1].b, ULONG(CMDSRC_PUSHBUTTON));
}

TEST_F(DialogInput, ReleaseOutsideTheButtonCancelsThePress) {
    bool pressedWhileHeld = false;
    driver.then([&] {
        HWND go = WinWindowFromID(world().dialog, kGo);
        driver.mouseMove(go, 5, 5);
        driver.mouseDown(go, 5, 5);
    });
    driver.then([&] {
        HWND go = WinWindowFromID(world().dialog, kGo);
        pressedWhileHeld = WinQueryCapture(HWND_DESKTOP) == go;
        driver.mouseMove(go, 200, 5);
        driver.mouseUp(go, 200, 5);
    });
    run();
    EXPECT_TRUE(pressedWhileHeld);
    EXPECT_TRUE(heardIds(WM_COMMAND).empty());
}

TEST_F(DialogInput, CheckBoxesAndRadioButtonsOnlyReport) {
    std::vector<MRESULT> states;
    auto recordStates = [&] {
        states.push_back(WinSendDlgItemMsg(world().dialog, kCheck, BM_QUERYCHECK, 0, 0));
        states.push_back(WinSendDlgItemMsg(world().dialog, kRadioA, BM_QUERYCHECK, 0, 0));
    };
    driver.then([&] { driver.clickControl(world().dialog, kCheck); })
        .then([&] { driver.clickControl(world().dialog, kRadioA); })
        .then([&] {
            recordStates();
            driver.key(VK_SPACE); // the radio button clicked last has the focus
        })
        .then([&] {
            // The dialog sets the marks itself.
            WinSendDlgItemMsg(world().dialog, kCheck, BM_SETCHECK, MPFROMSHORT(1), 0);
            WinSendDlgItemMsg(world().dialog, kRadioA, BM_SETCHECK, MPFROMSHORT(1), 0);
            recordStates();
            driver.clickControl(world().dialog, kCheck);
        })
        .then([&] {
            recordStates();
            driver.clickControl(world().dialog, kRadioOff); // disabled: reports nothing
        });
    run();
    const std::vector<MRESULT> expected = {0, 0, 1, 1, 1, 1};
    EXPECT_EQ(states, expected);
    const auto controls = world().of(WM_CONTROL);
    ASSERT_EQ(controls.size(), 4u);
    const ULONG ids[] = {kCheck, kRadioA, kRadioA, kCheck};
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].a, ids[i]) << i;
        EXPECT_EQ(controls[i].b, ULONG(BN_CLICKED)) << i;
    }
    EXPECT_TRUE(heardIds(WM_COMMAND).empty());
}

TEST_F(DialogInput, SetCheckAnswersThePreviousState) {
    std::vector<MRESULT> answers;
    driver.then([&] {
        for (MPARAM state : {1, 1, 0, 0})
            answers.push_back(
                WinSendDlgItemMsg(world().dialog, kRadioOff, BM_SETCHECK, MPFROMSHORT(state), 0));
        // Messages to an id the dialog does not have answer 0.
        answers.push_back(WinSendDlgItemMsg(world().dialog, 999, BM_QUERYCHECK, 0, 0));
    });
    run();
    const std::vector<MRESULT> expected = {0, 1, 1, 0, 0};
    EXPECT_EQ(answers, expected);
}

} // namespace

namespace {

const DLGITEMTEMPLATE kNoDefaultControls[] = {
    {WC_BORCHECK, 7, "Box", 3, WS_VISIBLE | WS_TABSTOP, 1, 4, 30, 60, 10, 0, nullptr, 0},
    {WC_BORBTN, DID_OK, nullptr, 0, WS_VISIBLE | WS_TABSTOP, 0, 4, 4, 43, 20, 0, nullptr, 0},
};
const DLGTEMPLATE kNoDefault = {437,
                                0,
                                {WC_FRAME, 100, "No default", 10, WS_VISIBLE, FS_DLGBORDER, 0, 0,
                                 100, 50, FCF_TITLEBAR, nullptr, 0},
                                kNoDefaultControls,
                                2};

TEST(DialogEnter, WithoutADefaultButtonEnterMeansOk) {
    resetWorld();
    pm::HeadlessDriver driver;
    USHORT focused = 0;
    ULONG result = 0;
    driver.then([&] {
        focused = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
        driver.key(VK_NEWLINE);
    });
    driver.run([&] {
        return withOwner([&](HWND client) {
            // The default procedure ends the dialog with the command it is given.
            HWND dialog = WinCreateDlg(HWND_DESKTOP, client, WinDefDlgProc, &kNoDefault, nullptr);
            result = WinProcessDlg(dialog);
            WinDestroyWindow(dialog);
        });
    });
    EXPECT_EQ(driver.error(), "");
    EXPECT_EQ(focused, 7) << "the check box, not the button, had the focus";
    EXPECT_EQ(result, ULONG(DID_OK));
}

} // namespace
