// The depth-1 search of the builds without wide vectors: it works out its candidates one at a
// time, and takes what it can from the same board searched before.
#pragma once

#include "bitsearch_common.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// What the candidates of a depth-1 search came to, by the board searched. The same board is
// searched many times within one deeper search (reached by the same moves in another order, or
// by clones onto one cell from different pieces), each time from another generator state. A
// candidate whose reply is settled adds the same to every such search: whether the reply and the
// follow-up draw, and its score. Those are kept, one byte per candidate in evaluation order; the
// others are worked out again. One board per slot, the newest in it. A slot's key has the number
// of the search that wrote it above the board's bits, and counts only in that search, so a
// search does the same work whatever was searched before it. (The search runs on one thread;
// these slots are its only memory besides the generator.)
constexpr int TRACE_SLOT_BITS = 12;
constexpr int TRACE_LENGTH = 240;   // candidates kept; a search with more keeps none
constexpr uint8_t UNSETTLED = 0xFF; // no score reaches 63
constexpr int TAG_SHIFT = 55;       // above the highest cell, bit 54
constexpr Bits LAST_TAG = 0x1FF;

struct Trace {
    Bits mover; // with the search's number above the board's bits; 0: unused
    Bits opponent;
    uint8_t outcome[TRACE_LENGTH]; // the score, the reply's draw at bit 6, the follow-up's at 7
};

Trace traces[1 << TRACE_SLOT_BITS];
Bits searchTag = 0; // the current search's number, 1 to LAST_TAG
bool keepTraces = false; // only a search deeper than 1 meets a board twice

// Gives every search deeper than 1 a number of its own; after the last one the slots are
// emptied and the numbers start again.
void startSearch(int32_t depth)
{
    keepTraces = depth >= 2;
    if (!keepTraces)
        return;
    searchTag++;
    if (searchTag > LAST_TAG) {
        for (Trace& t : traces)
            t.mover = 0;
        searchTag = 1;
    }
}

inline Trace& traceSlot(Bits mover, Bits opponent)
{
    Bits mixed = (mover * 0x9E3779B97F4A7C15ull) ^ (opponent * 0xC2B2AE3D27D4EB4Full);
    return traces[mixed >> (64 - TRACE_SLOT_BITS)];
}

// A depth-1 search for the mover, as searchDeep below, one candidate after another.
int searchLeaves(Bits mover, Bits opponent, int& chosenFrom, int& chosenTo)
{
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Generator generator;
    BestList best;
    // What this board's candidates came to the last time, or room to keep it.
    Trace unkept;
    Trace* trace = &unkept;
    bool replay = false;
    int candidate = 0;
    if (keepTraces) {
        trace = &traceSlot(mover, opponent);
        Bits key = mover | searchTag << TAG_SHIFT;
        replay = trace->mover == key && trace->opponent == opponent;
        trace->mover = key;
        trace->opponent = opponent;
    }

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
            if (candidate < TRACE_LENGTH)
                trace->outcome[candidate] =
                    settled ? (uint8_t)(score | (tied >= 2) << 6 | draws << 7) : UNSETTLED;
            best.consider(score, source, target);
            candidate++;
        }
    }
    if (candidate > TRACE_LENGTH)
        trace->mover = 0; // too many candidates to keep
    generator.settle();
    return best.choose(opponent, chosenFrom, chosenTo);
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
