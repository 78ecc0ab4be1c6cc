// The depth-1 search of the builds with vector registers wide enough to pay (and of a test-only
// baseline build of the same logic): it works out its candidates several at a time, as far as
// the generator allows; the compiler takes several of them in one vector instruction.
#pragma once

#include "leaves_serial.h"

#include <algorithm>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// The best moves' data of a depth-0 search, worked out from shifts of the board alone, with no
// table look-up and no branch, so that the compiler can take several boards at once in one
// instruction (see evaluateLeaves).
struct Outlook {
    int gain;          // -1 when the mover has no move
    Bits targets;      // destinations of the best moves
    Bits byClone;      // destinations that some clone reaches
    Bits first;        // the lowest of the targets
    Bits firstNear;    // the first target and the cells next to it
    Bits firstByClone; // all ones when a clone reaches the first target, else 0
    Bits firstSources; // the mover's pieces from which a best move leads to the first target
    Bits tie;          // all ones when there are two or more best moves, else 0
};

// The number of set bits of b, in steps that the compiler can take for several boards at once
// also where the instruction set has no vector popcount: bit pairs, nibbles, bytes, then the
// bytes summed.
inline Bits laneCount(Bits b) {
#ifdef __AVX512VPOPCNTDQ__
    return (Bits)pieceCount(b);
#else
    b -= (b >> 1) & 0x5555555555555555ull;
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    b += b >> 8;
    b += b >> 16;
    b += b >> 32;
    return b & 0x7F;
#endif
}

inline Outlook outlookOf(Bits mover, Bits opponent) {
    Outlook o;
    Bits near = grow(mover);
    Bits reach = grow(near) & ALL_CELLS & ~(mover | opponent);
    o.byClone = near & reach;
    Counts g = neighbourCounts(opponent, o.byClone);
    Bits m = reach;
    int gain = 0;
    Bits keep = m & g.b3;
    gain += keep != 0 ? 8 : 0;
    m = keep != 0 ? keep : m;
    keep = m & g.b2;
    gain += keep != 0 ? 4 : 0;
    m = keep != 0 ? keep : m;
    keep = m & g.b1;
    gain += keep != 0 ? 2 : 0;
    m = keep != 0 ? keep : m;
    keep = m & g.b0;
    gain += keep != 0 ? 1 : 0;
    m = keep != 0 ? keep : m;
    o.gain = reach != 0 ? gain : -1;
    o.targets = m;
    o.first = m & (Bits(0) - m);
    o.firstNear = grow(o.first);
    o.firstByClone = Bits(0) - ((o.first & o.byClone) != 0);
    Bits firstFar = grow(o.firstNear) & ~o.firstNear;
    o.firstSources = mover & ((o.firstNear & o.firstByClone) | (firstFar & ~o.firstByClone));
    Bits several = Bits(0) - ((m & (m - 1)) != 0);
    Bits manySources = Bits(0) - ((o.firstSources & (o.firstSources - 1)) != 0);
    o.tie = several | manySources;
    return o;
}

// evaluateLeaves works on whole groups of this many leaves, the most a vector instruction takes.
constexpr int LEAF_GROUP = 8;
constexpr int LEAF_ROOM = MOST_CANDIDATES + LEAF_GROUP;

// The candidates of a depth-1 search, in evaluation order: each move, and what evaluateLeaves
// found. One set for the program: a depth-1 search calls no other. Every value is as wide as a
// board (a cell as its bit, a yes or no as a mask of all ones or none), since the compiler takes
// several boards at once in one instruction only where all the values of the loop are as wide.
struct Leaves {
    Bits from[LEAF_ROOM];    // the source's bit
    Bits to[LEAF_ROOM];      // the destination's bit
    Bits own[LEAF_ROOM];     // the searching side's pieces after the move
    Bits other[LEAF_ROOM];   // the opponent's
    Bits outcome[LEAF_ROOM]; // the byte described at UNSETTLED, or UNSETTLED
    Bits replyTargets[LEAF_ROOM];
    Bits replyByClone[LEAF_ROOM];
    Bits tied[LEAF_ROOM];         // the number of tied replies, or 0 to leave it to tiedMoves
    Bits replySources[LEAF_ROOM]; // the pieces the reply's best moves start from, as tiedSources
    Bits ownAfter[LEAF_ROOM];     // the board after a settled reply
    Bits otherAfter[LEAF_ROOM];
};

