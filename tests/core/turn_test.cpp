// The turn controller's handling of clicks, passes and new games, as a transition table and as
// the single cases around selections and the side a click acts for.
#include "fake_platform.h"

#include "ai/search.h"
#include "core/turn.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

namespace {

enum class Event { Click, Pass, NewGame, Paint, ComputerRequest };

struct Transition {
    const char* name;
    int16_t players;
    Side turn;
    int16_t selectX, selectY; // the selected piece, or -1 for none
    int16_t redMovesFirst;
    Event event;
    int16_t x, y;
    // Expected afterwards
    Side turnAfter;
    int32_t selectedAfter;
    int16_t blueAfter, redAfter;
    bool repaintRequested;
    int computerRequests; // WM_USER posted
};

void prepare(const Transition& t) {
    fake::reset();
    resetBoard();
    for (auto& column : board)
        for (Cell& cell : column) cell.dirty = 0;
    game.playerCount = t.players;
    game.redMovesFirst = t.redMovesFirst;
    game.turn = t.turn;
    if (t.selectX >= 0) {
        onBoardClick(fake::kClient, t.selectX, t.selectY);
        ASSERT_EQ(game.selectionActive, 1) << "setting up the selection";
    }
    fake::calls.clear();
}

void fire(const Transition& t) {
    switch (t.event) {
    case Event::Click:
        onBoardClick(fake::kClient, t.x, t.y);
        break;
    case Event::Pass:
        passTurn(fake::kClient);
        break;
    case Event::NewGame:
        startNewGame(fake::kClient);
        break;
    case Event::Paint:
        afterPaint(fake::kClient);
        break;
    case Event::ComputerRequest:
        playComputerTurn(fake::kClient);
        break;
    }
}

constexpr Side B = SIDE_BLUE;
constexpr Side R = SIDE_RED;

const Transition kTransitions[] = {
    // name                         pl turn sel      rf event               x  y   turn' sel' b  r  rep  posts
    {"new game, Blue first", 2, R, 6, 0, 0, Event::NewGame, 0, 0, B, 0, 2, 2, true, 0},
    {"new game, Red first", 1, B, 0, 0, 1, Event::NewGame, 0, 0, R, 0, 2, 2, true, 0},
    {"select own piece", 2, B, -1, -1, 0, Event::Click, 0, 0, B, 1, 2, 2, true, 0},
    {"Red selects own piece", 2, R, -1, -1, 0, Event::Click, 0, 6, R, 1, 2, 2, true, 0},
    {"click empty, nothing selected", 2, B, -1, -1, 0, Event::Click, 3, 3, B, 0, 2, 2, false, 0},
    {"click opponent, nothing sel.", 2, B, -1, -1, 0, Event::Click, 6, 0, B, 0, 2, 2, false, 0},
    {"deselect", 2, B, 0, 0, 0, Event::Click, 0, 0, B, 0, 2, 2, true, 0},
    {"clone", 2, B, 0, 0, 0, Event::Click, 1, 1, R, 0, 3, 2, true, 0},
    {"clone sideways", 2, B, 0, 0, 0, Event::Click, 1, 0, R, 0, 3, 2, true, 0},
    {"jump diagonal", 2, B, 0, 0, 0, Event::Click, 2, 2, R, 0, 2, 2, true, 0},
    {"jump knight-like", 2, B, 0, 0, 0, Event::Click, 2, 1, R, 0, 2, 2, true, 0},
    {"jump straight", 2, B, 0, 0, 0, Event::Click, 0, 2, R, 0, 2, 2, true, 0},
    {"too far", 2, B, 0, 0, 0, Event::Click, 3, 0, B, 1, 2, 2, false, 0},
    {"too far diagonal", 2, B, 0, 0, 0, Event::Click, 3, 3, B, 1, 2, 2, false, 0},
    {"another own piece", 2, B, 0, 0, 0, Event::Click, 6, 6, B, 1, 2, 2, false, 0},
    {"opponent's piece", 2, B, 0, 0, 0, Event::Click, 6, 0, B, 1, 2, 2, false, 0},
    {"Red clones", 2, R, 6, 0, 0, Event::Click, 5, 1, B, 0, 2, 3, true, 0},
    {"Red jumps", 2, R, 6, 0, 0, Event::Click, 4, 2, B, 0, 2, 2, true, 0},
    {"Red click acts in 1-player", 1, R, 6, 0, 0, Event::Click, 6, 1, B, 0, 2, 3, true, 0},
    {"pass, two players, Blue", 2, B, 0, 0, 0, Event::Pass, 0, 0, R, 0, 2, 2, true, 0},
    {"pass, two players, Red", 2, R, -1, -1, 0, Event::Pass, 0, 0, B, 0, 2, 2, true, 0},
    {"pass, one player, Blue", 1, B, -1, -1, 0, Event::Pass, 0, 0, R, 0, 2, 2, true, 0},
    {"pass, one player, Red", 1, R, 6, 0, 0, Event::Pass, 0, 0, R, 1, 2, 2, false, 0},
    {"pass, no players", 0, B, -1, -1, 0, Event::Pass, 0, 0, B, 0, 2, 2, false, 0},
    {"pass, three players", 3, R, -1, -1, 0, Event::Pass, 0, 0, R, 0, 2, 2, false, 0},
    {"paint, computer to move", 1, R, -1, -1, 0, Event::Paint, 0, 0, R, 0, 2, 2, false, 1},
    {"paint, Blue to move", 1, B, -1, -1, 0, Event::Paint, 0, 0, B, 0, 2, 2, false, 0},
    {"paint, two players", 2, R, -1, -1, 0, Event::Paint, 0, 0, R, 0, 2, 2, false, 0},
    {"paint, three players", 3, R, -1, -1, 0, Event::Paint, 0, 0, R, 0, 2, 2, false, 0},
    {"computer moves", 1, R, -1, -1, 0, Event::ComputerRequest, 0, 0, B, 0, 2, 3, true, 0},
    // A request that finds Blue to move is stale: the computer does not play out of turn.
    {"stale computer request", 1, B, 0, 0, 0, Event::ComputerRequest, 0, 0, B, 1, 2, 2, false, 0},
};

TEST(TurnTransitions, Table) {
    for (const Transition& t : kTransitions) {
        SCOPED_TRACE(t.name);
        prepare(t);
        fire(t);
        EXPECT_EQ(game.turn, t.turnAfter);
        EXPECT_EQ(game.selectionActive, t.selectedAfter);
        EXPECT_EQ(game.selectionShown, t.selectedAfter) << "the picture follows the selection";
        EXPECT_EQ(game.blueCount, t.blueAfter);
        EXPECT_EQ(game.redCount, t.redAfter);
        EXPECT_EQ(fake::cellsOf(SIDE_BLUE), game.blueCount);
        EXPECT_EQ(fake::cellsOf(SIDE_RED), game.redCount);
        EXPECT_EQ(fake::count(fake::Kind::Invalidate) > 0, t.repaintRequested);
        EXPECT_EQ(fake::count(fake::Kind::Post, WM_USER), t.computerRequests);
        EXPECT_EQ(fake::count(fake::Kind::DialogOpened), 0);
        if (game.selectionActive == 1) {
            EXPECT_EQ(board[game.selX][game.selY].owner, game.turn);
        }
        // The controller's own requests include child windows; the model's leave them out.
        for (const fake::Call& call : fake::calls)
            if (call.kind == fake::Kind::Invalidate) {
                EXPECT_EQ(call.window, fake::kClient);
                EXPECT_TRUE(call.wellFormed);
            }
        for (const fake::Call& call : fake::calls)
            if (call.kind == fake::Kind::Post) {
                EXPECT_EQ(call.window, fake::kClient);
                EXPECT_TRUE(call.wellFormed) << "both parameters 0";
            }
    }
}

class TurnController : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        fake::createGame(2, 0, 0);
        ASSERT_TRUE(fake::runUntilIdle());
        fake::calls.clear();
    }
    static void click(int16_t x, int16_t y) { onBoardClick(fake::kClient, x, y); }
};

