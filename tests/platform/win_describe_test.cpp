// The windows in words on the headless back end: a dialog's controls with their roles, names,
// states, focus and places, a frame's menu bar with its open pull-down, texts in Unicode, a new
// description only when something changed, announcements, and nothing of it where the back end
// has no screen reader.
#include "dlg_fixture.h"
#include "win/accessible.h"
#include "win/frame.h"
#include "win/menu.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

#include <string>

using namespace dlgtest;

namespace {

constexpr int kScreenHeight = 768; // the headless driver's screen

// The innermost JSON object of the description that holds "name":"<name>" (a control or a
// pull-down row); empty when there is none.
std::string objectNamed(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"name\":\"" + name + "\"");
    if (at == std::string::npos) return "";
    const size_t begin = json.rfind('{', at);
    const size_t end = json.find('}', at);
    return json.substr(begin, end - begin + 1);
}

// "box":[left,top,width,height] of the window as the screen shows it, y counted from the top.
std::string boxOf(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    POINTL corner{0, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
    return "\"box\":[" + std::to_string(corner.x) + "," +
           std::to_string(kScreenHeight - corner.y - r.yTop) + "," + std::to_string(r.xRight) +
           "," + std::to_string(r.yTop) + "]";
}

class Describe : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }

    const std::string& latest() const {
        static const std::string none;
        const auto& all = driver.backend()->descriptions();
        return all.empty() ? none : all.back();
    }
    HWND control(USHORT id) const { return WinWindowFromID(world().dialog, id); }

    void runTestDialog() {
        driver.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(driver.error(), "");
    }

    pm::HeadlessDriver driver;
};

TEST_F(Describe, ADialogsControlsWithRolesNamesStatesFocusAndPlaces) {
    driver.then([&] {
        driver.backend()->setDescribing(true);
        WinSendMsg(control(kCheck), BM_SETCHECK, 1, 0);
        WinSetFocus(HWND_DESKTOP, control(kCheck));
    });
    driver.then([&] {
        const std::string& d = latest();
        EXPECT_NE(d.find("\"focus\":" + std::to_string(control(kCheck)) + ","), std::string::npos)
            << d;
        EXPECT_NE(d.find("\"kind\":\"frame\",\"title\":\"Owner\",\"enabled\":false"),
                  std::string::npos)
            << "the owner is disabled while the modal dialog is up: " << d;
        EXPECT_NE(d.find("\"kind\":\"dialog\",\"title\":\"Test Dialog\",\"enabled\":true"),
                  std::string::npos)
            << d;

        struct Expected {
            const char* name;
            const char* facts; // a run of the control's fields, in their order
        };
        const Expected table[] = {
            {"Label", "\"role\":\"text\",\"name\":\"Label\",\"enabled\":true,\"focused\":false"},
            {"Check", "\"role\":\"checkbox\",\"name\":\"Check\",\"checked\":true,\"enabled\":true,"
                      "\"focused\":true"},
            {"Radio A",
             "\"role\":\"radio\",\"name\":\"Radio A\",\"checked\":false,\"enabled\":true"},
            {"Radio B",
             "\"role\":\"radio\",\"name\":\"Radio B\",\"checked\":false,\"enabled\":false"},
            // The face of the library's OK button reads "OK", whatever its template's text.
            {"OK", "\"role\":\"button\",\"name\":\"OK\",\"default\":false"},
            {"Cancel", "\"role\":\"button\",\"name\":\"Cancel\",\"default\":false"},
            // Enter presses the default button while the focus is on no push button.
            {"Go", "\"role\":\"button\",\"name\":\"Go\",\"default\":true,\"enabled\":true,"
                   "\"focused\":false"},
            {"Nest", "\"role\":\"button\",\"name\":\"Nest\",\"default\":false"},
            {"Group", "\"role\":\"group\",\"name\":\"Group\""},
        };
        for (const Expected& e : table)
            EXPECT_NE(objectNamed(d, e.name).find(e.facts), std::string::npos)
                << e.name << " in " << d;
        EXPECT_EQ(objectNamed(d, "Sample"), "") << "the template's text is not what the face shows";
        EXPECT_EQ(objectNamed(d, "Hidden"), "") << "a hidden control is not on the screen";
        EXPECT_NE(d.find("\"role\":\"image\",\"name\":\"\""), std::string::npos)
            << "the picture static";
        EXPECT_NE(objectNamed(d, "Go").find(boxOf(control(kGo))), std::string::npos) << d;
        EXPECT_NE(objectNamed(d, "Radio B").find(boxOf(control(kRadioOff))), std::string::npos)
            << d;
        driver.key(VK_TAB);
    });
    driver.then([&] {
        const std::string& d = latest();
        EXPECT_NE(objectNamed(d, "Check").find("\"focused\":false"), std::string::npos) << d;
        EXPECT_NE(d.find("\"focus\":" + std::to_string(WinQueryFocus(HWND_DESKTOP)) + ","),
                  std::string::npos);
        EXPECT_NE(WinQueryFocus(HWND_DESKTOP), control(kCheck)) << "Tab moved the focus";
        driver.clickControl(world().dialog, DID_OK);
    });
    runTestDialog();
    EXPECT_EQ(driver.stepsRun(), 3u);
}

