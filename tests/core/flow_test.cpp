// Turns through the front end's queue: paints that end in afterPaint, the computer's request,
// the computer-passes notice, the result dialogs, and whole games played to their end.
#include "fake_platform.h"

#include "core/turn.h"
#include "resources/ids.h"
#include "tests/support/result_cases.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using fake::Kind;

// Red's single piece at (0, 0) has no empty cell within reach; Blue can jump (2, 2) to (4, 4),
// which opens (2, 2) for Red.
const std::vector<std::string> kRedStuck = {
    "RBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBB.BB", "BBBBBBB", "BBBBBBB",
};

class Flow : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }

    static void click(int16_t x, int16_t y) { onBoardClick(fake::kClient, x, y); }

    // One-player game in a position, Red to move, with the first paint due.
    static void redStuckGame() {
        fake::createGame(1, 0, 1);
        fake::setPosition(kRedStuck);
        game.turn = SIDE_RED;
    }
};

TEST_F(Flow, BlueMoveIsAnsweredByExactlyOneComputerMove) {
    fake::createGame(1, 1, 0);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::Post, WM_USER), 0);
    click(0, 0);
    click(1, 1);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::Post, WM_USER), 1);
    EXPECT_EQ(fake::count(Kind::Dispatch, WM_USER), 1);
    EXPECT_EQ(game.turn, SIDE_BLUE);
    EXPECT_EQ(game.blueCount + game.redCount, 6) << "Blue cloned once, Red once";
    EXPECT_FALSE(fake::paintDue());
}

TEST_F(Flow, RedFirstGetsItsMoveFromTheFirstPaint) {
    fake::createGame(1, 0, 1);
    ASSERT_TRUE(fake::runUntilIdle());
    // First paint (the window is shown), the request, the move's paint.
    ASSERT_GE(fake::calls.size(), 3u);
    EXPECT_EQ(fake::calls[0].kind, Kind::Paint);
    EXPECT_EQ(fake::calls[0].value, 49u);
    EXPECT_EQ(fake::calls[0].children, TRUE) << "repaintAll was set at creation";
    EXPECT_EQ(fake::calls[1].kind, Kind::Post);
    EXPECT_EQ(fake::calls[2].kind, Kind::Dispatch);
    EXPECT_EQ(fake::count(Kind::Dispatch, WM_USER), 1);
    EXPECT_EQ(game.redCount, 3);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

TEST_F(Flow, BluePassInOnePlayerBringsTheComputer) {
    fake::createGame(1, 0, 0);
    ASSERT_TRUE(fake::runUntilIdle());
    passTurn(fake::kClient);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::Dispatch, WM_USER), 1);
    EXPECT_EQ(game.redCount, 3);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

TEST_F(Flow, SwitchingToOnePlayerWhileRedIsToMoveBringsTheComputerAtTheNextPaint) {
    fake::createGame(2, 0, 1);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::Post, WM_USER), 0);
    game.playerCount = 1;
    WinInvalidateRect(fake::kClient, NULL, TRUE);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::Dispatch, WM_USER), 1);
    EXPECT_EQ(game.turn, SIDE_BLUE);
}

struct NoticeCase {
    const char* name;
    fake::DialogScript script;
};

