// The depth-1 search of the builds with vector registers wide enough to pay (and of a test-only
// baseline build of the same logic): it works out its candidates several at a time, as far as
// the generator allows, each vector of the build (lanes.h) holding several candidates' boards.
#pragma once

#include "lanes.h"
#include "leaves_serial.h"

#include <algorithm>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// The best moves' data of a depth-0 search for several boards at once (one in each lane of the
// vectors), worked out from shifts of the boards alone, with no table look-up and no branch.
struct Outlook {
    Lanes moves;        // all ones when the mover has a move, else 0
    Lanes gain;         // the best gain, 0 when the mover has no move
    Lanes targets;      // destinations of the best moves
    Lanes byClone;      // destinations that some clone reaches
    Lanes first;        // the lowest of the targets
    Lanes firstNear;    // the first target and the cells next to it
    Lanes firstByClone; // all ones when a clone reaches the first target, else 0
    Lanes firstSources; // the mover's pieces from which a best move leads to the first target
    Lanes tie;          // all ones when there are two or more best moves, else 0
};

inline Outlook outlookOf(Lanes mover, Lanes opponent) {
    Outlook o;
    Lanes near = grow(mover);
    Lanes reach = grow(near) & ALL_CELLS & ~(mover | opponent);
    o.byClone = near & reach;
    CountsOf<Lanes> g = neighbourCounts(opponent, o.byClone);
    // A plane keeps the destinations that have its bit set, where there are any.
    Lanes m = reach, gain = reach & 0;
    Lanes keep = m & g.b3, found = nonZeroMask(keep);
    gain |= found & 8;
    m = select(found, keep, m);
    keep = m & g.b2, found = nonZeroMask(keep);
    gain |= found & 4;
    m = select(found, keep, m);
    keep = m & g.b1, found = nonZeroMask(keep);
    gain |= found & 2;
    m = select(found, keep, m);
    keep = m & g.b0, found = nonZeroMask(keep);
    gain |= found & 1;
    m = select(found, keep, m);
    o.moves = nonZeroMask(reach);
    o.gain = gain;
    o.targets = m;
    o.first = m & -m;
    o.firstNear = grow(o.first);
    o.firstByClone = nonZeroMask(o.first & o.byClone);
    Lanes firstFar = grow(o.firstNear) & ~o.firstNear;
    o.firstSources = mover & ((o.firstNear & o.firstByClone) | (firstFar & ~o.firstByClone));
    o.tie = nonZeroMask(m & (m - 1)) | nonZeroMask(o.firstSources & (o.firstSources - 1));
    return o;
}

// evaluateLeaves works on whole groups of this many leaves, as many as the widest vectors hold.
constexpr int LEAF_GROUP = 8;
constexpr int LEAF_ROOM = MOST_CANDIDATES + LEAF_GROUP;
static_assert(LEAF_GROUP % LANES == 0, "a group of leaves is whole vectors");

// The candidates of a depth-1 search, in evaluation order: each move, and what evaluateLeaves
// found. One set for the program: a depth-1 search calls no other. Every value is as wide as a
// board (a cell as its bit, a yes or no as a mask of all ones or none), so that evaluateLeaves
// takes several of them in one vector.
struct Leaves {
    alignas(64) Bits from[LEAF_ROOM];    // the source's bit
    alignas(64) Bits to[LEAF_ROOM];      // the destination's bit
    alignas(64) Bits own[LEAF_ROOM];     // the searching side's pieces after the move
    alignas(64) Bits other[LEAF_ROOM];   // the opponent's
    alignas(64) Bits outcome[LEAF_ROOM]; // UNSETTLED, or the reply's bit of the outcome byte
    alignas(64) Bits replyTargets[LEAF_ROOM];
    alignas(64) Bits replyByClone[LEAF_ROOM];
    alignas(64) Bits tied[LEAF_ROOM]; // the number of tied replies, or 0 to leave it to tiedMoves
    alignas(64) Bits replySources[LEAF_ROOM]; // the pieces the reply's best moves start from
    alignas(64) Bits ownAfter[LEAF_ROOM];     // the board after a settled reply
    alignas(64) Bits otherAfter[LEAF_ROOM];
    // The settled leaves alone, in order: the board after the reply, and what the follow-up adds
    // to the outcome.
    alignas(64) Bits settledOwn[LEAF_ROOM];
    alignas(64) Bits settledOther[LEAF_ROOM];
    alignas(64) Bits settledOutcome[LEAF_ROOM];
};

Leaves leaves;

