// The board on screen: the first paint, clicks on cells and beside the board, the selection
// mark, redrawing only what changed, and the status panel for both sides.
#include "game_harness.h"

#include <vector>

namespace {

#define MARKER 0x123456u

class BoardPaintTest : public GameTest {
protected:
    // Expects every cell to show what the board holds (no selection mark anywhere).
    void expectBoardShown() {
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                CellLook expected = board[x][y].owner == SIDE_BLUE  ? CellLook::Blue
                                    : board[x][y].owner == SIDE_RED ? CellLook::Red
                                                                    : CellLook::Empty;
                EXPECT_STREQ(lookName(cellLook(x, y)), lookName(expected))
                    << "cell " << x << "," << y;
            }
        }
    }
    // The cells whose middle was drawn since paintOverClient.
    std::vector<std::pair<int, int>> redrawnCells() {
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < 7; x++)
            for (int y = 0; y < 7; y++)
                if (cellPixel(x, y, 24, 24) != MARKER) cells.push_back({x, y});
        return cells;
    }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(BoardPaintTest, FirstPaintShowsTheStartPositionAndBothScoresAsTwo) {
    presetSettings(2);
    passSplash();
    then([this] {
        ASSERT_NE(frame(), NULLHANDLE);
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                CellLook expected = CellLook::Empty;
                if ((x == 0 && y == 0) || (x == 6 && y == 6)) expected = CellLook::Blue;
                if ((x == 6 && y == 0) || (x == 0 && y == 6)) expected = CellLook::Red;
                EXPECT_STREQ(lookName(cellLook(x, y)), lookName(expected))
                    << "cell " << x << "," << y;
                // Every tile shows its bevel, pieces or not.
                EXPECT_EQ(cellPixel(x, y, 0, 0), TILE_LIGHT_EDGE) << "cell " << x << "," << y;
                EXPECT_EQ(cellPixel(x, y, 47, 47), TILE_DARK_EDGE) << "cell " << x << "," << y;
            }
        }
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
        expectPanelText(3.75, "Blue's Score 02", CLR_BLUE);
        expectPanelText(5.75, "Red's Score 02", CLR_RED);
    });
    runGame();
}

TEST_F(BoardPaintTest, PanelIsPaleGreyWithFourBevelledBoxes) {
    presetSettings(2);
    passSplash();
    then([this] {
        const uint32_t white = 0xFFFFFF, dark = 0x808080;
        const uint32_t paleGrey = clientPixel(533, 10);
        EXPECT_EQ(paleGrey, clientPixel(336, 200)) << "panel background is one colour";
        EXPECT_NE(paleGrey, MARKER);
        // Outer edges of the last box: white on the top and left, dark on the right and bottom.
        EXPECT_EQ(clientPixel(337, 300), white);
        EXPECT_EQ(clientPixel(528, 300), dark);
        EXPECT_EQ(clientPixel(430, 335), dark); // bottom edge, level with the board's last row
        // Inner edges, three pixels in, lit the other way.
        EXPECT_EQ(clientPixel(340, 300), dark);
        EXPECT_EQ(clientPixel(525, 300), white);
        // The top box starts at the client's top row.
        EXPECT_EQ(clientPixel(430, 0), white);
    });
    runGame();
}

TEST_F(BoardPaintTest, ClicksOnATopOrBottomPixelRowReachThatCell) {
    struct Case {
        int x, yDown; // client pixel from the top-left corner
        int column, row;
    };
    const Case cases[] = {
        {48 * 3 + 10, 48 * 2, 3, 2},      // top row of a cell
        {48 * 3 + 10, 48 * 2 + 47, 3, 2}, // bottom row of the same cell
        {0, 0, 0, 0},                     // the client's corner pixel
        {335, 335, 6, 6},                 // last pixel of the board
        {48 * 5 + 47, 48 * 6 + 47, 5, 6}, // lowest pixel row of the bottom board row
    };
    presetSettings(2);
    passSplash();
    for (const Case& c : cases) {
        then([this, c] { clickClient(c.x, c.yDown); });
        then([c] {
            EXPECT_EQ(game.clickX, c.column) << "click at " << c.x << "," << c.yDown;
            EXPECT_EQ(game.clickY, c.row) << "click at " << c.x << "," << c.yDown;
        });
    }
    runGame();
}

TEST_F(BoardPaintTest, ClicksOnThePanelOrBelowTheBoardDoNothing) {
    presetSettings(2);
    passSplash();
    then([this] {
        ASSERT_GT(game.clientHeight, 336) << "the client must reach below the board";
        clickCell(0, 0); // select Blue's piece; the last click is (0, 0)
    });
    // Rows counted down from the top; -1 stands for the client's lowest row.
    const int misses[][2] = {{336, 24}, {500, 100}, {24, 336}, {200, -1}};
    for (const auto& miss : misses) {
        then([this, miss] { clickClient(miss[0], miss[1] < 0 ? game.clientHeight - 1 : miss[1]); });
        then([this, miss] {
            EXPECT_EQ(game.clickX, 0) << "click at " << miss[0] << "," << miss[1];
            EXPECT_EQ(game.clickY, 0) << "click at " << miss[0] << "," << miss[1];
            EXPECT_EQ(game.selectionActive, 1);
            EXPECT_EQ(game.turn, SIDE_BLUE);
            EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::BlueMark));
        });
    }
    runGame();
}

