// The board model: start position, placement, conversion, landing with its neighbour order,
// lift-off, and the counts staying equal to the board.
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

class BoardModel : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }

    static int dirtyCells() {
        int n = 0;
        for (auto& column : board)
            for (Cell& cell : column)
                if (cell.dirty == 1) n++;
        return n;
    }
    static int boardRepaints() { return fake::count(fake::Kind::Invalidate); }

    // A fresh platform and every cell Red but the empty (x, y), with Blue to move.
    static void blueToMoveOnRedBoardBut(int16_t x, int16_t y) {
        fake::reset();
        for (auto& column : board)
            for (Cell& cell : column) cell.owner = SIDE_RED;
        board[x][y].owner = SIDE_NONE;
        game.redCount = 48;
        game.blueCount = 0;
        game.turn = SIDE_BLUE;
    }
};

TEST_F(BoardModel, ResetLeavesTheFourCornersAndEveryCellDirty) {
    game.blueCount = 17;
    board[3][3].owner = SIDE_RED;
    resetBoard();
    EXPECT_EQ(dirtyCells(), 49);
    EXPECT_EQ(game.blueCount, 2);
    EXPECT_EQ(game.redCount, 2);
    for (int16_t x = 0; x < 7; x++)
        for (int16_t y = 0; y < 7; y++) {
            Side expected = SIDE_NONE;
            if ((x == 0 && y == 0) || (x == 6 && y == 6)) expected = SIDE_BLUE;
            if ((x == 6 && y == 0) || (x == 0 && y == 6)) expected = SIDE_RED;
            EXPECT_EQ(board[x][y].owner, expected) << x << "," << y;
        }
    EXPECT_EQ(boardRepaints(), 0) << "resetBoard leaves the repaint request to its callers";
}

TEST_F(BoardModel, BoardIsStoredColumnByColumn) {
    // Cell (x, y) is the (x * 7 + y)-th cell in memory.
    const Cell* first = &board[0][0];
    EXPECT_EQ(&board[1][0] - first, 7);
    EXPECT_EQ(&board[2][5] - first, 19);
}

TEST_F(BoardModel, PlacementOnAnOccupiedCellChangesNothing) {
    for (Side owner : {SIDE_BLUE, SIDE_RED}) {
        fake::reset();
        resetBoard();
        for (auto& column : board)
            for (Cell& cell : column) cell.dirty = 0;
        board[3][3].owner = static_cast<int16_t>(owner);
        game.turn = SIDE_BLUE;
        updateCell(3, 3, fake::kClient, CELL_PLACE);
        EXPECT_EQ(board[3][3].owner, owner);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(game.redCount, 2);
        EXPECT_EQ(dirtyCells(), 0);
        EXPECT_EQ(boardRepaints(), 0);
    }
}

struct PlacementCase {
    Side turn;
    Side placed;
    Side turnAfter;
};

TEST_F(BoardModel, PlacementPutsThePieceOfTheMoverAndHandsOverTheTurn) {
    const PlacementCase cases[] = {
        {SIDE_BLUE, SIDE_BLUE, SIDE_RED},
        {SIDE_RED, SIDE_RED, SIDE_BLUE},
        {SIDE_NONE, SIDE_RED, SIDE_NONE}, // any other turn places Red and stays
        {7, SIDE_RED, 7},
    };
    for (const PlacementCase& c : cases) {
        fake::reset();
        game.turn = c.turn;
        updateCell(2, 4, fake::kClient, CELL_PLACE);
        EXPECT_EQ(board[2][4].owner, c.placed) << "turn " << c.turn;
        EXPECT_EQ(board[2][4].dirty, 1);
        EXPECT_EQ(game.turn, c.turnAfter);
        EXPECT_EQ(game.blueCount, c.placed == SIDE_BLUE ? 1 : 0);
        EXPECT_EQ(game.redCount, c.placed == SIDE_RED ? 1 : 0);
        ASSERT_EQ(fake::calls.size(), 1u);
        EXPECT_EQ(fake::calls[0].kind, fake::Kind::Invalidate);
        EXPECT_EQ(fake::calls[0].window, fake::kClient);
        EXPECT_EQ(fake::calls[0].children, FALSE);
        EXPECT_TRUE(fake::calls[0].wellFormed) << "the whole window (no rectangle)";
    }
}

struct ConversionCase {
    Side turn;
    Side before;
    Side after;
    int blueDelta;
    int redDelta;
    int repaints;
};

