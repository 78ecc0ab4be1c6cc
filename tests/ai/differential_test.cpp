// The fast search against the oracle on many seeded positions: same move, same generator state.
#include "literal_search.h"
#include "search_support.h"
#include "search_builds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// For a long reliability run: ZARP2_DIFF_SCALE=N runs N times as many positions, and
// ZARP2_DIFF_BUDGET=C lets the deeper searches run on positions where the step-by-step search
// makes up to about C calls (3000 in the normal suite); ZARP2_DIFF_SEED picks other positions.
int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    int n = text ? std::atoi(text) : fallback;
    return n > 0 ? n : fallback;
}

int candidateCount(const SearchBoard& b, int32_t side) {
    MoveList all;
    literalCandidates(b, side, all);
    return all.count;
}

// Rough number of oracle calls a search makes with c candidates at every level.
double estimatedCalls(int c, int depth) {
    double calls = 1;
    for (int d = 1; d <= depth; d++) calls = 1 + c * (1 + calls);
    return calls;
}

struct Tally {
    long compared = 0;
    long withTies = 0;
    long atDepth[4] = {0, 0, 0, 0};
};

// Compares a build of the fast search with the oracle on one position at one depth from one
// generator state.
void compare(ChooseMoveFunction fast, const SearchBoard& board, int32_t side, int32_t depth,
             uint32_t state, const std::string& label, Tally& tally) {
    SearchBoard forFast, forLiteral;
    std::memcpy(forFast, board, sizeof forFast);
    std::memcpy(forLiteral, board, sizeof forLiteral);

    randomState = state;
    Move expected;
    literalChooseMove(forLiteral, side, depth, expected);
    uint32_t expectedState = randomState;

    randomState = state;
    Move actual = makeMove(9, 9, 9, 9);
    fast(forFast, side, depth, actual);
    uint32_t actualState = randomState;

    tally.compared++;
    tally.atDepth[depth]++;
    if (expectedState != state) tally.withTies++;
    std::string where = label + " side " + std::to_string(side) + " depth " +
                        std::to_string(depth) + " state " + std::to_string(state) + " board " +
                        boardRows(board);
    EXPECT_EQ(0, std::memcmp(forFast, board, sizeof forFast)) << "board changed: " << where;
    ASSERT_EQ(expected, actual) << where;
    // The generator has full period, so equal end states mean an equal number of draws; the
    // counts are worked out only to explain a difference.
    ASSERT_EQ(expectedState, actualState)
        << where << " draws: literal " << drawsBetween(state, expectedState, 50000000) << " fast "
        << drawsBetween(state, actualState, 50000000);
    if (actual.fromX != -1) {
        EXPECT_EQ(side, literalCellAt(board, actual.fromX, actual.fromY)) << where;
        EXPECT_EQ(SIDE_NONE, literalCellAt(board, actual.toX, actual.toY)) << where;
        EXPECT_LE(std::abs(actual.toX - actual.fromX), 2) << where;
        EXPECT_LE(std::abs(actual.toY - actual.fromY), 2) << where;
    }
}

