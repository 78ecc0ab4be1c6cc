// Faults the random user found, each replayed as a short script: a selection Red's player left
// standing when the computer took Red over.
#include "game_harness.h"

namespace {

class MonkeyFindingsTest : public GameTest {
protected:
    // Red to move in a two-player game, with the piece on (x, y) selected by Red's player.
    void redSelects(int x, int y) {
        then([this] { driver().key(VK_F9); }); // Blue passes
        then([this, x, y] {
            ASSERT_EQ(game.turn, SIDE_RED);
            clickCell(x, y);
        });
        then([x, y] {
            ASSERT_EQ(game.selectionShown, 1);
            ASSERT_EQ(game.selX, x);
            ASSERT_EQ(game.selY, y);
        });
    }
    // The Player Options dialog switches to one player, and the computer takes Red over.
    void switchToOnePlayer() {
        then([this] { driver().typeChar('o', KC_ALT); });
        then([this] {
            driver().clickControl(driver().findWindow("Player Options"), IDC_ONE_PLAYER);
        });
        then([this] { driver().clickControl(driver().findWindow("Player Options"), DID_OK); });
    }
    // Every cell on the screen shows its piece, none of them the selection mark.
    void expectBoardWithoutMark() {
        EXPECT_EQ(game.selectionShown, 0);
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                const CellLook want = board[x][y].owner == SIDE_BLUE  ? CellLook::Blue
                                      : board[x][y].owner == SIDE_RED ? CellLook::Red
                                                                      : CellLook::Empty;
                EXPECT_STREQ(lookName(cellLook(x, y)), lookName(want)) << "cell " << x << "," << y;
            }
        }
    }
};

TEST_F(MonkeyFindingsTest, TheComputersMoveClearsTheMarkOfRedsEarlierSelection) {
    presetSettings(2);
    passSplash();
    // Red's player selects the piece on (0, 6); the computer's first move from the start is
    // the clone (6, 0) to (5, 1), which leaves that piece where it is.
    redSelects(0, 6);
    switchToOnePlayer();
    then([this] {
        ASSERT_EQ(game.turn, SIDE_BLUE);
        ASSERT_EQ(board[5][1].owner, SIDE_RED) << "the computer has made its move";
        ASSERT_EQ(board[0][6].owner, SIDE_RED);
        expectBoardWithoutMark();
    });
    runGame();
}

TEST_F(MonkeyFindingsTest, TheComputersPassClearsTheMarkOfRedsEarlierSelection) {
    presetSettings(2);
    passSplash();
    // Red's only piece is walled in by Blue: Red has no move, Blue has many.
    then([this] {
        static const char* const rows[7] = {"RBB....", "BBB....", "BBB....", ".......",
                                            ".......", ".......", "......."};
        setPosition(rows);
    });
    redSelects(0, 0);
    switchToOnePlayer();
    then([this] {
        ASSERT_EQ(topDialogTitle(), "No More Moves");
        driver().clickControl(driver().topDialog(), DID_OK);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(game.turn, SIDE_BLUE);
        // Before the mend the mark stayed, and with Blue to move it was drawn in Blue's
        // colours: a Red piece showing as a selected Blue one.
        expectBoardWithoutMark();
    });
    runGame();
}

} // namespace
