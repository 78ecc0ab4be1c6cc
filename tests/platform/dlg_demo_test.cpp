// The platform demo's dialog, played with the mouse and the keyboard. The dialog's source is
// compiled into this test, since the demo program itself is an executable.
#include "platform/demo/demo_dialog.cpp"

#include "dlg_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace dlgtest;

namespace {

class DemoDialog : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        demoChoices = DemoDialogChoices{};
    }

    ULONG run() {
        ULONG result = 0;
        driver.run([&] { return withOwner([&](HWND client) { result = runDemoDialog(client); }); });
        EXPECT_EQ(driver.error(), "");
        return result;
    }

    HWND dialog() const { return driver.findWindow("Platform Dialog Demo"); }
    MRESULT checked(USHORT id) const {
        return WinSendDlgItemMsg(dialog(), id, BM_QUERYCHECK, MPVOID, MPVOID);
    }
    std::string text(USHORT id) const {
        char buffer[128] = {};
        WinQueryWindowText(WinWindowFromID(dialog(), id), sizeof buffer, buffer);
        return buffer;
    }

    pm::HeadlessDriver driver;
};

TEST_F(DemoDialog, MouseAndKeyboardChangeTheChoicesAndOkKeepsThem) {
    std::vector<MRESULT> marks;
    std::string summary;
    driver
        .then([&] {
            marks = {checked(IDC_DEMO_SOUND), checked(IDC_DEMO_HINTS), checked(IDC_DEMO_MEDIUM)};
            driver.clickControl(dialog(), "Large");
        })
        .then([&] {
            marks.push_back(checked(IDC_DEMO_LARGE));
            marks.push_back(checked(IDC_DEMO_MEDIUM));
            driver.key(VK_TAB, KC_SHIFT); // from Large back to Medium
        })
        .then([&] { driver.key(VK_TAB, KC_SHIFT); }) // Small
        .then([&] { driver.key(VK_TAB, KC_SHIFT); }) // Hints
        .then([&] { driver.key(VK_SPACE); })         // Hints on
        .then([&] { driver.key(VK_NEWLINE); })       // Apply, the default button
        .then([&] {
            marks.push_back(checked(IDC_DEMO_HINTS));
            summary = text(IDC_DEMO_SUMMARY);
            driver.clickControl(dialog(), DID_OK);
        });
    EXPECT_EQ(run(), ULONG(DID_OK));
    const std::vector<MRESULT> expected = {1, 0, 1, 1, 0, 1};
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(summary, "Applied 1: sound on, hints on, large.");
    EXPECT_TRUE(demoChoices.hints);
    EXPECT_EQ(demoChoices.size, 2);
}

TEST_F(DemoDialog, EscapeCancelsAndKeepsTheOldChoices) {
    driver.then([&] { driver.clickControl(dialog(), IDC_DEMO_SOUND); }).then([&] {
        driver.key(VK_ESC);
    });
    EXPECT_EQ(run(), ULONG(DID_CANCEL));
    EXPECT_TRUE(demoChoices.sound);
}

} // namespace