TEST_F(BoardModel, ConversionGivesTheCellToTheSideNotToMove) {
    const ConversionCase cases[] = {
        {SIDE_BLUE, SIDE_BLUE, SIDE_RED, -1, +1, 1},
        {SIDE_BLUE, SIDE_RED, SIDE_RED, 0, 0, 1}, // already Red: redrawn, counts stay
        {SIDE_RED, SIDE_RED, SIDE_BLUE, +1, -1, 1},
        {SIDE_RED, SIDE_BLUE, SIDE_BLUE, 0, 0, 1},   // already Blue
        {SIDE_NONE, SIDE_RED, SIDE_BLUE, +1, -1, 1}, // any other turn converts to Blue
        {SIDE_BLUE, SIDE_NONE, SIDE_NONE, 0, 0, 0},  // empty cell: nothing at all
        {SIDE_RED, SIDE_NONE, SIDE_NONE, 0, 0, 0},
    };
    for (const ConversionCase& c : cases) {
        fake::reset();
        game.blueCount = 5;
        game.redCount = 5;
        game.turn = c.turn;
        board[4][1].owner = static_cast<int16_t>(c.before);
        updateCell(4, 1, fake::kClient, CELL_CONVERT);
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << " owner " << c.before);
        EXPECT_EQ(board[4][1].owner, c.after);
        EXPECT_EQ(board[4][1].dirty, c.repaints);
        EXPECT_EQ(game.blueCount, 5 + c.blueDelta);
        EXPECT_EQ(game.redCount, 5 + c.redDelta);
        EXPECT_EQ(game.turn, c.turn) << "a conversion never changes the turn";
        EXPECT_EQ(boardRepaints(), c.repaints);
    }
}

TEST_F(BoardModel, UnknownModeIsANoOp) {
    for (int16_t mode : {int16_t(-1), int16_t(2), int16_t(99)}) {
        fake::reset();
        resetBoard();
        for (auto& column : board)
            for (Cell& cell : column) cell.dirty = 0;
        game.turn = SIDE_BLUE;
        updateCell(3, 3, fake::kClient, mode); // empty cell
        updateCell(0, 0, fake::kClient, mode); // occupied cell
        EXPECT_EQ(board[3][3].owner, SIDE_NONE);
        EXPECT_EQ(board[0][0].owner, SIDE_BLUE);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(dirtyCells(), 0);
        EXPECT_EQ(boardRepaints(), 0);
    }
}

struct NeighbourCase {
    int16_t x, y;
    int onBoard; // neighbours that lie on the board
};

TEST_F(BoardModel, PlayAtConvertsEveryOpponentAroundTheDestination) {
    const NeighbourCase cases[] = {
        {0, 0, 3}, {6, 0, 3}, {0, 6, 3}, {6, 6, 3}, // corners
        {3, 0, 5}, {0, 3, 5}, {6, 2, 5}, {4, 6, 5}, // edges
        {1, 1, 8}, {3, 3, 8}, {5, 5, 8}, {1, 5, 8}, // inside
    };
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.x << "," << c.y);
        blueToMoveOnRedBoardBut(c.x, c.y);
        playAt(c.x, c.y, fake::kClient);
        EXPECT_EQ(game.blueCount, 1 + c.onBoard);
        EXPECT_EQ(game.redCount, 48 - c.onBoard);
        EXPECT_EQ(fake::cellsOf(SIDE_BLUE), game.blueCount);
        EXPECT_EQ(game.turn, SIDE_RED);
        EXPECT_EQ(dirtyCells(), 1 + c.onBoard);
        EXPECT_EQ(boardRepaints(), 1 + c.onBoard);
        for (int16_t x = 0; x < 7; x++)
            for (int16_t y = 0; y < 7; y++) {
                bool near = std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1;
                EXPECT_EQ(board[x][y].owner, near ? SIDE_BLUE : SIDE_RED) << x << "," << y;
            }
    }
}

struct OrderCase {
    int16_t x, y;
    std::vector<std::pair<int, int>> requests; // destination first, then the neighbours
};