TEST_F(TurnController, WorkedCloneAndJumpFromTheStart) {
    click(0, 0);
    click(1, 1);
    EXPECT_EQ(board[1][1].owner, SIDE_BLUE);
    EXPECT_EQ(board[0][0].owner, SIDE_BLUE);
    EXPECT_EQ(game.blueCount, 3);
    EXPECT_EQ(game.redCount, 2);
    EXPECT_EQ(game.turn, SIDE_RED);

    startNewGame(fake::kClient);
    click(0, 0);
    click(2, 2);
    EXPECT_EQ(board[0][0].owner, SIDE_NONE);
    EXPECT_EQ(board[2][2].owner, SIDE_BLUE);
    EXPECT_EQ(game.blueCount, 2);
}

TEST_F(TurnController, EveryClickIsRemembered) {
    const int16_t cells[][2] = {{3, 4}, {0, 0}, {6, 6}, {5, 1}};
    for (auto& cell : cells) {
        click(cell[0], cell[1]);
        EXPECT_EQ(game.clickX, cell[0]);
        EXPECT_EQ(game.clickY, cell[1]);
    }
    game.turn = SIDE_NONE; // no side to act for: the click is still remembered
    click(2, 5);
    EXPECT_EQ(game.clickX, 2);
    EXPECT_EQ(game.clickY, 5);
}