// Every leaf whose reply is settled (no reply, one best move, or clones onto one cell) comes to
// the same whatever the generator's state: its score and whether the reply and the follow-up
// draw. The others keep their reply's best destinations for the draw. Only the settled leaves'
// follow-ups are worked out, gathered first without a branch into whole vectors, as the others'
// would be thrown away (about two in five leaves): the settled leaves' outcomes are completed
// from settledOutcome in their order.
void evaluateLeaves(Bits mover, Bits opponent, int count) {
    // Two loops rather than one, each with few enough values at once for the vector registers.
    for (int j = 0; j < count; j += LANES) {
        // The move, played.
        Lanes toBit = lanesAt(leaves.to + j);
        Lanes fromBit = lanesAt(leaves.from + j);
        Lanes ring = grow(toBit) & ~toBit;
        Lanes taken = opponent & ring;
        Lanes own = (mover | taken | toBit) ^ (fromBit & ~ring);
        Lanes other = opponent ^ taken;
        storeLanes(leaves.own + j, own);
        storeLanes(leaves.other + j, other);
        Outlook reply = outlookOf(other, own);
        Lanes several = nonZeroMask(reply.targets ^ reply.first);
        Lanes settled = ~reply.tie | (~several & reply.firstByClone);
        // The number of tied replies, which an unsettled one draws among: as tiedMoves counts
        // them, with up to two jump destinations taken one by one (0: more than two).
        Lanes cloneTargets = reply.targets & reply.byClone;
        CountsOf<Lanes> around = neighbourCounts(other, Lanes{});
        // The counts are summed in parts, and the parts once: a part is at most one row's
        // (7 * 15 + 2 * 7), or a whole board's in a 64-bit part.
        Lanes parts = partCounts(cloneTargets & around.b0) +
                      (partCounts(cloneTargets & around.b1) << 1) +
                      (partCounts(cloneTargets & around.b2) << 2) +
                      (partCounts(cloneTargets & around.b3) << 3);
        Lanes allJumps = reply.targets & ~reply.byClone;
        Lanes jumpTargets = allJumps;
        for (int i = 0; i < 2; i++) {
            Lanes target = jumpTargets & -jumpTargets;
            Lanes near = grow(target);
            parts += partCounts(other & grow(near) & ~near);
            jumpTargets ^= target;
        }
        storeLanes(leaves.tied + j, sumParts(parts) & zeroMask(jumpTargets));
        Lanes near = grow(cloneTargets) | grow(grow(allJumps));
        storeLanes(leaves.replySources + j,
                   (other & near & several) | (reply.firstSources & ~several));
        storeLanes(leaves.replyTargets + j, reply.targets);
        storeLanes(leaves.replyByClone + j, reply.byClone);
        // The settled reply, played: clones onto the first target, or the one jump to it.
        Lanes captured = own & reply.firstNear & reply.moves;
        Lanes left = reply.firstSources & reply.moves & ~reply.firstByClone;
        storeLanes(leaves.ownAfter + j, own ^ captured);
        storeLanes(leaves.otherAfter + j, (other | captured | (reply.first & reply.moves)) ^ left);
        storeLanes(leaves.outcome + j, (reply.moves & reply.tie & 64) | (~settled & UNSETTLED));
    }
    // Each leaf is written at the next free place, which moves on only past a settled one.
    int kept = 0;
    for (int j = 0; j < count; j++) {
        leaves.settledOwn[kept] = leaves.ownAfter[j];
        leaves.settledOther[kept] = leaves.otherAfter[j];
        kept += leaves.outcome[j] != UNSETTLED;
    }
    int filled = (kept + LANES - 1) / LANES * LANES;
    for (int i = kept; i < filled; i++) leaves.settledOwn[i] = leaves.settledOther[i] = 0;
    for (int i = 0; i < filled; i += LANES) {
        Lanes own = lanesAt(leaves.settledOwn + i), other = lanesAt(leaves.settledOther + i);
        Outlook followUp = outlookOf(own, other);
        Lanes draws = followUp.tie & followUp.moves;
        Lanes score = laneCount(own) + followUp.gain;
        storeLanes(leaves.settledOutcome + i, score | (draws & 128));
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

    // The settled candidates' outcomes completed, and the unsettled ones listed with the draws
    // that the settled ones before each make (back to the unsettled one before).
    uint8_t outcomeOf[MOST_CANDIDATES];
    uint16_t unsettled[MOST_CANDIDATES];
    uint16_t drawsBefore[MOST_CANDIDATES + 1];
    int open = 0, draws = 0;
    for (int c = 0; c < candidates; c++) {
        int outcome = (int)leaves.outcome[c];
        bool drawn = outcome == UNSETTLED;
        outcome |= (int)leaves.settledOutcome[c - open] & (drawn - 1);
        outcomeOf[c] = (uint8_t)outcome;
        if (trace && c < TRACE_LENGTH) trace->outcome[c] = (uint8_t)outcome;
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