TEST_F(Describe, TextsInUnicodeAnnouncementsAndOnlyChangesHandedOver) {
    size_t before = 0;
    driver.then([&] {
        driver.backend()->setDescribing(true);
        // Code page 437: 0x82 is e acute; quotes and backslashes are escaped.
        WinSetWindowText(world().dialog, "Caf\x82 \"1\" \\");
        EXPECT_TRUE(WinAnnounce(world().dialog, "Caf\x82 opens", AN_EVENT));
        EXPECT_TRUE(WinAnnounce(world().dialog, "B2: empty", AN_STATUS));
        EXPECT_FALSE(WinAnnounce(0xDEAD, "nobody", AN_EVENT)) << "no such window";
        EXPECT_FALSE(WinAnnounce(world().dialog, nullptr, AN_EVENT));
    });
    driver.then([&] {
        EXPECT_NE(latest().find("\"title\":\"Caf\xC3\xA9 \\\"1\\\" \\\\\""), std::string::npos)
            << latest();
        before = driver.backend()->descriptions().size();
        driver.mouseMove(world().frame, 5, 5); // changes nothing anyone can see
    });
    driver.then([&] {
        EXPECT_EQ(driver.backend()->descriptions().size(), before)
            << "nothing changed, nothing handed over";
        const auto& heard = driver.backend()->announcements();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].text, "Caf\xC3\xA9 opens");
        EXPECT_FALSE(heard[0].status);
        EXPECT_EQ(heard[1].text, "B2: empty");
        EXPECT_TRUE(heard[1].status);
        driver.clickControl(world().dialog, DID_OK);
    });
    runTestDialog();
    EXPECT_EQ(driver.stepsRun(), 3u);
}

// A back end without a screen reader (every desktop one) is told nothing, and no control is
// asked about itself.
TEST_F(Describe, WithoutAScreenReaderNothingIsDescribedOrAsked) {
    int asked = 0;
    driver.then([&] {
        pm::windowManager()->setSpy([&](HWND, ULONG msg, MPARAM, MPARAM, pm::Delivery) {
            asked += msg == pm::WM_QUERYACCESSFACTS;
        });
        WinSetFocus(HWND_DESKTOP, control(kCheck));
        WinAnnounce(world().dialog, "unheard", AN_EVENT);
    });
    driver.then([&] { driver.clickControl(world().dialog, DID_OK); });
    runTestDialog();
    EXPECT_TRUE(driver.backend() == nullptr || driver.backend()->descriptions().empty());
    EXPECT_EQ(asked, 0);
}

