// The search keeps what it met in earlier searches (its traces and candidate buffer) from one
// search to the next, unreset: whatever was searched before, a search gives the same move and
// leaves the tie-break generator in the same state.
#include "literal_search.h"
#include "search_support.h"
#include "search_variants.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Asked {
    SearchBoard board;
    int32_t side;
    int32_t depth;
    uint32_t state;
};

struct Answer {
    Move move;
    uint32_t stateAfter;
};

Answer search(ChooseMoveFunction chooseMove, const Asked& a) {
    SearchBoard copy;
    copySearchBoard(a.board, copy);
    randomState = a.state;
    Answer answer{makeMove(9, 9, 9, 9), 0};
    chooseMove(copy, a.side, a.depth, answer.move);
    answer.stateAfter = randomState;
    return answer;
}

// Every build of the search that runs here: each keeps its own memory.
void checkBuild(ChooseMoveFunction chooseMove) {
    // Early positions at every depth, each from its own generator state.
    std::mt19937 rng(20260);
    std::vector<Asked> asked;
    for (int game = 0; game < 6; game++) {
        Asked a{};
        startPosition(a.board);
        int32_t side = SIDE_RED;
        for (int ply = 0; ply < 4 + game; ply++) {
            MoveList all;
            literalCandidates(a.board, side, all);
            int32_t blue = literalCount(a.board, SIDE_BLUE), red = literalCount(a.board, SIDE_RED);
            literalApplyMove(a.board, all.moves[rng() % all.count], blue, red);
            side = side == SIDE_RED ? SIDE_BLUE : SIDE_RED;
        }
        for (int32_t depth = 0; depth <= 3; depth++) {
            a.side = side;
            a.depth = depth;
            a.state = rng();
            asked.push_back(a);
        }
    }
    std::vector<Answer> first;
    for (const Asked& a : asked) first.push_back(search(chooseMove, a));
    // Again, last first and each one twice: every earlier search is now a different one.
    for (size_t i = asked.size(); i-- > 0;)
        for (int round = 0; round < 2; round++) {
            const Answer again = search(chooseMove, asked[i]);
            SCOPED_TRACE(testing::Message()
                         << "position " << i << " depth " << asked[i].depth << " round " << round
                         << " " << boardRows(asked[i].board));
            EXPECT_EQ(again.move, first[i].move);
            EXPECT_EQ(again.stateAfter, first[i].stateAfter);
        }
    // The answers are the search's own: the oracle, which keeps nothing, gives them too.
    for (size_t i = 0; i < asked.size(); i++) {
        SearchBoard copy;
        copySearchBoard(asked[i].board, copy);
        randomState = asked[i].state;
        Move expected;
        literalChooseMove(copy, asked[i].side, asked[i].depth, expected);
        EXPECT_EQ(expected, first[i].move) << "position " << i;
        EXPECT_EQ(randomState, first[i].stateAfter) << "position " << i;
    }
}

TEST(SearchCaches, EarlierSearchesChangeNoLaterAnswer) {
    for (int i = 0; i < searchVariantCount(); i++) {
        const SearchVariant& build = searchVariant(i);
        if (!build.runsHere) continue;
        SCOPED_TRACE(build.name);
        checkBuild(build.choose);
    }
}

} // namespace