TEST_F(TurnController, ClickWithNoSideToMoveDoesNothing) {
    for (Side turn : {SIDE_NONE, Side(3), Side(-1)}) {
        fake::calls.clear();
        game.turn = turn;
        click(0, 0);
        EXPECT_EQ(game.selectionActive, 0);
        click(6, 0);
        EXPECT_EQ(game.selectionActive, 0);
        EXPECT_EQ(fake::calls.size(), 0u);
    }
}

TEST_F(TurnController, SelectionRequestsARepaintButLeavesTheCellClean) {
    click(6, 6);
    EXPECT_EQ(game.selX, 6);
    EXPECT_EQ(game.selY, 6);
    EXPECT_EQ(board[6][6].dirty, 0);
    ASSERT_EQ(fake::calls.size(), 1u);
    EXPECT_EQ(fake::calls[0].children, TRUE);
}

TEST_F(TurnController, DeselectRedrawsTheCell) {
    click(0, 0);
    click(0, 0);
    EXPECT_EQ(game.selectionActive, 0);
    EXPECT_EQ(game.selectionShown, 0);
    EXPECT_EQ(board[0][0].dirty, 1);
}

TEST_F(TurnController, ClickOnTheLastSelectionWithNothingSelectedRedrawsIt) {
    // Select (0, 0) and move it away by a jump: (selX, selY) still names the empty source.
    click(0, 0);
    click(2, 0);
    ASSERT_TRUE(fake::runUntilIdle());
    passTurn(fake::kClient); // back to Blue
    ASSERT_TRUE(fake::runUntilIdle());
    fake::calls.clear();
    click(0, 0);
    EXPECT_EQ(board[0][0].dirty, 1);
    EXPECT_EQ(board[0][0].owner, SIDE_NONE);
    EXPECT_EQ(game.selectionActive, 0);
    EXPECT_EQ(fake::count(fake::Kind::Invalidate), 1);
}

TEST_F(TurnController, SelectionStaysOnItsPieceUntilDeselected) {
    click(0, 0);
    click(6, 6); // another own piece: no change of selection
    EXPECT_EQ(game.selX, 0);
    EXPECT_EQ(game.selY, 0);
    click(6, 0); // opponent: neither selects nor ends the selection
    EXPECT_EQ(game.selectionActive, 1);
    EXPECT_EQ(game.selX, 0);
    click(0, 0);
    click(6, 6);
    EXPECT_EQ(game.selectionActive, 1);
    EXPECT_EQ(game.selX, 6);
    EXPECT_EQ(game.selY, 6);
}

TEST_F(TurnController, OccupiedDestinationNeverMovesAPiece) {
    fake::setPosition({
        "BR.....",
        "RR.....",
        ".......",
        ".......",
        ".......",
        ".......",
        "......B",
    });
    game.turn = SIDE_BLUE;
    click(0, 0);
    const int16_t targets[][2] = {{1, 0}, {0, 1}, {1, 1}, {6, 6}};
    for (auto& target : targets) {
        click(target[0], target[1]);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.blueCount, 2);
        EXPECT_EQ(game.redCount, 3);
    }
}

TEST_F(TurnController, CloneRedrawsTheSourceWithoutItsSelectionPicture) {
    click(6, 6);
    click(5, 5);
    EXPECT_EQ(board[6][6].dirty, 1);
    EXPECT_EQ(board[6][6].owner, SIDE_BLUE);
    EXPECT_EQ(game.selectionShown, 0);
}