Leaves leaves;

// Every leaf whose reply is settled (no reply, one best move, or clones onto one cell) comes to
// the same whatever the generator's state: its score and whether the reply and the follow-up
// draw. The others keep their reply's best destinations for the draw. The work of an unsettled
// leaf's follow-up here is thrown away: doing it for every leaf keeps the loop free of branches.
void evaluateLeaves(Bits mover, Bits opponent, int count) {
    // Two loops rather than one, each with few enough values at once for the vector registers.
    for (int j = 0; j < count; j++) {
        // The move, played.
        Bits toBit = leaves.to[j];
        Bits fromBit = leaves.from[j];
        Bits ring = grow(toBit) & ~toBit;
        Bits taken = opponent & ring;
        Bits own = (mover | taken | toBit) ^ (fromBit & ~ring);
        Bits other = opponent ^ taken;
        leaves.own[j] = own;
        leaves.other[j] = other;
        Outlook reply = outlookOf(other, own);
        Bits moves = Bits(0) - (reply.gain >= 0);
        Bits settled =
            ~reply.tie | ((Bits(0) - (reply.targets == reply.first)) & reply.firstByClone);
        // The number of tied replies, which an unsettled one draws among: as tiedMoves counts
        // them, with up to two jump destinations taken one by one (0: more than two).
        Bits cloneTargets = reply.targets & reply.byClone;
        Counts around = neighbourCounts(other, 0);
        Bits tied = laneCount(cloneTargets & around.b0) + 2 * laneCount(cloneTargets & around.b1) +
                    4 * laneCount(cloneTargets & around.b2) +
                    8 * laneCount(cloneTargets & around.b3);
        Bits jumpTargets = reply.targets & ~reply.byClone;
        for (int i = 0; i < 2; i++) {
            Bits target = jumpTargets & (Bits(0) - jumpTargets);
            Bits near = grow(target);
            tied += laneCount(other & grow(near) & ~near);
            jumpTargets ^= target;
        }
        leaves.tied[j] = jumpTargets ? 0 : tied;
        Bits allJumps = reply.targets & ~reply.byClone;
        Bits several = Bits(0) - (reply.targets != reply.first);
        Bits near = grow(cloneTargets) | grow(grow(allJumps));
        leaves.replySources[j] = (other & near & several) | (reply.firstSources & ~several);
        leaves.replyTargets[j] = reply.targets;
        leaves.replyByClone[j] = reply.byClone;
        // The settled reply, played: clones onto the first target, or the one jump to it.
        Bits captured = own & reply.firstNear & moves;
        Bits left = reply.firstSources & moves & ~reply.firstByClone;
        leaves.ownAfter[j] = own ^ captured;
        leaves.otherAfter[j] = (other | captured | (reply.first & moves)) ^ left;
        leaves.outcome[j] = (moves & reply.tie & 64) | (~settled & UNSETTLED);
    }
    for (int j = 0; j < count; j++) {
        Bits own = leaves.ownAfter[j], other = leaves.otherAfter[j];
        Outlook followUp = outlookOf(own, other);
        Bits draws = followUp.tie & (Bits(0) - (followUp.gain >= 0));
        Bits score = laneCount(own) + (Bits)(followUp.gain < 0 ? 0 : followUp.gain);
        leaves.outcome[j] |= score | (draws & 128);
    }
}