// However often the window is repainted while the notice is up, one pass opens one notice, the
// turn goes to Blue, and the next Blue move is answered once.
TEST_F(Flow, ComputerPassOpensOneNotice) {
    const NoticeCase cases[] = {
        {"plain dialog", {3, false, false, nullptr}},
        {"repaints its owner on opening", {3, true, false, nullptr}},
        {"moved at every turn", {12, true, true, nullptr}},
        {"closes right after a paint", {1, true, false, nullptr}},
        {"closes at once", {0, true, false, nullptr}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        redStuckGame();
        fake::dialogScript = c.script;
        ASSERT_TRUE(fake::runUntilIdle());
        EXPECT_EQ(fake::dialogsOpened(), std::vector<ULONG>{IDD_COMPUTER_PASSES});
        EXPECT_EQ(fake::maxDialogDepth(), 1);
        for (const fake::Call& call : fake::calls) {
            if (call.kind == Kind::DialogOpened) {
                EXPECT_TRUE(call.wellFormed);
            }
        }
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_EQ(game.redCount, 1);
        EXPECT_EQ(fake::postedPending(), 0u);

        // After the notice: repaintAll and a full repaint.
        size_t closed = 0;
        for (size_t i = 0; i < fake::calls.size(); i++)
            if (fake::calls[i].kind == Kind::DialogClosed) closed = i;
        bool fullPaintAfter = false;
        for (size_t i = closed; i < fake::calls.size(); i++)
            if (fake::calls[i].kind == Kind::Paint && fake::calls[i].children)
                fullPaintAfter = true;
        EXPECT_TRUE(fullPaintAfter);

        // Blue's jump opens (2, 2): the next request is answered by one real move.
        fake::calls.clear();
        click(2, 2);
        click(4, 4);
        ASSERT_EQ(game.turn, SIDE_RED);
        ASSERT_TRUE(fake::runUntilIdle());
        EXPECT_EQ(fake::count(Kind::Dispatch, WM_USER), 1);
        EXPECT_EQ(fake::count(Kind::DialogOpened), 0);
        EXPECT_EQ(board[2][2].owner, SIDE_RED);
        EXPECT_EQ(board[0][0].owner, SIDE_NONE);
        EXPECT_EQ(game.turn, SIDE_BLUE);
    }
}

TEST_F(Flow, NoticeWaitsForPaintsAndRequestsToBeHandledMeanwhile) {
    redStuckGame();
    fake::dialogScript = {6, true, true, nullptr};
    ASSERT_TRUE(fake::runUntilIdle());
    int paintsDuringNotice = 0;
    int requestsDuringNotice = 0;
    for (const fake::Call& call : fake::calls) {
        if (call.depth == 1 && call.kind == Kind::Paint) paintsDuringNotice++;
        if (call.depth == 1 && call.kind == Kind::Dispatch && call.value == WM_USER)
            requestsDuringNotice++;
    }
    EXPECT_GT(paintsDuringNotice, 0) << "the main window is painted while the notice is up";
    EXPECT_GT(requestsDuringNotice, 0) << "those paints still see Red to move";
    EXPECT_EQ(fake::count(Kind::DialogOpened), 1);
}

TEST_F(Flow, ResultDialogFollowsTheCounts) {
    for (int16_t players : {int16_t(1), int16_t(2)})
        for (const ResultCase& c : RESULT_CASES) {
            SCOPED_TRACE(testing::Message() << c.name << ", players " << players);
            fake::reset();
            fake::createGame(players, 0, 1);
            fake::setPosition(std::vector<std::string>(c.rows, c.rows + 7));
            game.turn = SIDE_RED;
            fake::dialogScript = {3, true, true, nullptr};
            ASSERT_TRUE(fake::runUntilIdle());
            EXPECT_EQ(fake::dialogsOpened(), std::vector<ULONG>{c.dialogId});
            EXPECT_EQ(fake::maxDialogDepth(), 1) << "no second result dialog while one is open";
            EXPECT_EQ(fake::count(Kind::Post, WM_USER), 0) << "no computer move once it is over";
            EXPECT_EQ(game.resultShowing, 0);
        }
}

TEST_F(Flow, ResultComesBackAtLaterPaintsUntilANewGame) {
    fake::createGame(2, 0, 0);
    fake::setPosition(
        {"B......", ".......", ".......", ".......", ".......", ".......", "......."});
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::DialogOpened, IDD_BLUE_WINS), 1);
    WinInvalidateRect(fake::kClient, NULL, TRUE);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::DialogOpened, IDD_BLUE_WINS), 2);
    EXPECT_EQ(fake::maxDialogDepth(), 1);

    // The dialog's New Game button posts the command and closes the dialog.
    fake::dialogScript.action = [](ULONG) {
        WinPostMsg(fake::kClient, WM_COMMAND, IDM_NEWGAME, 0);
    };
    WinInvalidateRect(fake::kClient, NULL, TRUE);
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::count(Kind::DialogOpened, IDD_BLUE_WINS), 3);
    EXPECT_EQ(game.blueCount, 2);
    EXPECT_EQ(game.redCount, 2);
    EXPECT_EQ(game.resultShowing, 0);
    EXPECT_EQ(fake::count(Kind::DialogOpened), 3) << "the new game opens no result";
}

TEST_F(Flow, ResultQuitButtonEndsTheProgram) {
    fake::createGame(1, 0, 0);
    fake::setPosition(
        {"R......", ".......", ".......", ".......", ".......", ".......", "......."});
    fake::dialogScript.action = [](ULONG) { WinPostMsg(fake::kClient, WM_COMMAND, IDM_QUIT, 0); };
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::dialogsOpened(), std::vector<ULONG>{IDD_RED_WINS});
    EXPECT_TRUE(fake::quitRequested);
}

TEST_F(Flow, LastPieceCapturedEndsTheGameAtTheNextPaint) {
    fake::createGame(2, 0, 0);
    fake::setPosition(
        {"B......", ".R.....", ".......", ".......", ".......", ".......", "......B"});
    game.turn = SIDE_BLUE;
    ASSERT_TRUE(fake::runUntilIdle());
    ASSERT_EQ(fake::count(Kind::DialogOpened), 0);
    click(0, 0);
    click(1, 0);
    EXPECT_EQ(game.redCount, 0);
    EXPECT_EQ(fake::count(Kind::DialogOpened), 0) << "only after the final position is drawn";
    ASSERT_TRUE(fake::runUntilIdle());
    EXPECT_EQ(fake::dialogsOpened(), std::vector<ULONG>{IDD_BLUE_WINS});
}