TEST_F(TurnController, PassWithASelectionRemovesItsPicture) {
    click(6, 6);
    passTurn(fake::kClient);
    EXPECT_EQ(board[6][6].dirty, 1);
    EXPECT_EQ(game.selectionShown, 0);
    EXPECT_EQ(game.selectionActive, 0);
    EXPECT_EQ(game.turn, SIDE_RED);
    // Without a selection the pass marks nothing.
    board[6][6].dirty = 0;
    passTurn(fake::kClient);
    EXPECT_EQ(board[6][6].dirty, 0);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

TEST_F(TurnController, PassWorksWithoutAnyMoveLeftAndWithMovesLeft) {
    // Blue has no legal move here: every cell within reach of its piece is taken.
    fake::setPosition({
        "BRR....",
        "RRR....",
        "RRR....",
        ".......",
        ".......",
        ".......",
        ".......",
    });
    game.turn = SIDE_BLUE;
    ASSERT_TRUE(fake::legalMoves(SIDE_BLUE).empty());
    passTurn(fake::kClient);
    EXPECT_EQ(game.turn, SIDE_RED);
    ASSERT_FALSE(fake::legalMoves(SIDE_RED).empty());
    passTurn(fake::kClient);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

TEST_F(TurnController, NewGameInTheMiddleOfAGameKeepsTheSettings) {
    click(0, 0);
    click(1, 1);
    click(6, 0);
    game.level = 3;
    game.resultShowing = 0;
    game.repaintAll = 0;
    game.redMovesFirst = 1;
    startNewGame(fake::kClient);
    int dirty = 0;
    for (auto& column : board)
        for (Cell& cell : column) dirty += cell.dirty == 1;
    EXPECT_EQ(dirty, 49);
    EXPECT_EQ(game.turn, SIDE_RED);
    EXPECT_EQ(game.selectionActive, 0);
    EXPECT_EQ(game.selectionShown, 0);
    EXPECT_EQ(game.level, 3);
    EXPECT_EQ(game.playerCount, 2);
    EXPECT_EQ(game.repaintAll, 0);
    EXPECT_EQ(board[1][1].owner, SIDE_NONE);
}

TEST_F(TurnController, ClickBeforeTheComputerRequestActsForRed) {
    game.playerCount = 1;
    click(0, 0);
    click(1, 1); // Blue clones; Red is to move, the request is not yet posted
    ASSERT_EQ(game.turn, SIDE_RED);
    click(6, 0);
    click(5, 0);
    EXPECT_EQ(board[5][0].owner, SIDE_RED);
    EXPECT_EQ(game.redCount, 3);
    EXPECT_EQ(game.turn, SIDE_BLUE);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(fake::Kind::Post, WM_USER), 0) << "Blue is to move at the paint";
}

// The request searches the display board for Red at the strength's depth and plays the result.
TEST(ComputerTurn, PlaysTheSearchResultAtEachStrength) {
    for (int16_t level = 0; level <= 3; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        fake::reset();
        fake::createGame(1, level, 1);
        SearchBoard position;
        loadSearchBoard(board, position);
        Move expected;
        chooseMove(position, SIDE_RED, level, expected);
        uint32_t stateAfterSearch = randomState;
        randomState = RANDOM_START_STATE;
        int32_t blue = game.blueCount, red = game.redCount;
        applySearchMove(position, expected, blue, red);

        playComputerTurn(fake::kClient);
        EXPECT_EQ(randomState, stateAfterSearch);
        for (int16_t x = 0; x < 7; x++)
            for (int16_t y = 0; y < 7; y++)
                EXPECT_EQ(board[x][y].owner, position[x * 7 + y]) << x << "," << y;
        EXPECT_EQ(game.blueCount, blue);
        EXPECT_EQ(game.redCount, red);
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(computerMove.fromX, expected.fromX);
        EXPECT_EQ(computerMove.toY, expected.toY);
        EXPECT_EQ(fake::count(fake::Kind::DialogOpened), 0);
    }
}

TEST(ComputerTurn, BeginnerFromTheStartClonesToTheDrawnCell) {
    fake::reset();
    fake::createGame(1, 0, 1);
    playComputerTurn(fake::kClient);
    // The first draw picks (6, 0) to (5, 1) among the six clones.
    EXPECT_EQ(board[5][1].owner, SIDE_RED);
    EXPECT_EQ(board[6][0].owner, SIDE_RED);
    EXPECT_EQ(board[6][0].dirty, 1) << "the source is redrawn";
    EXPECT_EQ(game.redCount, 3);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

TEST(ComputerTurn, JumpLiftsTheRedSource) {
    // Red's only piece can reach only (2, 2), two cells away.
    fake::reset();
    fake::setPosition({
        "RBB.BBB",
        "BBB.BBB",
        "BB.BBBB",
        "BBBBBBB",
        "BBBBBBB",
        "BBBBBBB",
        "BBBBBBB",
    });
    // (3, 0) and (3, 1) lie three columns away; (2, 2) is the one target.
    game.playerCount = 1;
    game.turn = SIDE_RED;
    playComputerTurn(fake::kClient);
    EXPECT_EQ(board[0][0].owner, SIDE_NONE);
    EXPECT_EQ(board[2][2].owner, SIDE_RED);
    EXPECT_EQ(game.redCount, 1 + 7); // (3, 1) next to the destination is empty
    EXPECT_EQ(fake::cellsOf(SIDE_RED), game.redCount);
    EXPECT_EQ(fake::cellsOf(SIDE_BLUE), game.blueCount);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

} // namespace