TEST_F(BoardPaintTest, SelectionMarkStaysThroughClicksThatDoNothing) {
    presetSettings(2);
    passSplash();
    then([this] { clickCell(0, 0); });
    then([this] {
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::BlueMark));
        clickCell(6, 6); // another own piece: the selection stays where it is
    });
    then([this] {
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::BlueMark));
        EXPECT_STREQ(lookName(cellLook(6, 6)), lookName(CellLook::Blue));
        clickCell(3, 0); // out of reach
    });
    then([this] {
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::BlueMark));
        clickCell(0, 0); // the selected piece again: deselected
    });
    then([this] { expectBoardShown(); });
    runGame();
}

TEST_F(BoardPaintTest, SelectionCloneAndJumpRedrawOnlyTheChangedCells) {
    presetSettings(2);
    passSplash();
    then([this] {
        paintOverClient(MARKER);
        clickCell(0, 0);
    });
    then([this] {
        // Only the mark is drawn: no cell is dirty.
        EXPECT_EQ(redrawnCells(), (Cells{{0, 0}}));
        EXPECT_EQ(cellPixel(0, 0, 0, 0), MARKER) << "the tile under the mark is not redrawn";
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::BlueMark));
        // The panel background is painted on full redraws only; boxes and texts every time.
        EXPECT_EQ(clientPixel(430, 300), MARKER);
        EXPECT_EQ(clientPixel(337, 300), 0xFFFFFFu);
        paintOverClient(MARKER);
        clickCell(1, 1); // clone
    });
    then([this] {
        EXPECT_EQ(redrawnCells(), (Cells{{0, 0}, {1, 1}}));
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::Blue));
        EXPECT_STREQ(lookName(cellLook(1, 1)), lookName(CellLook::Blue));
        EXPECT_EQ(cellPixel(1, 1, 0, 0), TILE_LIGHT_EDGE);
        paintOverClient(MARKER);
        clickCell(6, 0); // Red selects
    });
    then([this] {
        EXPECT_STREQ(lookName(cellLook(6, 0)), lookName(CellLook::RedMark));
        paintOverClient(MARKER);
        clickCell(4, 1); // jump
    });
    then([this] {
        EXPECT_EQ(redrawnCells(), (Cells{{4, 1}, {6, 0}}));
        EXPECT_STREQ(lookName(cellLook(6, 0)), lookName(CellLook::Empty));
        EXPECT_STREQ(lookName(cellLook(4, 1)), lookName(CellLook::Red));
    });
    runGame();
}

TEST_F(BoardPaintTest, TurnLineAndScoresFollowBothSides) {
    presetSettings(2);
    passSplash();
    then([this] { clickCell(0, 0); });
    then([this] { clickCell(1, 1); }); // Blue clones: 3 against 2
    then([this] {
        expectPanelText(1.5, "Red's Turn ", CLR_RED);
        expectPanelText(3.75, "Blue's Score 03", CLR_BLUE);
        expectPanelText(5.75, "Red's Score 02", CLR_RED);
        clickCell(6, 0);
    });
    then([this] { clickCell(5, 1); }); // Red clones: 3 against 3
    then([this] {
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
        expectPanelText(3.75, "Blue's Score 03", CLR_BLUE);
        expectPanelText(5.75, "Red's Score 03", CLR_RED);
        clickCell(1, 1);
    });
    then([this] { clickCell(2, 0); }); // Blue converts nothing: 4 against 3
    then([this] {
        static const char* const rows[7] = {"BBBBBBB", "BBBBBBB", "BBBBBBB", "BB.....",
                                            ".......", ".......", "R.....R"};
        setPosition(rows); // 23 Blue, 2 Red
    });
    then([this] {
        expectPanelText(3.75, "Blue's Score 23", CLR_BLUE);
        expectPanelText(5.75, "Red's Score 02", CLR_RED);
        expectBoardShown();
    });
    runGame();
}

TEST_F(BoardPaintTest, RedFirstStartsWithRedsTurnAndARedOnBlueMark) {
    presetSettings(2, true);
    passSplash();
    then([this] {
        EXPECT_EQ(game.turn, SIDE_RED);
        expectPanelText(1.5, "Red's Turn ", CLR_RED);
        clickCell(0, 6);
    });
    then([this] { EXPECT_STREQ(lookName(cellLook(0, 6)), lookName(CellLook::RedMark)); });
    runGame();
}

TEST_F(BoardPaintTest, ResizedFrameRedrawsEverythingForTheNewHeight) {
    presetSettings(2);
    passSplash();
    then([this] { driver().resize(frame(), 640, 480); });
    then([this] {
        EXPECT_GT(game.clientHeight, 346);
        expectBoardShown();
        expectPanelText(1.5, "Blue's Turn", CLR_BLUE);
        // The strip below the board is panel grey up to the right edge.
        EXPECT_EQ(clientPixel(24, game.clientHeight - 1), clientPixel(game.clientWidth - 1, 0));
    });
    runGame();
}

} // namespace