// The invariants every step of a game keeps.
void checkInvariants() {
    ASSERT_EQ(game.blueCount, fake::cellsOf(SIDE_BLUE));
    ASSERT_EQ(game.redCount, fake::cellsOf(SIDE_RED));
    if (game.selectionActive == 1) {
        ASSERT_EQ(board[game.selX][game.selY].owner, game.turn);
    }
}

struct GameRecord {
    std::vector<ULONG> results;
    std::vector<ULONG> expected; // from the counts when each result opened
};

GameRecord* recording = nullptr;

ULONG resultByCounts() {
    if (game.blueCount > game.redCount) return IDD_BLUE_WINS;
    if (game.blueCount == game.redCount) return IDD_NOBODY_WINS;
    return IDD_RED_WINS;
}

// Plays one human move for the side to move with random legal clicks, some of them
// mistakes that must change nothing; passes when the side has no move.
void humanTurn(std::mt19937& random) {
    Side mover = game.turn;
    std::vector<fake::Candidate> moves = fake::legalMoves(mover);
    if (moves.empty()) {
        passTurn(fake::kClient);
        return;
    }
    // A stray click on an opponent piece first, which must neither select nor move.
    for (int16_t x = 0; x < 7; x++)
        for (int16_t y = 0; y < 7; y++)
            if (board[x][y].owner != SIDE_NONE && board[x][y].owner != mover && random() % 8 == 0) {
                int16_t blue = game.blueCount;
                onBoardClick(fake::kClient, x, y);
                ASSERT_EQ(game.selectionActive, 0);
                ASSERT_EQ(game.blueCount, blue);
                ASSERT_EQ(game.turn, mover);
            }
    const fake::Candidate& m = moves[random() % moves.size()];
    onBoardClick(fake::kClient, m.fromX, m.fromY);
    ASSERT_EQ(game.selectionActive, 1);
    onBoardClick(fake::kClient, m.toX, m.toY);
    ASSERT_EQ(board[m.toX][m.toY].owner, mover);
    ASSERT_NE(game.turn, mover);
    ASSERT_EQ(game.selectionActive, 0);
}

void playToTheEnd(std::mt19937& random, int moveLimit) {
    GameRecord record;
    recording = &record;
    fake::afterEachStep = checkInvariants;
    fake::dialogScript = {2, true, false, [](ULONG dialog) {
                              if (dialog != IDD_COMPUTER_PASSES) {
                                  recording->results.push_back(dialog);
                                  recording->expected.push_back(resultByCounts());
                              }
                          }};
    ASSERT_TRUE(fake::runUntilIdle());
    int moves = 0;
    while (record.results.empty() && moves++ < moveLimit) {
        humanTurn(random);
        if (testing::Test::HasFatalFailure()) return;
        checkInvariants();
        ASSERT_TRUE(fake::runUntilIdle());
    }
    recording = nullptr;
    ASSERT_EQ(record.results.size(), 1u) << "one result dialog, after " << moves << " turns";
    EXPECT_EQ(record.results, record.expected);
    bool over = game.blueCount == 0 || game.redCount == 0 || game.blueCount + game.redCount == 49;
    EXPECT_TRUE(over);
    EXPECT_EQ(fake::maxDialogDepth(), 1);
}

TEST_F(Flow, TwoPlayerGamesPlayToTheirResult) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        fake::reset();
        fake::createGame(2, 0, seed % 2);
        std::mt19937 random(seed);
        playToTheEnd(random, 3000);
        EXPECT_EQ(fake::count(Kind::Post, WM_USER), 0) << "two players: the computer never moves";
    }
}

struct StrengthCase {
    int16_t level;
    std::vector<std::string> start; // empty: the start position
    int16_t redMovesFirst;
};

TEST_F(Flow, OnePlayerGamesAtEachStrengthPlayToTheirResult) {
    // The deeper strengths start from a crowded board so that their searches stay short.
    const std::vector<std::string> crowded = {
        "BBRR.RR", "BRRB.BR", "RB.BRRB", "BRRBB.R", "R.BRRBB", "BBR.RBR", "RRBBRR.",
    };
    const StrengthCase cases[] = {
        {0, {}, 0}, {0, {}, 1}, {1, {}, 0}, {2, crowded, 0}, {3, crowded, 1},
    };
    unsigned seed = 11;
    for (const StrengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        fake::reset();
        fake::createGame(1, c.level, c.redMovesFirst);
        if (!c.start.empty()) fake::setPosition(c.start);
        std::mt19937 random(seed++);
        playToTheEnd(random, 400);
        EXPECT_GT(fake::count(Kind::Dispatch, WM_USER), 0);
        EXPECT_EQ(fake::count(Kind::Post, WM_USER), fake::count(Kind::Dispatch, WM_USER));
    }
}

} // namespace