// Each placement or conversion marks its cell and then asks for a repaint, so the cell that
// turned dirty before each request shows the order in which playAt visits the neighbours.
TEST_F(BoardModel, PlayAtVisitsTheNeighboursInItsFixedOrder) {
    const OrderCase cases[] = {
        {3, 3, {{3, 3}, {2, 3}, {2, 2}, {2, 4}, {3, 2}, {3, 4}, {4, 3}, {4, 2}, {4, 4}}},
        {0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {6, 6, {{6, 6}, {5, 6}, {5, 5}, {6, 5}}},
        {6, 3, {{6, 3}, {5, 3}, {5, 2}, {5, 4}, {6, 2}, {6, 4}}},
        {2, 0, {{2, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 1}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.x << "," << c.y);
        blueToMoveOnRedBoardBut(c.x, c.y);
        playAt(c.x, c.y, fake::kClient);
        std::vector<std::pair<int, int>> requests;
        for (const fake::Call& call : fake::calls) {
            ASSERT_EQ(call.kind, fake::Kind::Invalidate);
            ASSERT_EQ(call.newlyDirty.size(), 1u);
            requests.push_back({call.newlyDirty[0] / 7, call.newlyDirty[0] % 7});
        }
        EXPECT_EQ(requests, c.requests);
    }
}

TEST_F(BoardModel, WorkedCloneFromTheStart) {
    resetBoard();
    game.turn = SIDE_BLUE;
    playAt(1, 1, fake::kClient);
    EXPECT_EQ(board[1][1].owner, SIDE_BLUE);
    EXPECT_EQ(board[0][0].owner, SIDE_BLUE);
    EXPECT_EQ(board[0][0].dirty, 1) << "the mover's own neighbour is redrawn";
    EXPECT_EQ(game.blueCount, 3);
    EXPECT_EQ(game.redCount, 2);
    EXPECT_EQ(game.turn, SIDE_RED);
}

TEST_F(BoardModel, CloneAndJumpOntoThreeRedNeighbours) {
    // (3, 3) has Red on (2, 3), (4, 4) and (3, 2); Blue's source is (1, 3).
    const std::vector<std::string> position = {
        ".......", ".......", "...R...", ".BR....", "....R..", ".......", ".......",
    };
    // Clone: one placed plus three converted.
    fake::setPosition(position);
    game.turn = SIDE_BLUE;
    playAt(3, 3, fake::kClient);
    EXPECT_EQ(game.blueCount, 1 + 4);
    EXPECT_EQ(game.redCount, 3 - 3);
    // Jump: the source lifts off first, so the sum of the counts stays.
    fake::reset();
    fake::setPosition(position);
    game.turn = SIDE_BLUE;
    vacateCell(1, 3, SIDE_BLUE);
    EXPECT_EQ(board[1][3].owner, SIDE_NONE);
    EXPECT_EQ(board[1][3].dirty, 1);
    EXPECT_EQ(boardRepaints(), 0) << "vacateCell leaves the request to playAt";
    playAt(3, 3, fake::kClient);
    EXPECT_EQ(game.blueCount, 1 + 3);
    EXPECT_EQ(game.redCount, 0);
    EXPECT_EQ(game.blueCount + game.redCount, 4);
}

TEST_F(BoardModel, VacateCountsTheNamedSide) {
    const Side sides[] = {SIDE_BLUE, SIDE_RED};
    for (Side side : sides) {
        fake::reset();
        resetBoard();
        int16_t x = side == SIDE_BLUE ? 6 : 0;
        vacateCell(x, 6, side);
        EXPECT_EQ(board[x][6].owner, SIDE_NONE);
        EXPECT_EQ(game.blueCount, side == SIDE_BLUE ? 1 : 2);
        EXPECT_EQ(game.redCount, side == SIDE_RED ? 1 : 2);
    }
}

TEST_F(BoardModel, MarkDirtyOnlyMarks) {
    resetBoard();
    for (auto& column : board)
        for (Cell& cell : column) cell.dirty = 0;
    markDirty(0, 0);
    EXPECT_EQ(board[0][0].dirty, 1);
    EXPECT_EQ(board[0][0].owner, SIDE_BLUE);
    EXPECT_EQ(dirtyCells(), 1);
    EXPECT_EQ(boardRepaints(), 0);
}

TEST_F(BoardModel, CountsFollowTheBoardThroughRandomClonesAndJumps) {
    std::mt19937 random(12345);
    resetBoard();
    game.turn = SIDE_BLUE;
    for (int moves = 0; moves < 400 && game.blueCount + game.redCount < 49; moves++) {
        Side mover = game.turn;
        std::vector<fake::Candidate> legal = fake::legalMoves(mover);
        if (legal.empty()) {
            game.turn = mover == SIDE_BLUE ? SIDE_RED : SIDE_BLUE;
            if (game.blueCount == 0 || game.redCount == 0) break;
            continue;
        }
        const fake::Candidate& m = legal[random() % legal.size()];
        if (std::abs(m.toX - m.fromX) == 2 || std::abs(m.toY - m.fromY) == 2)
            vacateCell(m.fromX, m.fromY, mover);
        playAt(m.toX, m.toY, fake::kClient);
        ASSERT_EQ(game.blueCount, fake::cellsOf(SIDE_BLUE)) << "after move " << moves;
        ASSERT_EQ(game.redCount, fake::cellsOf(SIDE_RED)) << "after move " << moves;
        ASSERT_NE(game.turn, mover);
    }
}

} // namespace
