// The start-up dialogs: the splash closes at its second tick, and the warning stores its check
// box on OK only, so that a checked box keeps it away at the next start.
#include "game_harness.h"
#include "gpi/image.h"
#include "resources/game_resources.h"

#include <optional>

#include <vector>

namespace {

class StartupDialogsTest : public GameTest {
protected:
    HWND warning() const { return driver().findWindow("Warning"); }
    bool boxChecked() const {
        return WinSendDlgItemMsg(warning(), IDC_DISABLE_WARNING, BM_QUERYCHECK, 0, 0) != 0;
    }
    // The check box's picture, to see its mark come and go.
    std::vector<uint32_t> boxPicture() const {
        std::vector<uint32_t> pixels;
        HWND box = WinWindowFromID(warning(), IDC_DISABLE_WARNING);
        RECTL r;
        WinQueryWindowRect(box, &r);
        for (int y = 0; y < r.yTop; y++)
            for (int x = 0; x < r.xRight; x++) pixels.push_back(driver().pixel(box, x, y));
        return pixels;
    }
};

TEST_F(StartupDialogsTest, SplashClosesAtItsSecondTickAndNotBefore) {
    presetSettings(2);
    then([this] {
        EXPECT_NE(driver().topDialog(), NULLHANDLE);
        EXPECT_EQ(topDialogTitle(), "");
        EXPECT_EQ(game.blueCount, 0) << "the game is set up only after the splash";
        driver().advance(2000);
    });
    then([this] {
        EXPECT_EQ(game.splashTicked, 1);
        EXPECT_NE(driver().topDialog(), NULLHANDLE) << "the first tick only counts";
        driver().advance(1999);
    });
    then([this] {
        EXPECT_NE(driver().topDialog(), NULLHANDLE);
        EXPECT_EQ(game.blueCount, 0);
        EXPECT_FALSE(WinIsWindowVisible(frame()));
        driver().advance(1);
    });
    then([this] {
        EXPECT_EQ(driver().topDialog(), NULLHANDLE);
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_TRUE(WinIsWindowVisible(frame()));
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::Blue));
    });
    runGame();
}

TEST_F(StartupDialogsTest, SplashShowsItsPictureWholeInTheMiddle) {
    const std::optional<pm::Image> expected = pm::decodeBmp(resource_splash, resource_splash_size);
    ASSERT_TRUE(expected.has_value());
    presetSettings(2);
    then([this, &expected] {
        HWND splash = driver().topDialog();
        ASSERT_NE(splash, NULLHANDLE);
        HWND picture = WinWindowFromID(splash, 101);
        ASSERT_NE(picture, NULLHANDLE);
        RECTL r;
        WinQueryWindowRect(picture, &r);
        ASSERT_GE(r.xRight, expected->width);
        ASSERT_GE(r.yTop, expected->height);
        // Pixel for pixel the resource's picture, centred in the static.
        const int left = (r.xRight - expected->width) / 2;
        const int bottom = (r.yTop - expected->height) / 2;
        int differing = 0;
        for (int y = 0; y < expected->height; y++)
            for (int x = 0; x < expected->width; x++)
                differing += driver().pixel(picture, left + x, bottom + y) !=
                             (expected->at(x, expected->height - 1 - y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "pixels unlike the splash picture";
        driver().advance(4000);
    });
    runGame();
}

TEST_F(StartupDialogsTest, OkWithTheBoxCheckedStoresOneAndTheNextStartShowsNoWarning) {
    passSplash();
    then([this] {
        ASSERT_EQ(topDialogTitle(), "Warning");
        EXPECT_FALSE(WinIsWindowVisible(frame())) << "the warning comes before the main window";
        EXPECT_FALSE(boxChecked());
        driver().clickControl(warning(), IDC_DISABLE_WARNING);
    });
    then([this] {
        EXPECT_TRUE(boxChecked());
        driver().clickControl(warning(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(warning(), NULLHANDLE);
        EXPECT_EQ(game.warningDisabled, 1);
        EXPECT_EQ(profileValue("Preferences", "Disable warning"), "1");
    });
    runGame();

    restartProgram();
    passSplash();
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_TRUE(WinIsWindowVisible(frame()));
    });
    runGame();
}

TEST_F(StartupDialogsTest, ToggledTwiceTheBoxStoresZeroAndTheMarkComesAndGoes) {
    passSplash();
    auto unchecked = std::make_shared<std::vector<uint32_t>>();
    then([this, unchecked] {
        *unchecked = boxPicture();
        driver().clickControl(warning(), IDC_DISABLE_WARNING);
    });
    then([this, unchecked] {
        EXPECT_TRUE(boxChecked());
        EXPECT_NE(boxPicture(), *unchecked) << "a checked box shows its mark";
        driver().clickControl(warning(), IDC_DISABLE_WARNING);
    });
    then([this, unchecked] {
        EXPECT_FALSE(boxChecked());
        driver().clickControl(warning(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(game.warningDisabled, 0);
        EXPECT_EQ(profileValue("Preferences", "Disable warning"), "0");
    });
    runGame();

    restartProgram();
    passSplash();
    then([this] { EXPECT_EQ(topDialogTitle(), "Warning"); });
    runGame();
}

TEST_F(StartupDialogsTest, CancelStoresNothingAndTheWarningComesBack) {
    passSplash();
    then([this] { driver().clickControl(warning(), IDC_DISABLE_WARNING); });
    then([this] {
        EXPECT_TRUE(boxChecked());
        driver().key(VK_ESC);
    });
    then([this] {
        EXPECT_EQ(warning(), NULLHANDLE) << "Esc closes the warning";
        EXPECT_EQ(game.warningDisabled, 0);
        EXPECT_EQ(profileValue("Preferences", "Disable warning"), "<missing>");
    });
    runGame();

    restartProgram();
    passSplash();
    then([this] { EXPECT_EQ(topDialogTitle(), "Warning"); });
    runGame();
}

TEST_F(StartupDialogsTest, OtherCommandsLeaveTheWarningOpen) {
    passSplash();
    then([this] {
        WinSendMsg(warning(), WM_COMMAND, MPFROMSHORT(IDC_NEW_GAME), 0);
        WinSendMsg(warning(), WM_COMMAND, MPFROMSHORT(IDM_QUIT), 0);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "Warning");
        EXPECT_EQ(profileValue("Preferences", "Disable warning"), "<missing>");
        driver().clickControl(warning(), DID_OK);
    });
    runGame();
}

} // namespace
