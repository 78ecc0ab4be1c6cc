// The winner dialogs and the computer-passes notice: which one opens, New Game and Quit acting
// only after the dialog has closed, no second winner dialog when one is moved, one notice per
// pass, and Cancel (Esc) leaving every message dialog open.
#include "game_harness.h"
#include "tests/support/result_cases.h"

#include <map>

namespace {

class ResultDialogsTest : public GameTest {
protected:
    // Counts the dialogs that saw WM_INITDLG, by title.
    void countDialogs() {
        spyOnMessages([this](HWND hwnd, ULONG msg, MPARAM, MPARAM, pm::Delivery) {
            if (msg != WM_INITDLG) return;
            char title[64] = {};
            WinQueryWindowText(hwnd, sizeof title, title);
            opened_[title]++;
        });
    }
    int opened(const std::string& title) { return opened_[title]; }

private:
    std::map<std::string, int> opened_;
};

// A Red piece in the top-left corner walled in by Blue: Red has no move anywhere.
const char* const walledInRed[7] = {"RBB....", "BBB....", "BBB....", ".......",
                                    ".......", ".......", "......."};

// One Red piece and nothing else: Red wins at once.
const char* const loneRed[7] = {"R......", ".......", ".......", ".......",
                                ".......", ".......", "......."};

TEST_F(ResultDialogsTest, TheWinnerDialogMatchesTheCounts) {
    for (const ResultCase& c : RESULT_CASES) {
        SCOPED_TRACE(c.name);
        restartProgram();
        presetSettings(2);
        passSplash();
        then([this, &c] { setPosition(c.rows); });
        then([this, &c] {
            EXPECT_EQ(topDialogTitle(), c.title);
            EXPECT_EQ(game.resultShowing, 1);
            // The final position was drawn before the dialog opened.
            EXPECT_STREQ(lookName(cellLook(0, 0)),
                         lookName(c.rows[0][0] == 'B'   ? CellLook::Blue
                                  : c.rows[0][0] == 'R' ? CellLook::Red
                                                        : CellLook::Empty));
            driver().clickControl(driver().topDialog(), IDC_NEW_GAME);
        });
        then([this] {
            EXPECT_EQ(topDialogTitle(), "<none>");
            EXPECT_EQ(game.resultShowing, 0);
        });
        runGame();
    }
}

TEST_F(ResultDialogsTest, NewGameResetsTheBoardOnlyAfterTheDialogHasClosed) {
    presetSettings(2, true);
    passSplash();
    then([this] {
        static const char* const rows[7] = {"BB.....", ".......", ".......", ".......",
                                            ".......", ".......", "......."};
        setPosition(rows);
    });
    HWND winner = NULLHANDLE;
    bool dialogGoneAtNewGame = false;
    int newGames = 0;
    then([this, &winner, &dialogGoneAtNewGame, &newGames] {
        winner = driver().topDialog();
        ASSERT_EQ(topDialogTitle(), "Blue Wins!!!!!!");
        spyOnMessages([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, pm::Delivery) {
            if (hwnd == client() && msg == WM_COMMAND && SHORT1FROMMP(mp1) == IDM_NEWGAME) {
                newGames++;
                dialogGoneAtNewGame = !WinIsWindow(NULLHANDLE, winner) && game.resultShowing == 0;
            }
        });
        driver().key(VK_ESC); // Cancel is ignored
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "Blue Wins!!!!!!") << "Esc leaves the winner dialog open";
        EXPECT_EQ(game.blueCount, 2) << "the finished position stays behind the dialog";
        driver().key(VK_ENTER); // New Game is the default button
    });
    then([this, &dialogGoneAtNewGame, &newGames] {
        EXPECT_EQ(newGames, 1);
        EXPECT_TRUE(dialogGoneAtNewGame);
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(game.redCount, 2);
        EXPECT_EQ(game.turn, SIDE_RED) << "the new game's first side comes from the settings";
        EXPECT_EQ(board[0][0].owner, SIDE_BLUE);
        EXPECT_STREQ(lookName(cellLook(6, 6)), lookName(CellLook::Blue));
    });
    runGame();
}

