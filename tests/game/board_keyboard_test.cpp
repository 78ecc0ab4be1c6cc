// Keyboard play on the board: the arrow keys move a cell cursor, Space and Enter click its cell,
// a mouse click hides it; without an arrow key nothing differs from mouse play.
#include "game_harness.h"

#include <memory>
#include <vector>

namespace {

#define CURSOR_RING 0xFFFF00u

class BoardKeyboardTest : public GameTest {
protected:
    // How many of the cell's four sides show the ring colour at their middle.
    int ringSides(int column, int row) const {
        return (cellPixel(column, row, 0, 24) == CURSOR_RING) +
               (cellPixel(column, row, 47, 24) == CURSOR_RING) +
               (cellPixel(column, row, 24, 1) == CURSOR_RING) +
               (cellPixel(column, row, 24, 46) == CURSOR_RING);
    }
    // The ring shows on all four sides of the cell, and nowhere on the cell without it.
    bool ringOn(int column, int row) const { return ringSides(column, row) == 4; }
    // Every cell with the ring on any side, as "x,y" strings.
    std::vector<std::string> ringCells() const {
        std::vector<std::string> cells;
        for (int x = 0; x < 7; x++)
            for (int y = 0; y < 7; y++)
                if (ringSides(x, y) > 0)
                    cells.push_back(std::to_string(x) + "," + std::to_string(y));
        return cells;
    }
    std::vector<uint32_t> clientPicture() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < game.clientHeight; y++)
            for (int x = 0; x < game.clientWidth; x++) pixels.push_back(clientPixel(x, y));
        return pixels;
    }
    void keys(std::initializer_list<ULONG> virtualKeys) {
        for (ULONG k : virtualKeys) driver().key(k);
    }
};

TEST_F(BoardKeyboardTest, ArrowsShowTheCursorFirstThenMoveItUpToTheEdges) {
    struct Case {
        const char* name;
        std::vector<ULONG> keys;
        int x, y;
    };
    const std::vector<Case> cases = {
        {"the first arrow only shows it, on the top-left cell", {VK_DOWN}, 0, 0},
        {"left and up stop at the top-left edges", {VK_LEFT, VK_UP, VK_LEFT}, 0, 0},
        {"right and down move it", {VK_RIGHT, VK_RIGHT, VK_DOWN}, 2, 1},
        {"right stops at the right edge", {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, 6, 1},
        {"down stops at the bottom edge",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN},
         6,
         6},
        {"and back", {VK_LEFT, VK_UP}, 5, 5},
    };
    presetSettings(2);
    passSplash();
    then([this] { EXPECT_TRUE(ringCells().empty()); });
    for (const Case& c : cases) {
        then([this, &c] {
            for (ULONG k : c.keys) driver().key(k);
        });
        then([this, &c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(boardCursor.shown, 1);
            EXPECT_EQ(boardCursor.x, c.x);
            EXPECT_EQ(boardCursor.y, c.y);
            // Drawn on its cell only: the cells it left are drawn again without it.
            EXPECT_TRUE(ringOn(c.x, c.y));
            EXPECT_EQ(ringCells(),
                      std::vector<std::string>{std::to_string(c.x) + "," + std::to_string(c.y)});
            EXPECT_EQ(game.selectionActive, 0);
        });
    }
    runGame();
}

TEST_F(BoardKeyboardTest, SpaceAndEnterSelectMoveAndDeselectForEitherSide) {
    presetSettings(2);
    passSplash();
    then([this] { keys({VK_RIGHT, VK_SPACE}); }); // shows the cursor on (0, 0), selects
    then([this] {
        EXPECT_EQ(game.selectionActive, 1);
        EXPECT_STREQ(lookName(cellLook(0, 0)), "blue-mark");
        EXPECT_TRUE(ringOn(0, 0)) << "the ring lies around the selection mark";
        keys({VK_RIGHT, VK_DOWN, VK_ENTER}); // clone to (1, 1)
    });
    then([this] {
        EXPECT_EQ(board[1][1].owner, SIDE_BLUE);
        EXPECT_EQ(game.blueCount, 3);
        EXPECT_EQ(game.turn, SIDE_RED);
        EXPECT_STREQ(lookName(cellLook(0, 0)), "blue");
        EXPECT_TRUE(ringOn(1, 1));
        // Red: to (6, 0), select and deselect with the numeric pad's Enter and the space bar.
        keys({VK_UP, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_NEWLINE});
    });
    then([this] {
        EXPECT_EQ(game.selectionActive, 1);
        EXPECT_EQ(game.selX, 6);
        EXPECT_EQ(game.selY, 0);
        EXPECT_STREQ(lookName(cellLook(6, 0)), "red-mark");
        driver().typeChar(' ');
    });
    then([this] {
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_STREQ(lookName(cellLook(6, 0)), "red");
        EXPECT_TRUE(ringOn(6, 0));
        EXPECT_EQ(game.turn, SIDE_RED);
    });
    runGame();
}

