// The depth-1 search candidate by candidate: the whole search of the builds without wide
// vectors, and the batched builds' search of a board they met before in the same search.
#pragma once

#include "leaves_traces.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// A depth-1 search for the mover, as searchDeep in bitsearch.cpp, one candidate after another,
// given the board's trace: what it came to earlier in the search when `replay`, or room to keep
// what it comes to now.
int serialLeavesTraced(Bits mover, Bits opponent, Trace* trace, bool replay, int& chosenFrom,
                       int& chosenTo) {
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Generator generator;
    BestList best;
    int candidate = 0;

    for (Bits s = mover; s; s ^= bitAt(highestBit(s))) {
        int source = highestBit(s);
        for (Bits t = (ring1[source] | ring2[source]) & empty; t; t ^= bitAt(highestBit(t))) {
            int target = highestBit(t);
            if (replay && trace->outcome[candidate] != UNSETTLED) {
                int outcome = trace->outcome[candidate++];
                generator.skip(((outcome >> 6) & 1) + (outcome >> 7));
                best.consider(outcome & 63, source, target);
                continue;
            }
            Bits own = mover, other = opponent;
            play(own, other, source, target);

            bool settled;
            int tied = playReply(own, other, generator, settled);

            Best followUp = bestTargets(own, other);
            bool draws = followUp.gain >= 0 && hasTie(own, followUp);
            generator.skip(draws);
            int score = pieceCount(own) + (followUp.gain < 0 ? 0 : followUp.gain);
            if (trace && candidate < TRACE_LENGTH)
                trace->outcome[candidate] =
                    settled ? (uint8_t)(score | (tied >= 2) << 6 | draws << 7) : UNSETTLED;
            best.consider(score, source, target);
            candidate++;
        }
    }
    if (trace && candidate > TRACE_LENGTH) trace->mover = 0; // too many candidates to keep
    generator.settle();
    return best.choose(opponent, chosenFrom, chosenTo);
}

// A depth-1 search for the mover, one candidate after another.
inline int serialLeaves(Bits mover, Bits opponent, int& chosenFrom, int& chosenTo) {
    bool replay;
    Trace* trace = traceOf(mover, opponent, replay);
    return serialLeavesTraced(mover, opponent, trace, replay, chosenFrom, chosenTo);
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