// Each button of a winner dialog: the dialog is destroyed, and then the client hears the one
// menu command the button stands for.
TEST_F(ResultDialogsTest, TheWinnersButtonsReachTheClientAfterTheDialogIsGone) {
    struct ButtonCase {
        ULONG button;
        USHORT command;
    };
    for (const ButtonCase c :
         {ButtonCase{IDC_NEW_GAME, IDM_NEWGAME}, ButtonCase{IDC_QUIT, IDM_QUIT}}) {
        SCOPED_TRACE(c.button);
        restartProgram();
        presetSettings(2);
        passSplash();
        then([this] { setPosition(loneRed); });
        HWND winner = NULLHANDLE, mainClient = NULLHANDLE;
        then([this, &winner, &mainClient, c] {
            winner = driver().topDialog();
            mainClient = client();
            ASSERT_EQ(topDialogTitle(), "Red Wins!!!!!!");
            recordMessages();
            driver().clickControl(winner, c.button);
        });
        runGame();
        EXPECT_TRUE(spy::containsInOrder(
            recorded(),
            {{winner, WM_DESTROY, true, 0, 0},
             {mainClient, WM_COMMAND, false, MPFROMSHORT(c.command), spy::ANY}},
            {"the dialog is destroyed", "then the command comes"}));
        int commands = 0;
        for (const spy::Entry& e : recorded())
            if (e.msg == WM_COMMAND && SHORT1FROMMP(e.mp1) == c.command) commands++;
        EXPECT_EQ(commands, 1);
    }
}

TEST_F(ResultDialogsTest, QuitClosesTheDialogAndThenTheProgram) {
    presetSettings(2);
    passSplash();
    then([this] { setPosition(loneRed); });
    HWND winner = NULLHANDLE;
    bool dialogGoneAtQuit = false;
    bool ranAfterQuit = false;
    then([this, &winner, &dialogGoneAtQuit] {
        winner = driver().topDialog();
        ASSERT_EQ(topDialogTitle(), "Red Wins!!!!!!");
        spyOnMessages([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, pm::Delivery) {
            if (hwnd == client() && msg == WM_COMMAND && SHORT1FROMMP(mp1) == IDM_QUIT)
                dialogGoneAtQuit = !WinIsWindow(NULLHANDLE, winner);
        });
        driver().clickControl(winner, IDC_QUIT);
    });
    then([&ranAfterQuit] { ranAfterQuit = true; });
    runGame();
    EXPECT_TRUE(dialogGoneAtQuit);
    EXPECT_FALSE(ranAfterQuit) << "the program went on after Quit";
}

TEST_F(ResultDialogsTest, TheDefaultButtonsBorderFollowsTabToTheButtonEnterPresses) {
    presetSettings(2);
    passSplash();
    then([this] { setPosition(loneRed); });
    // The second pixel of a push button's border is black only on the button Enter presses.
    auto thick = [this](ULONG id) {
        const HWND button = driver().findControl(driver().topDialog(), id);
        RECTL r{};
        WinQueryWindowRect(button, &r);
        return driver().pixel(button, 1, r.yTop / 2) == 0x000000u;
    };
    bool quitPressed = false;
    then([this, &thick] {
        ASSERT_EQ(topDialogTitle(), "Red Wins!!!!!!");
        EXPECT_TRUE(thick(IDC_NEW_GAME));
        EXPECT_FALSE(thick(IDC_QUIT));
        driver().key(VK_TAB);
    });
    then([this, &thick] {
        EXPECT_FALSE(thick(IDC_NEW_GAME));
        EXPECT_TRUE(thick(IDC_QUIT));
        driver().key(VK_TAB, KC_SHIFT);
    });
    then([this, &thick, &quitPressed] {
        EXPECT_TRUE(thick(IDC_NEW_GAME));
        EXPECT_FALSE(thick(IDC_QUIT));
        driver().key(VK_TAB);
        spyOnMessages([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, pm::Delivery) {
            if (hwnd == client() && msg == WM_COMMAND && SHORT1FROMMP(mp1) == IDM_QUIT)
                quitPressed = true;
        });
        driver().key(VK_ENTER);
    });
    runGame();
    EXPECT_TRUE(quitPressed) << "Enter pressed the emphasised button, Quit";
}

