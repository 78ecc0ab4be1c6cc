// The Player Options dialog: check and enable states from the game's settings, the buttons that
// never check themselves, OK storing all three keys, Cancel storing nothing, and the focus.
#include "game_harness.h"
#include "ai/search.h"
#include "resources/strengths.h"

namespace {

class OptionsDialogTest : public GameTest {
protected:
    HWND options() const { return driver().findWindow("Player Options"); }
    bool checked(ULONG id) const {
        return WinSendDlgItemMsg(options(), id, BM_QUERYCHECK, 0, 0) != 0;
    }
    bool enabled(ULONG id) const { return WinIsWindowEnabled(WinWindowFromID(options(), id)); }
    void openOptions() {
        then([this] { driver().typeChar('o', KC_ALT); });
    }
    void expectLevelsEnabled(bool on) const {
        for (ULONG id = FIRST_STRENGTH_ID; id <= LAST_STRENGTH_ID; id++)
            EXPECT_EQ(enabled(id), on) << "level button " << id;
    }
    void expectOnlyLevelChecked(ULONG checkedId) const {
        for (ULONG id = FIRST_STRENGTH_ID; id <= LAST_STRENGTH_ID; id++)
            EXPECT_EQ(checked(id), id == checkedId) << "level button " << id;
    }
};

TEST_F(OptionsDialogTest, TwoPlayersDisableTheLevelsWhichKeepTheirCheck) {
    presetSettings(2, false, 2);
    passSplash();
    openOptions();
    then([this] {
        ASSERT_NE(options(), NULLHANDLE);
        EXPECT_TRUE(checked(IDC_TWO_PLAYERS));
        EXPECT_FALSE(checked(IDC_ONE_PLAYER));
        EXPECT_FALSE(checked(IDC_RED_FIRST));
        expectLevelsEnabled(false);
        expectOnlyLevelChecked(IDC_EXPERT);
        driver().clickControl(options(), IDC_EXPERT); // disabled: nothing happens
        driver().clickControl(options(), IDC_ONE_PLAYER);
    });
    then([this] {
        EXPECT_TRUE(checked(IDC_ONE_PLAYER));
        EXPECT_FALSE(checked(IDC_TWO_PLAYERS));
        expectLevelsEnabled(true);
        expectOnlyLevelChecked(IDC_EXPERT);
        driver().clickControl(options(), IDC_ONE_PLAYER); // already checked: stays checked
    });
    then([this] {
        EXPECT_TRUE(checked(IDC_ONE_PLAYER));
        EXPECT_FALSE(checked(IDC_TWO_PLAYERS));
        driver().clickControl(options(), IDC_TWO_PLAYERS);
    });
    then([this] {
        EXPECT_TRUE(checked(IDC_TWO_PLAYERS));
        expectLevelsEnabled(false);
        expectOnlyLevelChecked(IDC_EXPERT);
        driver().clickControl(options(), IDC_ONE_PLAYER);
    });
    then([this] {
        expectLevelsEnabled(true);
        expectOnlyLevelChecked(IDC_EXPERT);
        driver().clickControl(options(), IDC_BEGINNER);
    });
    then([this] {
        expectOnlyLevelChecked(IDC_BEGINNER);
        driver().clickControl(options(), IDC_BEGINNER); // already checked: stays checked
    });
    then([this] {
        expectOnlyLevelChecked(IDC_BEGINNER);
        driver().clickControl(options(), IDC_RED_FIRST);
    });
    then([this] {
        EXPECT_TRUE(checked(IDC_RED_FIRST));
        driver().clickControl(options(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(options(), NULLHANDLE);
        EXPECT_EQ(game.playerCount, 1);
        EXPECT_EQ(game.level, 0);
        EXPECT_EQ(game.redMovesFirst, 1);
        EXPECT_EQ(game.turn, SIDE_BLUE) << "the game in progress keeps its side to move";
        EXPECT_EQ(profileValue("Options", "Number"), "1");
        EXPECT_EQ(profileValue("Options", "Level"), "0");
        EXPECT_EQ(profileValue("Options", "Who's first"), "1");
        driver().key(VK_F2);
    });
    then([] { EXPECT_EQ(game.turn, SIDE_BLUE) << "Red opened and the computer answered"; });
    runGame();
}

TEST_F(OptionsDialogTest, OkWithoutChangesWritesAllThreeKeys) {
    setProfile("Preferences", "Disable warning", "1");
    passSplash();
    openOptions();
    then([this] {
        // No stored options: two players, Beginner, Blue first.
        EXPECT_TRUE(checked(IDC_TWO_PLAYERS));
        expectOnlyLevelChecked(IDC_BEGINNER);
        EXPECT_EQ(profileValue("Options", "Number"), "<missing>");
        driver().clickControl(options(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(options(), NULLHANDLE);
        EXPECT_EQ(profileValue("Options", "Who's first"), "0");
        EXPECT_EQ(profileValue("Options", "Level"), "0");
        EXPECT_EQ(profileValue("Options", "Number"), "2");
    });
    runGame();
}

TEST_F(OptionsDialogTest, CancelAndOtherCommandsChangeNothing) {
    setProfile("Preferences", "Disable warning", "1");
    passSplash();
    openOptions();
    then([this] {
        driver().clickControl(options(), IDC_ONE_PLAYER);
        driver().clickControl(options(), IDC_IMPOSSIBLE);
        driver().clickControl(options(), IDC_RED_FIRST);
    });
    then([this] {
        WinSendMsg(options(), WM_COMMAND, MPFROMSHORT(IDM_NEWGAME), 0);
        EXPECT_NE(options(), NULLHANDLE) << "an unknown command leaves the dialog open";
        driver().clickControl(options(), DID_CANCEL);
    });
    then([this] {
        EXPECT_EQ(options(), NULLHANDLE);
        EXPECT_EQ(game.playerCount, 2);
        EXPECT_EQ(game.level, 0);
        EXPECT_EQ(game.redMovesFirst, 0);
        EXPECT_EQ(profileValue("Options", "Number"), "<missing>");
        EXPECT_EQ(profileValue("Options", "Level"), "<missing>");
        EXPECT_EQ(profileValue("Options", "Who's first"), "<missing>");
    });
    runGame();
}

TEST_F(OptionsDialogTest, FocusStaysOnTheDialogForImpossibleOnlyAndGoesToRedMakesOtherwise) {
    for (int level = 0; level < STRENGTH_COUNT; level++) {
        SCOPED_TRACE(level);
        restartProgram();
        presetSettings(1, false, level);
        passSplash();
        openOptions();
        then([this, level] {
            ASSERT_NE(options(), NULLHANDLE);
            expectLevelsEnabled(true);
            expectOnlyLevelChecked(STRENGTHS[level].controlId);
            const HWND expected =
                level == STRENGTH_COUNT - 1 ? options() : WinWindowFromID(options(), IDC_RED_FIRST);
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), expected);
            driver().key(VK_ESC);
        });
        runGame();
    }
}

TEST_F(OptionsDialogTest, SwitchingToOnePlayerWhileRedIsToMoveLetsTheComputerMoveAtOnce) {
    presetSettings(2);
    passSplash();
    then([this] { driver().key(VK_F9); }); // Blue passes: Red to move
    openOptions();
    then([this] {
        EXPECT_EQ(game.turn, SIDE_RED);
        driver().clickControl(options(), IDC_ONE_PLAYER);
    });
    then([this] { driver().clickControl(options(), DID_OK); });
    then([] {
        EXPECT_EQ(game.turn, SIDE_BLUE);
        // The Beginner's move, as in any opening of Red's: a clone to (5, 1).
        EXPECT_EQ(board[5][1].owner, SIDE_RED);
        EXPECT_EQ(game.redCount, 3);
        EXPECT_EQ(randomState, 22695478u) << "one draw from the start state";
    });
    runGame();
}

} // namespace
