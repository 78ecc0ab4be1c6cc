// chooseMove on bitboards: the same moves and generator draws, without listing unplayed moves.
// This one source is every build of the search: ai/CMakeLists.txt compiles it once per build,
// each with its own instruction set and its own namespace, and search.cpp picks one build when
// the program first searches. The depth-1 searches, where nearly all the work is, come in two
// forms: candidate by candidate (leaves_serial.h), and, for builds with vector registers wide
// enough to pay, several candidates at a time (leaves_batched.h); the build says which.
#if ZARP2_SEARCH_BATCHED
#include "leaves_batched.h"
#else
#include "leaves_serial.h"
#endif
#include "search_variants.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

inline int searchLeaves(Bits mover, Bits opponent, int& chosenFrom, int& chosenTo) {
#if ZARP2_SEARCH_BATCHED
    return batchedLeaves(mover, opponent, chosenFrom, chosenTo);
#else
    return serialLeaves(mover, opponent, chosenFrom, chosenTo);
#endif
}

// A search at depth 2 or more for the mover. Gives the immediate gain of the chosen move (0
// when there is none, which leaves the board as it is), and the move in from/to (-1 if none).
int searchDeep(Bits mover, Bits opponent, int depth, int& chosenFrom, int& chosenTo) {
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Generator generator;
    BestList best;
    for (Bits s = mover; s; s ^= bitAt(highestBit(s))) {
        int source = highestBit(s);
        for (Bits t = (ring1[source] | ring2[source]) & empty; t; t ^= bitAt(highestBit(t))) {
            int target = highestBit(t);
            Bits own = mover, other = opponent;
            play(own, other, source, target);

            bool settled;
            playReply(own, other, generator, settled);
            int f, g;
            generator.settle();
            int gain = depth == 2 ? searchLeaves(own, other, f, g)
                                  : searchDeep(own, other, depth - 1, f, g);
            generator.state = randomState;
            best.consider(pieceCount(own) + gain, source, target);
        }
    }
    generator.settle();
    return best.choose(opponent, chosenFrom, chosenTo);
}

} // namespace

void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result) {
    Bits mover = 0, opponent = 0;
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            int32_t owner = given[x * 7 + y];
            if (owner == side)
                mover |= bitAt(cellBit(x, y));
            else if (owner != SIDE_NONE)
                opponent |= bitAt(cellBit(x, y));
        }
    }
    int from = -1, to = -1;
    startSearch(depth);
    if (depth == 0) {
        Best best = bestTargets(mover, opponent);
        if (best.gain >= 0) {
            int tied = tiedMoves(mover, best);
            pickTied(mover, best, tied, tied >= 2 ? nextRandom() % tied : 0, from, to);
        }
    } else if (depth == 1)
        searchLeaves(mover, opponent, from, to);
    else
        searchDeep(mover, opponent, depth, from, to);
    if (from < 0) {
        result.fromX = result.fromY = result.toX = result.toY = -1;
        return;
    }
    result.fromX = (int16_t)(from % 8);
    result.fromY = (int16_t)(from / 8);
    result.toX = (int16_t)(to % 8);
    result.toY = (int16_t)(to / 8);
}

} // namespace ZARP2_SEARCH_NAMESPACE