// A depth-1 search for the mover, as searchDeep in bitsearch.cpp: the candidates are listed,
// worked out together as far as the generator allows, and then take their draws in order, each
// unsettled one drawing its reply from the generator's state it meets. A board met before in the
// same search has its settled candidates kept; only the others are worked out again, one by one.
int batchedLeaves(Bits mover, Bits opponent, int& chosenFrom, int& chosenTo) {
    bool replay;
    Trace* trace = traceOf(mover, opponent, replay);
    if (replay) return serialLeavesTraced(mover, opponent, trace, true, chosenFrom, chosenTo);
    Bits empty = ALL_CELLS & ~(mover | opponent);
    int candidates = 0;
    for (Bits s = mover; s; s ^= bitAt(highestBit(s))) {
        int source = highestBit(s);
        for (Bits t = (ring1[source] | ring2[source]) & empty; t; t ^= bitAt(highestBit(t))) {
            leaves.from[candidates] = bitAt(source);
            leaves.to[candidates] = bitAt(highestBit(t));
            candidates++;
        }
    }
    // The last group is filled up with empty moves, whose results nothing reads.
    int grouped = (candidates + LEAF_GROUP - 1) / LEAF_GROUP * LEAF_GROUP;
    for (int c = candidates; c < grouped; c++) leaves.from[c] = leaves.to[c] = 0;
    evaluateLeaves(mover, opponent, grouped);

    // The unsettled candidates, listed with the draws that the settled ones before each make
    // (back to the unsettled one before).
    uint8_t outcomeOf[MOST_CANDIDATES];
    uint16_t unsettled[MOST_CANDIDATES];
    uint16_t drawsBefore[MOST_CANDIDATES + 1];
    int open = 0, draws = 0;
    for (int c = 0; c < candidates; c++) {
        int outcome = (int)leaves.outcome[c];
        outcomeOf[c] = (uint8_t)outcome;
        if (trace && c < TRACE_LENGTH) trace->outcome[c] = (uint8_t)outcome;
        bool drawn = outcome == UNSETTLED;
        unsettled[open] = (uint16_t)c;
        drawsBefore[open] = (uint16_t)draws;
        draws = drawn ? 0 : draws + ((outcome >> 6) & 1) + (outcome >> 7);
        open += drawn;
    }
    drawsBefore[open] = (uint16_t)draws;
    if (trace && candidates > TRACE_LENGTH) trace->mover = 0; // too many candidates to keep

    Generator generator;
    for (int u = 0; u < open; u++) {
        generator.skip(drawsBefore[u]);
        int c = unsettled[u];
        Bits own = leaves.own[c], other = leaves.other[c];
        Best reply{0, leaves.replyTargets[c], leaves.replyByClone[c]};
        int tied = leaves.tied[c] ? (int)leaves.tied[c] : tiedMoves(other, reply);
        int k = generator.draw(tied);
        int replyFrom = 0, replyTo = 0;
        pickFrom(leaves.replySources[c], reply, tied, k, replyFrom, replyTo);
        play(other, own, replyFrom, replyTo);
        Best followUp = bestTargets(own, other);
        generator.skip(followUp.gain >= 0 && hasTie(own, followUp));
        outcomeOf[c] = (uint8_t)(pieceCount(own) + (followUp.gain < 0 ? 0 : followUp.gain));
    }
    generator.skip(drawsBefore[open]);
    generator.settle();

    // The best list: the highest score first, then the candidates that have it, in order.
    int highest = -1;
    for (int c = 0; c < candidates; c++) highest = std::max(highest, outcomeOf[c] & 63);
    BestList best;
    best.score = highest;
    for (int c = 0; c < candidates; c++) {
        best.from[best.count] = (uint8_t)lowestBit(leaves.from[c]);
        best.to[best.count] = (uint8_t)lowestBit(leaves.to[c]);
        best.count += (outcomeOf[c] & 63) == highest;
    }
    return best.choose(opponent, chosenFrom, chosenTo);
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
