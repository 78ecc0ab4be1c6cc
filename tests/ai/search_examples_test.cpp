// The search's worked examples and edge cases, checked on both the fast search and the oracle.
#include "literal_search.h"
#include "search_support.h"
#include "search_builds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace {

struct Implementation {
    const char* name;
    ChooseMoveFunction choose;
    bool runsHere;
};

// The search the game calls, each build of it (those that this CPU cannot run skip), and the
// oracle.
std::vector<Implementation> implementations() {
    std::vector<Implementation> all = {{"chosen", chooseMove, true},
                                       {"literal", literalChooseMove, true}};
    for (const SearchVariant& build : buildsUnderTest())
        all.push_back({build.name, build.choose, build.runsHere});
    return all;
}

// Names the build in a failure's message rather than its bytes.
void PrintTo(const Implementation& implementation, std::ostream* out) {
    *out << implementation.name;
}

class BothSearches : public ::testing::TestWithParam<Implementation> {
protected:
    void SetUp() override {
        if (!GetParam().runsHere)
            GTEST_SKIP() << "this CPU lacks what the " << GetParam().name << " build needs";
    }

    // Runs the search from `state`, checks that the given board is untouched, and returns the
    // move; `draws` receives the number of generator draws.
    Move run(const SearchBoard& board, int32_t side, int32_t depth, uint32_t state, long& draws) {
        SearchBoard given;
        std::memcpy(given, board, sizeof given);
        randomState = state;
        Move m = makeMove(7, 7, 7, 7);
        GetParam().choose(given, side, depth, m);
        EXPECT_EQ(0, std::memcmp(given, board, sizeof given)) << "the given board was changed";
        draws = drawsBetween(state, randomState);
        return m;
    }
};

TEST(Generator, FirstResultsFromStateOne) {
    randomState = 1;
    EXPECT_EQ(22695478, nextRandom());
    EXPECT_EQ(8561967, nextRandom());
    EXPECT_EQ(719750332, nextRandom());
}

TEST(Generator, WrapsModulo2To32AndClearsTheTopBit) {
    // The state after each, worked out by hand as (before * 22695477 + 1) mod 2^32, and the
    // value drawn: the state without its top bit.
    struct Case {
        uint32_t before, after;
        int32_t value;
    } cases[] = {
        {0u, 1u, 1},
        {0xFFFFFFFFu, 0xFEA5B1CCu, 2124788172},
        {0x80000000u, 0x80000001u, 1},
        {123456789u, 2900351834u, 752868186},
        {3326863382u, 3693723791u, 1546240143},
    };
    for (const Case& c : cases) {
        randomState = c.before;
        EXPECT_EQ(c.value, nextRandom()) << c.before;
        EXPECT_EQ(c.after, randomState) << c.before;
    }
}