// Compares at every depth whose oracle run stays within the budget, for both sides.
void compareAllDepths(ChooseMoveFunction fast, const SearchBoard& board, std::mt19937& rng,
                      const std::string& label, Tally& tally, double budget) {
    for (int32_t side : {SIDE_RED, SIDE_BLUE}) {
        int c = candidateCount(board, side);
        ASSERT_LE(c, 396) << boardRows(board);
        for (int32_t depth = 0; depth <= 3; depth++) {
            if (depth > 0 && estimatedCalls(c, depth) > budget) break;
            uint32_t state = rng();
            compare(fast, board, side, depth, state, label, tally);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

void randomPlay(SearchBoard& b, std::mt19937& rng, int plies) {
    startPosition(b);
    int32_t side = rng() % 2 ? SIDE_RED : SIDE_BLUE;
    for (int i = 0; i < plies; i++) {
        MoveList all;
        literalCandidates(b, side, all);
        if (all.count > 0) {
            int32_t blue = literalCount(b, SIDE_BLUE), red = literalCount(b, SIDE_RED);
            literalApplyMove(b, all.moves[rng() % all.count], blue, red);
        }
        side = side == SIDE_RED ? SIDE_BLUE : SIDE_RED;
    }
}

void randomDensity(SearchBoard& b, std::mt19937& rng, int emptyPercent, int redPercent) {
    for (int i = 0; i < 49; i++) {
        if ((int)(rng() % 100) < emptyPercent)
            b[i] = SIDE_NONE;
        else
            b[i] = (int)(rng() % 100) < redPercent ? SIDE_RED : SIDE_BLUE;
    }
}

// Every build of the search, each against the oracle; those that this CPU cannot run skip.
class Differential : public ::testing::TestWithParam<int> {
protected:
    const SearchVariant& build = buildsUnderTest()[GetParam()];
    const ChooseMoveFunction fast = build.choose;
    std::mt19937 rng{(uint32_t)fromEnvironment("ZARP2_DIFF_SEED", 20240601)};
    Tally tally;
    const int n = fromEnvironment("ZARP2_DIFF_SCALE", 1);
    const double budget = fromEnvironment("ZARP2_DIFF_BUDGET", 3000);
    // At least one comparison in this many must draw the generator.
    int tiesOneIn = 4;

    void SetUp() override {
        if (!build.runsHere)
            GTEST_SKIP() << "this CPU lacks what the " << build.name << " build needs";
    }

    void TearDown() override {
        // Positions where the generator is drawn are the ones that can go wrong in order.
        if (tally.compared == 0) return;
        EXPECT_GT(tally.withTies, tally.compared / tiesOneIn)
            << "too few positions with ties to exercise the draw order";
        for (int d = 0; d < 4; d++)
            RecordProperty("depth" + std::to_string(d), std::to_string(tally.atDepth[d]));
    }
};

TEST_P(Differential, RandomPlayFromTheStart) {
    for (int i = 0; i < 400 * n && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomPlay(b, rng, (int)(rng() % 70));
        compareAllDepths(fast, b, rng, "random play", tally, budget);
    }
}

TEST_P(Differential, RandomDensities) {
    for (int i = 0; i < 400 * n && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomDensity(b, rng, (int)(rng() % 101), (int)(rng() % 101));
        compareAllDepths(fast, b, rng, "density", tally, budget);
    }
}

TEST_P(Differential, FullAndNearlyFullBoards) {
    for (int i = 0; i < 200 * n && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomDensity(b, rng, 0, (int)(rng() % 101));
        int holes = (int)(rng() % 6);
        for (int h = 0; h < holes; h++) b[rng() % 49] = SIDE_NONE;
        compareAllDepths(fast, b, rng, "full", tally, budget);
    }
}

TEST_P(Differential, OneSideWithoutPiecesOrWithoutMoves) {
    // A side without moves draws nothing, so these boards tie less often (about a quarter).
    tiesOneIn = 5;
    for (int i = 0; i < 200 * n && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomDensity(b, rng, 30 + (int)(rng() % 60), 50);
        int32_t gone = rng() % 2 ? SIDE_RED : SIDE_BLUE;
        int32_t other = gone == SIDE_RED ? SIDE_BLUE : SIDE_RED;
        if (i % 2 == 0) {
            for (int c = 0; c < 49; c++)
                if (b[c] == gone) b[c] = SIDE_NONE;
        } else {
            // Fill every empty cell within reach of `gone` with the other side.
            for (int x = 0; x < 7; x++)
                for (int y = 0; y < 7; y++)
                    if (b[x * 7 + y] == gone)
                        for (int dx = -2; dx <= 2; dx++)
                            for (int dy = -2; dy <= 2; dy++)
                                if (literalCellAt(b, x + dx, y + dy) == SIDE_NONE)
                                    b[(x + dx) * 7 + y + dy] = other;
            ASSERT_EQ(0, candidateCount(b, gone));
        }
        compareAllDepths(fast, b, rng, "stuck side", tally, budget);
    }
}

TEST_P(Differential, CrowdedCorners) {
    for (int i = 0; i < 200 * n && !HasFatalFailure(); i++) {
        SearchBoard b{};
        for (int corner = 0; corner < 4; corner++) {
            int cx = corner % 2 ? 6 : 0, cy = corner / 2 ? 6 : 0;
            int size = 1 + (int)(rng() % 4);
            for (int dx = 0; dx < size; dx++)
                for (int dy = 0; dy < size; dy++)
                    if (rng() % 100 < 80) {
                        int x = cx ? 6 - dx : dx, y = cy ? 6 - dy : dy;
                        b[x * 7 + y] = rng() % 2 ? SIDE_RED : SIDE_BLUE;
                    }
        }
        compareAllDepths(fast, b, rng, "corners", tally, budget);
    }
}

TEST_P(Differential, MidGamePositionsAtTheDeepestLevels) {
    // A few busy positions searched at depths 2 and 3, as the game meets them.
    for (int i = 0; i < 3 * n && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomPlay(b, rng, 8 + (int)(rng() % 6));
        for (int32_t depth = 2; depth <= 3 && !HasFatalFailure(); depth++)
            compare(fast, b, SIDE_RED, depth, rng(), "mid-game", tally);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, Differential, ::testing::Range(0, (int)buildsUnderTest().size()),
                         [](const auto& info) {
                             return std::string(buildsUnderTest()[info.param].name);
                         });

// The board operations and the generator step the game uses besides chooseMove, against the
// oracle's own: every cell and every off-board neighbour, every legal move of both sides.
TEST(BoardOperations, AgreeWithTheLiteralOnes) {
    std::mt19937 rng(7);
    for (int i = 0; i < 300 && !HasFatalFailure(); i++) {
        SearchBoard b;
        randomDensity(b, rng, (int)(rng() % 101), (int)(rng() % 101));
        std::string where = boardRows(b);
        for (int x = -2; x <= 8; x++)
            for (int y = -2; y <= 8; y++)
                ASSERT_EQ(literalCellAt(b, x, y), searchCellAt(b, x, y))
                    << x << "," << y << " " << where;
        for (int32_t side : {SIDE_NONE, SIDE_BLUE, SIDE_RED})
            ASSERT_EQ(literalCount(b, side), countPieces(b, side)) << where;
        for (int32_t side : {SIDE_BLUE, SIDE_RED}) {
            MoveList all;
            literalCandidates(b, side, all);
            for (int m = 0; m < all.count; m++) {
                SearchBoard expected, actual;
                std::memcpy(expected, b, sizeof b);
                copySearchBoard(b, actual);
                int32_t blueE = literalCount(b, SIDE_BLUE), redE = literalCount(b, SIDE_RED);
                int32_t blueA = blueE, redA = redE;
                literalApplyMove(expected, all.moves[m], blueE, redE);
                applySearchMove(actual, all.moves[m], blueA, redA);
                ASSERT_EQ(0, std::memcmp(expected, actual, sizeof actual))
                    << all.moves[m] << " " << where;
                ASSERT_EQ(blueE, blueA) << all.moves[m] << " " << where;
                ASSERT_EQ(redE, redA) << all.moves[m] << " " << where;
            }
        }
    }
    for (int i = 0; i < 1000; i++) {
        uint32_t state = rng();
        randomState = state;
        int32_t expected = literalNextRandom();
        uint32_t expectedState = randomState;
        randomState = state;
        ASSERT_EQ(expected, nextRandom()) << state;
        ASSERT_EQ(expectedState, randomState) << state;
    }
}

} // namespace