const MENUITEMTEMPLATE kItems[] = {
    {0, "~File", 408, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~New Game\tF2", 401, MIS_TEXT, 0},
    {1, nullptr, MIT_NONE, MIS_SEPARATOR, MIA_DISABLED},
    {1, "~Quit\tAlt+F4", 403, MIS_TEXT, 0},
    {0, "~Game", 409, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Locked", 411, MIS_TEXT, MIA_DISABLED},
};
const MENUTEMPLATE kMenu{kItems, sizeof kItems / sizeof kItems[0], 437};

TEST_F(Describe, AFramesMenuBarItsOpenPullDownAndTheHighlightedItem) {
    HWND frame = NULLHANDLE;
    driver.then([&] {
        driver.backend()->setDescribing(true);
        driver.key(VK_F10);
    });
    driver.then([&] {
        const std::string& d = latest();
        EXPECT_NE(
            d.find("\"menu\":{\"mode\":\"bar\",\"items\":[{\"name\":\"File\",\"selected\":true"),
            std::string::npos)
            << d;
        EXPECT_EQ(d.find("New Game"), std::string::npos) << "no pull-down is open yet: " << d;
        driver.key(VK_DOWN);
    });
    driver.then([&] {
        const std::string& d = latest();
        EXPECT_NE(d.find("\"mode\":\"open\""), std::string::npos) << d;
        const std::string newGame = objectNamed(d, "New Game");
        EXPECT_NE(newGame.find("\"shortcut\":\"F2\",\"enabled\":true,\"highlighted\":true"),
                  std::string::npos)
            << d;
        EXPECT_NE(objectNamed(d, "Quit").find(
                      "\"shortcut\":\"Alt+F4\",\"enabled\":true,\"highlighted\":false"),
                  std::string::npos)
            << d;
        EXPECT_NE(d.find("{\"separator\":true,"), std::string::npos) << d;
        // The row's place: the top row of the pull-down, as wide as the pull-down.
        HWND pullDown = pm::pullDownOf(pm::windowManager()->find(frame)->frame->menu);
        ASSERT_NE(pullDown, NULLHANDLE);
        const auto rows = pm::MenuLayout::rows(pm::parseMenu(&kMenu)[0]);
        RECTL r{};
        WinQueryWindowRect(pullDown, &r);
        POINTL corner{0, 0};
        WinMapWindowPoints(pullDown, HWND_DESKTOP, &corner, 1);
        const std::string row = "\"box\":[" + std::to_string(corner.x) + "," +
                                std::to_string(kScreenHeight - corner.y - r.yTop + rows[0].first) +
                                "," + std::to_string(r.xRight) + "," +
                                std::to_string(rows[0].second) + "]";
        EXPECT_NE(newGame.find(row), std::string::npos) << newGame << " expected " << row;
        driver.key(VK_RIGHT);
    });
    driver.then([&] {
        const std::string& d = latest();
        EXPECT_NE(objectNamed(d, "Locked").find("\"enabled\":false,\"highlighted\":true"),
                  std::string::npos)
            << "a disabled item may be highlighted, and is told as disabled: " << d;
        EXPECT_EQ(d.find("New Game"), std::string::npos) << "File's pull-down has closed: " << d;
        driver.key(VK_ESC);
        driver.key(VK_ESC);
    });
    driver.then([&] {
        EXPECT_NE(latest().find("\"menu\":{\"mode\":\"idle\""), std::string::npos) << latest();
    });
    const int result = driver.run([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "DescribeClient", WinDefWindowProc, 0, 0);
        HWND client = NULLHANDLE;
        ULONG flags = FCF_TITLEBAR | FCF_BORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "DescribeClient", "Menus", 0,
                                   NULLHANDLE, 1, &client);
        pm::windowManager()->find(frame)->frame->menu = pm::createMenuBar(frame, &kMenu);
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
    EXPECT_EQ(driver.stepsRun(), 5u);
}

} // namespace