TEST_F(ResultDialogsTest, AMovedWinnerDialogRedrawsTheBoardButOpensNoSecondOne) {
    presetSettings(2);
    passSplash();
    then([this] {
        countDialogs();
        static const char* const rows[7] = {"B......", ".......", ".......", ".......",
                                            ".......", ".......", "......B"};
        setPosition(rows);
    });
    then([this] {
        ASSERT_EQ(topDialogTitle(), "Blue Wins!!!!!!");
        paintOverClient(0x123456);
        driver().moveWindow(driver().topDialog(), 40, -30);
    });
    then([this] {
        EXPECT_EQ(opened("Blue Wins!!!!!!"), 1);
        EXPECT_EQ(topDialogTitle(), "Blue Wins!!!!!!");
        // Every cell and the panel were drawn again.
        for (int x = 0; x < 7; x++)
            for (int y = 0; y < 7; y++)
                EXPECT_NE(cellPixel(x, y, 24, 24), 0x123456u) << x << "," << y;
        EXPECT_NE(clientPixel(430, 300), 0x123456u);
        driver().clickControl(driver().topDialog(), IDC_NEW_GAME);
    });
    then([this] {
        EXPECT_EQ(opened("Blue Wins!!!!!!"), 1);
        EXPECT_EQ(game.blueCount, 2);
    });
    runGame();
}

TEST_F(ResultDialogsTest, TheComputerPassesNoticeOpensOncePerPass) {
    presetSettings(1);
    passSplash();
    then([this] {
        countDialogs();
        setPosition(walledInRed);
        game.turn = SIDE_RED;
    });
    then([this] {
        ASSERT_EQ(topDialogTitle(), "No More Moves");
        EXPECT_EQ(opened("No More Moves"), 1);
        driver().key(VK_ESC); // Cancel is ignored
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "No More Moves");
        // A moved notice has the main window redrawn; that brings no second notice.
        driver().moveWindow(driver().topDialog(), 20, 20);
    });
    then([this] {
        EXPECT_EQ(opened("No More Moves"), 1);
        driver().clickControl(driver().topDialog(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(opened("No More Moves"), 1);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.redCount, 1);
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
        driver().key(VK_F9); // Blue passes back: the computer is still walled in
    });
    then([this] {
        EXPECT_EQ(opened("No More Moves"), 2);
        driver().key(VK_ENTER);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(game.turn, SIDE_BLUE);
    });
    runGame();
}

TEST_F(ResultDialogsTest, InstructionsAndAboutCloseOnlyThroughOk) {
    const USHORT commands[] = {IDM_INSTRUCTIONS, IDM_ABOUT};
    const char* const titles[] = {"Instructions", "About..."};
    presetSettings(2);
    passSplash();
    for (int i = 0; i < 2; i++) {
        then([this, &commands, i] {
            WinPostMsg(client(), WM_COMMAND, MPFROMSHORT(commands[i]), 0);
        });
        then([this, &titles, i] {
            EXPECT_EQ(topDialogTitle(), titles[i]);
            driver().key(VK_ESC);
        });
        then([this, &titles, i] {
            EXPECT_EQ(topDialogTitle(), titles[i]) << "Esc leaves it open";
            WinSendMsg(driver().topDialog(), WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
            WinSendMsg(driver().topDialog(), WM_COMMAND, MPFROMSHORT(IDM_NEWGAME), 0);
        });
        then([this, &titles, i] {
            EXPECT_EQ(topDialogTitle(), titles[i]);
            paintOverClient(0x123456);
            driver().clickControl(driver().topDialog(), DID_OK);
        });
        then([this] {
            EXPECT_EQ(topDialogTitle(), "<none>");
            // The main window is redrawn in full once the dialog has gone.
            EXPECT_NE(cellPixel(3, 3, 24, 24), 0x123456u);
            EXPECT_NE(clientPixel(430, 300), 0x123456u);
        });
    }
    runGame();
}

} // namespace