TEST_F(BoardKeyboardTest, BlueMovesByKeyboardAndTheComputerAnswersInAOnePlayerGame) {
    presetSettings(1);
    passSplash();
    then([this] { keys({VK_UP, VK_SPACE, VK_RIGHT, VK_ENTER}); }); // (0, 0) to (1, 0)
    then([this] {
        EXPECT_EQ(board[1][0].owner, SIDE_BLUE);
        EXPECT_EQ(game.turn, SIDE_BLUE) << "the computer has answered";
        EXPECT_EQ(game.blueCount + game.redCount, 6);
        EXPECT_TRUE(ringOn(1, 0));
    });
    runGame();
}

TEST_F(BoardKeyboardTest, AClickHidesTheCursorAndTheNextArrowShowsItWhereItWasLeft) {
    presetSettings(2);
    passSplash();
    then([this] { keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}); });
    then([this] {
        EXPECT_TRUE(ringOn(1, 2));
        clickClient(430, 200); // on the panel: no cell, but the cursor goes all the same
    });
    then([this] {
        EXPECT_EQ(boardCursor.shown, 0);
        EXPECT_TRUE(ringCells().empty());
        // Hidden, Space and Enter are not clicks.
        keys({VK_SPACE, VK_ENTER});
    });
    then([this] {
        EXPECT_EQ(game.selectionActive, 0);
        keys({VK_LEFT}); // shows it again, unmoved
    });
    then([this] {
        EXPECT_EQ(ringCells(), std::vector<std::string>{"1,2"});
        clickCell(0, 0); // a click on a cell hides the cursor and selects as ever
    });
    then([this] {
        EXPECT_TRUE(ringCells().empty());
        EXPECT_EQ(game.selectionActive, 1);
        EXPECT_STREQ(lookName(cellLook(0, 0)), "blue-mark");
    });
    runGame();
}

TEST_F(BoardKeyboardTest, WithoutAnArrowKeySpaceAndEnterChangeNoPixelAndNoState) {
    presetSettings(2);
    passSplash();
    auto before = std::make_shared<std::vector<uint32_t>>();
    then([this, before] {
        *before = clientPicture();
        keys({VK_SPACE, VK_ENTER, VK_NEWLINE});
        driver().typeChar(' ');
        WinInvalidateRect(client(), NULL, TRUE);
    });
    then([this, before] {
        EXPECT_EQ(boardCursor.shown, 0);
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_TRUE(clientPicture() == *before);
    });
    runGame();
}

TEST_F(BoardKeyboardTest, WhileTheCursorIsShownTheMenuAndTheAcceleratorsKeepTheirKeys) {
    presetSettings(2);
    passSplash();
    then([this] { keys({VK_RIGHT, VK_RIGHT}); }); // the cursor on (1, 0)
    then([this] {
        // F10, Right to "Game", Down opens it on "Pass", Enter chooses it.
        keys({VK_F10, VK_RIGHT, VK_DOWN, VK_ENTER});
    });
    then([this] {
        EXPECT_EQ(boardCursor.x, 1);
        EXPECT_EQ(boardCursor.y, 0);
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_EQ(game.turn, SIDE_RED) << "the menu's Pass";
        driver().key(VK_F9); // the accelerator's Pass
    });
    then([this] {
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_TRUE(ringOn(1, 0));
        driver().key(VK_F1);
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "About...");
        driver().key(VK_ENTER); // the dialog's Enter
    });
    then([this] {
        EXPECT_EQ(topDialogTitle(), "<none>");
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_TRUE(ringOn(1, 0));
    });
    runGame();
}

} // namespace
