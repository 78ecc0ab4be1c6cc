// Commands and the computer: a one-player game's single reply, and F2, F9, Alt+F4, Alt+O, F1
// through the accelerator table.
#include "game_harness.h"
#include "ai/search.h"

#include <cstring>

namespace {

class CommandsTest : public GameTest {};

struct BoardCopy {
    int16_t owner[7][7];
};

BoardCopy copyBoard() {
    BoardCopy copy;
    for (int x = 0; x < 7; x++)
        for (int y = 0; y < 7; y++) copy.owner[x][y] = board[x][y].owner;
    return copy;
}

TEST_F(CommandsTest, BluesMoveIsFollowedByExactlyOneComputerMove) {
    presetSettings(1);
    passSplash();
    then([this] { clickCell(0, 0); });
    then([this] { clickCell(1, 1); });
    auto afterBlue = std::make_shared<BoardCopy>();
    then([this, afterBlue] {
        // Blue's clone has been drawn and Red has answered; Blue is to move again.
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(board[1][1].owner, SIDE_BLUE);
        int placed = 0, vacated = 0;
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                const bool startCorner = (x == 6 && y == 0) || (x == 0 && y == 6);
                if (startCorner && board[x][y].owner == SIDE_NONE) vacated++;
                const bool blueBefore =
                    (x == 0 && y == 0) || (x == 6 && y == 6) || (x == 1 && y == 1);
                if (!startCorner && !blueBefore && board[x][y].owner == SIDE_RED) placed++;
            }
        }
        // One clone: a new piece, nothing vacated. The Beginner's answer is always the same,
        // from the top right corner to (5, 1), with one draw of the generator.
        EXPECT_EQ(placed, 1);
        EXPECT_EQ(vacated, 0);
        EXPECT_EQ(board[5][1].owner, SIDE_RED);
        EXPECT_EQ(game.blueCount + game.redCount, 6);
        EXPECT_EQ(randomState, 22695478u);
        *afterBlue = copyBoard();
        // Every cell on screen shows the board, the computer's piece included.
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                const CellLook want = board[x][y].owner == SIDE_BLUE  ? CellLook::Blue
                                      : board[x][y].owner == SIDE_RED ? CellLook::Red
                                                                      : CellLook::Empty;
                EXPECT_STREQ(lookName(cellLook(x, y)), lookName(want)) << x << "," << y;
            }
        }
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
        // Further paints bring no second move while Blue is to move.
        WinInvalidateRect(client(), NULL, TRUE);
    });
    then([afterBlue] {
        EXPECT_EQ(std::memcmp(afterBlue->owner, copyBoard().owner, sizeof afterBlue->owner), 0);
        EXPECT_EQ(game.turn, SIDE_BLUE);
    });
    runGame();
}

TEST_F(CommandsTest, RedFirstInAOnePlayerGameLetsTheComputerOpen) {
    presetSettings(1, true);
    passSplash();
    then([] {
        // The Beginner's opening is always the same: a clone from the top right corner, one
        // step towards the middle, chosen among its ties with one draw of the generator.
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(board[6][0].owner, SIDE_RED);
        EXPECT_EQ(board[5][1].owner, SIDE_RED);
        EXPECT_EQ(board[0][6].owner, SIDE_RED);
        EXPECT_EQ(game.redCount, 3);
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(randomState, 22695478u) << "one draw from the start state";
    });
    runGame();
}

TEST_F(CommandsTest, F2StartsANewGame) {
    presetSettings(2);
    passSplash();
    then([this] { clickCell(0, 0); });
    then([this] { clickCell(1, 1); });
    then([this] {
        ASSERT_EQ(game.blueCount, 3);
        driver().key(VK_F2);
    });
    then([this] {
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(game.redCount, 2);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_STREQ(lookName(cellLook(1, 1)), lookName(CellLook::Empty));
        expectPanelText(3.75, "Blue's Score 02", CLR_BLUE);
    });
    runGame();
}

TEST_F(CommandsTest, F9PassesForEitherSideInATwoPlayerGame) {
    presetSettings(2);
    passSplash();
    then([this] { clickCell(0, 0); });
    then([this] { driver().key(VK_F9); });
    then([this] {
        EXPECT_EQ(game.turn, SIDE_RED);
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::Blue)) << "mark removed";
        expectPanelText(1.5, "Red's Turn ", CLR_RED);
        driver().key(VK_F9);
    });
    then([this] {
        EXPECT_EQ(game.turn, SIDE_BLUE);
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
    });
    runGame();
}

TEST_F(CommandsTest, AltF4EndsTheProgram) {
    presetSettings(2);
    passSplash();
    bool ranAfterQuit = false;
    then([this] { driver().key(VK_F4, KC_ALT); });
    then([&ranAfterQuit] { ranAfterQuit = true; });
    runGame();
    EXPECT_FALSE(ranAfterQuit) << "the program went on after Alt+F4";
}

TEST_F(CommandsTest, AltOAndF1OpenTheirDialogs) {
    presetSettings(2);
    passSplash();
    then([this] { driver().typeChar('o', KC_ALT); });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "Player Options");
        driver().key(VK_ESC);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        driver().key(VK_F1);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "About...");
        driver().clickControl(driver().topDialog(), DID_OK);
    });
    then([this] { EXPECT_EQ(topDialogTitle(), "<none>"); });
    runGame();
}

TEST_F(CommandsTest, UnknownCommandsDoNothing) {
    presetSettings(2);
    passSplash();
    then([this] {
        clickCell(0, 0);
        for (USHORT command : {(USHORT)402, (USHORT)400, (USHORT)411, (USHORT)IDM_FILE})
            EXPECT_EQ(WinSendMsg(client(), WM_COMMAND, MPFROMSHORT(command), 0), 0);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(game.selectionActive, 1);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.blueCount, 2);
    });
    runGame();
}

} // namespace