TEST(SearchBoardAccess, CellsAreStoredColumnByColumnAndOffBoardReadsMinusOne) {
    SearchBoard b{};
    for (int i = 0; i < 49; i++) b[i] = i % 3;
    struct Case {
        int x, y, expected;
    } cases[] = {{0, 0, 0},   {0, 1, 1},   {1, 0, 7 % 3}, {6, 6, 48 % 3}, {2, 5, 19 % 3},
                 {-1, 0, -1}, {0, -1, -1}, {7, 0, -1},    {0, 7, -1},     {-2, 8, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, searchCellAt(b, c.x, c.y)) << c.x << "," << c.y;
}

TEST(SearchBoardAccess, CountCopyAndLoad) {
    Board display{};
    display[1][0].owner = SIDE_BLUE;
    display[0][1].owner = SIDE_RED;
    display[6][5].owner = SIDE_RED;
    display[3][3].dirty = 1;
    SearchBoard b;
    std::memset(b, 0x55, sizeof b);
    loadSearchBoard(display, b);
    EXPECT_EQ(SIDE_BLUE, b[1 * 7 + 0]);
    EXPECT_EQ(SIDE_RED, b[0 * 7 + 1]);
    EXPECT_EQ(SIDE_RED, b[6 * 7 + 5]);
    EXPECT_EQ(SIDE_NONE, b[3 * 7 + 3]) << "dirty flags are not owners";
    EXPECT_EQ(1, countPieces(b, SIDE_BLUE));
    EXPECT_EQ(2, countPieces(b, SIDE_RED));
    EXPECT_EQ(46, countPieces(b, SIDE_NONE));

    SearchBoard copy;
    std::memset(copy, 0x77, sizeof copy);
    copySearchBoard(b, copy);
    EXPECT_EQ(0, std::memcmp(b, copy, sizeof b));

    Move to = makeMove(9, 9, 9, 9);
    copyMove(makeMove(1, -1, 6, 0), to);
    EXPECT_EQ(makeMove(1, -1, 6, 0), to);
}

TEST(ApplySearchMove, ClonesKeepTheSourceAndJumpsLeaveIt) {
    struct Case {
        int dx, dy;
        bool jump;
    } cases[] = {{1, 1, false},  {-1, -1, false}, {1, -1, false}, {-1, 1, false}, {0, 1, false},
                 {0, -1, false}, {1, 0, false},   {-1, 0, false}, {2, 0, true},   {2, 1, true},
                 {-1, 2, true},  {2, -2, true},   {-2, -2, true}, {0, -2, true},  {-2, 1, true}};
    for (const Case& c : cases) {
        SearchBoard b{};
        b[3 * 7 + 3] = SIDE_BLUE;
        int32_t blue = 1, red = 0;
        applySearchMove(b, makeMove(3, 3, 3 + c.dx, 3 + c.dy), blue, red);
        EXPECT_EQ(SIDE_BLUE, searchCellAt(b, 3 + c.dx, 3 + c.dy));
        EXPECT_EQ(c.jump ? SIDE_NONE : SIDE_BLUE, searchCellAt(b, 3, 3)) << c.dx << "," << c.dy;
        EXPECT_EQ(c.jump ? 1 : 2, blue) << c.dx << "," << c.dy;
        EXPECT_EQ(countPieces(b, SIDE_BLUE), blue);
    }
}

TEST(ApplySearchMove, ConvertsOpposingNeighboursAndKeepsTheCounters) {
    SearchBoard b;
    boardFromRows("RR....."
                  "R.R...."
                  "BRR...."
                  "...B..."
                  "......."
                  "......."
                  ".......",
                  b);
    int32_t blue = countPieces(b, SIDE_BLUE), red = countPieces(b, SIDE_RED);
    // Blue jumps from (3,3) to (1,1): all six Red neighbours change; (3,3) is emptied after.
    applySearchMove(b, makeMove(3, 3, 1, 1), blue, red);
    SearchBoard expected;
    boardFromRows("BB....."
                  "BBB...."
                  "BBB...."
                  "......."
                  "......."
                  "......."
                  ".......",
                  expected);
    EXPECT_EQ(boardRows(expected), boardRows(b));
    EXPECT_EQ(countPieces(b, SIDE_BLUE), blue);
    EXPECT_EQ(countPieces(b, SIDE_RED), red);
    EXPECT_EQ(0, red);
}

TEST(ApplySearchMove, CornerDestinationTouchesOnlyCellsOnTheBoard) {
    SearchBoard b;
    boardFromRows("......."
                  "......."
                  "......."
                  "......."
                  "......."
                  ".....BB"
                  "....RB.",
                  b);
    int32_t blue = 3, red = 1;
    applySearchMove(b, makeMove(4, 6, 6, 6), blue, red);
    EXPECT_EQ(0, countPieces(b, SIDE_BLUE));
    EXPECT_EQ(SIDE_NONE, searchCellAt(b, 4, 6)) << "jump source emptied";
    EXPECT_EQ(0, blue);
    EXPECT_EQ(4, red);
}

TEST(ApplySearchMove, NoMoveLooksOnlyAtFromX) {
    const Move noMoves[] = {makeMove(-1, -1, -1, -1), makeMove(-1, 3, 3, 3), makeMove(-1, 0, 1, 1)};
    for (const Move& m : noMoves) {
        SearchBoard b;
        startPosition(b);
        SearchBoard before;
        std::memcpy(before, b, sizeof b);
        int32_t blue = 2, red = 2;
        applySearchMove(b, m, blue, red);
        EXPECT_EQ(0, std::memcmp(before, b, sizeof b)) << m;
        EXPECT_EQ(2, blue);
        EXPECT_EQ(2, red);
    }
}

TEST(LiteralOracle, StartPositionCandidatesInGenerationOrder) {
    SearchBoard b;
    startPosition(b);
    MoveList list;
    literalCandidates(b, SIDE_RED, list);
    const Move expected[] = {
        makeMove(6, 0, 4, 0), makeMove(6, 0, 5, 0), makeMove(6, 0, 4, 1), makeMove(6, 0, 5, 1),
        makeMove(6, 0, 6, 1), makeMove(6, 0, 4, 2), makeMove(6, 0, 5, 2), makeMove(6, 0, 6, 2),
        makeMove(0, 6, 0, 4), makeMove(0, 6, 1, 4), makeMove(0, 6, 2, 4), makeMove(0, 6, 0, 5),
        makeMove(0, 6, 1, 5), makeMove(0, 6, 2, 5), makeMove(0, 6, 1, 6), makeMove(0, 6, 2, 6)};
    ASSERT_EQ(16, list.count);
    for (int i = 0; i < 16; i++) EXPECT_EQ(expected[i], list.moves[i]) << "candidate " << i;
}

TEST(LiteralOracle, StartPositionBestListInEvaluationOrder) {
    SearchBoard b;
    startPosition(b);
    MoveList best;
    randomState = 1;
    EXPECT_EQ(3, literalBestList(b, SIDE_RED, 0, best));
    EXPECT_EQ(1u, randomState) << "a depth-0 evaluation draws nothing";
    const Move expected[] = {makeMove(0, 6, 1, 6), makeMove(0, 6, 1, 5), makeMove(0, 6, 0, 5),
                             makeMove(6, 0, 6, 1), makeMove(6, 0, 5, 1), makeMove(6, 0, 5, 0)};
    ASSERT_EQ(6, best.count);
    for (int i = 0; i < 6; i++) EXPECT_EQ(expected[i], best.moves[i]) << "best entry " << i;
}

TEST(LiteralOracle, CallCountsFromTheStartPosition) {
    const long expected[] = {1, 33, 869, 24555};
    for (int depth = 0; depth <= 3; depth++) {
        SearchBoard b;
        startPosition(b);
        randomState = 1;
        literalCallCount = 0;
        Move m;
        literalChooseMove(b, SIDE_RED, depth, m);
        EXPECT_EQ(expected[depth], literalCallCount) << "depth " << depth;
    }
}

TEST(LiteralOracle, CloneTargetReachableFromTwoPiecesIsListedTwice) {
    SearchBoard b;
    boardFromRows("R.R...."
                  "......."
                  "......."
                  "......."
                  "......B"
                  "......."
                  ".......",
                  b);
    MoveList all;
    literalCandidates(b, SIDE_RED, all);
    int copies = 0;
    for (int i = 0; i < all.count; i++)
        if (all.moves[i].toX == 1 && all.moves[i].toY == 0) copies++;
    EXPECT_EQ(2, copies);

    MoveList best;
    literalBestList(b, SIDE_RED, 0, best);
    // Every clone scores 4; (1,0) and (1,1) are reachable by a clone from both pieces.
    std::vector<Move> tied(best.moves, best.moves + best.count);
    std::vector<Move> expected = {makeMove(2, 0, 3, 1), makeMove(2, 0, 2, 1), makeMove(2, 0, 1, 1),
                                  makeMove(2, 0, 3, 0), makeMove(2, 0, 1, 0), makeMove(0, 0, 1, 1),
                                  makeMove(0, 0, 0, 1), makeMove(0, 0, 1, 0)};
    EXPECT_EQ(expected, tied);
}

TEST_P(BothSearches, StartPositionAtEachDepth) {
    struct Case {
        int depth;
        Move move;
        uint32_t stateAfter;
        long draws;
    } cases[] = {{0, makeMove(6, 0, 5, 1), 22695478u, 1},
                 {1, makeMove(0, 6, 1, 6), 3326863382u, 33},
                 {2, makeMove(6, 0, 6, 1), 2912410775u, 826},
                 {3, makeMove(0, 6, 1, 6), 375617795u, 21342}};
    for (const Case& c : cases) {
        SearchBoard b;
        startPosition(b);
        long draws = 0;
        Move m = run(b, SIDE_RED, c.depth, 1, draws);
        EXPECT_EQ(c.move, m) << "depth " << c.depth;
        EXPECT_EQ(c.stateAfter, randomState) << "depth " << c.depth;
        EXPECT_EQ(c.draws, draws) << "depth " << c.depth;
    }
}

TEST_P(BothSearches, NoCandidateGivesNoMoveWithoutADraw) {
    const char* positions[] = {// Red has no pieces.
                               "B......"
                               "......."
                               "......."
                               "...B..."
                               "......."
                               "......."
                               "......B",
                               // Full board.
                               "RRRBBBB"
                               "RRRBBBB"
                               "BBBBBBB"
                               "RRRRRRR"
                               "BRBRBRB"
                               "RBRBRBR"
                               "BBBBBBB",
                               // Red is walled in: no empty cell within two columns and two rows.
                               "RRBBB.."
                               "RRBBB.."
                               "BBBBB.."
                               "BBBBB.."
                               "BBBBB.."
                               "......."
                               "......."};
    for (const char* rows : positions) {
        SearchBoard b;
        boardFromRows(rows, b);
        for (int depth = 0; depth <= 3; depth++) {
            long draws = -2;
            Move m = run(b, SIDE_RED, depth, 777, draws);
            EXPECT_EQ(noMove, m) << rows << " depth " << depth;
            EXPECT_EQ(0, draws) << rows << " depth " << depth;
        }
    }
}

TEST_P(BothSearches, SingleCandidateIsReturnedWithoutADraw) {
    // The board is full but for (6,6), and only Red's (5,5) can reach it. The clone fills the
    // board, so no later call has a choice to make either.
    SearchBoard b;
    boardFromRows("RBBBBBB"
                  "BBBBBBB"
                  "BBBBBBB"
                  "BBBBBBB"
                  "BBBBBBB"
                  "BBBBBRB"
                  "BBBBBB.",
                  b);
    MoveList all;
    literalCandidates(b, SIDE_RED, all);
    ASSERT_EQ(1, all.count);
    for (int depth = 0; depth <= 3; depth++) {
        long draws = -2;
        Move m = run(b, SIDE_RED, depth, 5, draws);
        EXPECT_EQ(makeMove(5, 5, 6, 6), m) << "depth " << depth;
        EXPECT_EQ(0, draws) << "depth " << depth;
    }
}

TEST_P(BothSearches, UniqueBestAmongSeveralMakesNoDraw) {
    // Only the clone to (1,1) takes the three Blue pieces around it.
    SearchBoard b;
    boardFromRows("R.B...."
                  "..B...."
                  "BB....."
                  "......."
                  "......."
                  "......."
                  ".......",
                  b);
    long draws = -2;
    Move m = run(b, SIDE_RED, 0, 99, draws);
    EXPECT_EQ(makeMove(0, 0, 1, 1), m);
    EXPECT_EQ(0, draws);
}

TEST_P(BothSearches, OpponentWithoutReplyLetsTheFollowUpRunAtOnce) {
    // Every Red move takes the lone Blue piece; Blue then has no reply, and Red's follow-up
    // clone adds one more piece: clones score 4, jumps 3. The two clones tie.
    SearchBoard b;
    boardFromRows("R......"
                  ".B....."
                  "......."
                  "......."
                  "......."
                  "......."
                  ".......",
                  b);
    MoveList best;
    randomState = 1;
    EXPECT_EQ(4, literalBestList(b, SIDE_RED, 1, best));
    ASSERT_EQ(2, best.count);
    EXPECT_EQ(makeMove(0, 0, 0, 1), best.moves[0]);
    EXPECT_EQ(makeMove(0, 0, 1, 0), best.moves[1]);

    // Seven candidates, each with a tied follow-up and no reply, then the final tie-break.
    for (uint32_t state : {1u, 2u, 3u, 1000u}) {
        long draws = -2;
        Move m = run(b, SIDE_RED, 1, state, draws);
        EXPECT_EQ(8, draws);
        uint32_t s = state;
        for (int i = 0; i < 8; i++) s = stepState(s);
        EXPECT_EQ(best.moves[(s & 0x7FFFFFFFu) % 2], m) << "state " << state;
    }
}

TEST_P(BothSearches, CandidateLosingEverythingStillPlayedWhenNothingScoresMore) {
    // Whatever Red does, Blue's reply takes every Red piece: all nine candidates score 0.
    SearchBoard b;
    boardFromRows("...B..."
                  "R.B...."
                  "..B...."
                  "......."
                  "......."
                  "......."
                  ".......",
                  b);
    MoveList all;
    literalCandidates(b, SIDE_RED, all);
    MoveList best;
    randomState = 1;
    ASSERT_EQ(0, literalBestList(b, SIDE_RED, 1, best));
    ASSERT_EQ(all.count, best.count);
    long draws = -2;
    Move m = run(b, SIDE_RED, 1, 1, draws);
    EXPECT_NE(noMove, m);
    EXPECT_EQ(SIDE_RED, searchCellAt(b, m.fromX, m.fromY));
    EXPECT_EQ(SIDE_NONE, searchCellAt(b, m.toX, m.toY));
}

INSTANTIATE_TEST_SUITE_P(Search, BothSearches, ::testing::ValuesIn(implementations()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
