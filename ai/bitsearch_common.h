// The helpers that both forms of the depth-1 search (leaves_serial.h, leaves_batched.h) and the
// deeper search in bitsearch.cpp share: depth-0 views of a board, the pick among tied moves, the
// generator over one search and the best list.
#pragma once

#include "bitboard.h"
#include "search.h"

#include <cstdint>
#include <type_traits>

// The namespace of the build being compiled (ai/CMakeLists.txt names one per build).
#ifndef ZARP2_SEARCH_NAMESPACE
#define ZARP2_SEARCH_NAMESPACE portableSearch
#endif

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// Every helper has internal linkage inside the build's own namespace, so the builds never share
// an out-of-line copy and each one's code is named after its build.
inline int pieceCount(Bits b) { return __builtin_popcountll(b); }

const Bits* const ring1 = neighbourhoods.ring1;
const Bits* const ring2 = neighbourhoods.ring2;

// A count of up to 15 per cell, as four bit planes (of a board, or of several side by side).
template <class B>
struct CountsOf {
    B b0, b1, b2, b3;
};
typedef CountsOf<Bits> Counts;

// For every cell, the pieces of p among its eight neighbours, plus one where `bonus` is set.
template <class B>
inline CountsOf<B> neighbourCounts(B p, std::type_identity_t<B> bonus) {
    B left = stepEast(p), right = stepWest(p);
    B both = left & right, either = left ^ right;
    // The three cells of a row, and the two beside a cell with the bonus: two bits each.
    B row0 = either ^ p, row1 = both | (either & p);
    B side0 = either ^ bonus, side1 = both | (either & bonus);
    B up0 = stepSouth(row0), up1 = stepSouth(row1);
    B down0 = stepNorth(row0), down1 = stepNorth(row1);

    B half = up0 ^ down0;
    B ones = half ^ side0;
    B carry = (up0 & down0) | (half & side0);
    B half1 = up1 ^ down1;
    B sum1 = half1 ^ side1;
    B carry1 = (up1 & down1) | (half1 & side1);
    B twos = sum1 ^ carry;
    B carry2 = sum1 & carry;
    return CountsOf<B>{ones, twos, carry1 ^ carry2, carry1 & carry2};
}

// The depth-0 view of a position for the mover: the best gain (pieces the mover has in addition
// afterwards), the destinations that give it, and which of them a clone reaches.
struct Best {
    int gain;     // -1 when the mover has no move
    Bits targets; // destinations of the best moves
    Bits byClone; // destinations that some clone reaches
};

inline Best bestTargets(Bits mover, Bits opponent) {
    // The cells within one and within two columns and rows of the mover's pieces.
    Bits near = grow(mover);
    Bits far = grow(near);
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Bits reach = far & empty;
    Bits byClone = near & empty;
    if (!reach) return Best{-1, 0, 0};

    // Gain of each destination: its opposing neighbours, plus one when a clone reaches it.
    Counts g = neighbourCounts(opponent, byClone);

    // Narrow the destinations to the highest gain bit by bit, without branches: which bits
    // survive is as unpredictable as the positions. A plane keeps the destinations that have its
    // bit set, if there are any, and leaves them all otherwise. (The choice is a conditional
    // move, one step on the chain from plane to plane.)
    Bits m = reach;
    auto narrow = [&m](Bits plane) {
        Bits keep = m & plane;
        Bits found = keep != 0;
        m = found ? keep : m;
        return found;
    };
    Bits found3 = narrow(g.b3);
    Bits found2 = narrow(g.b2);
    Bits found1 = narrow(g.b1);
    Bits found0 = narrow(g.b0);
    int gain = (int)(found3 * 8 + found2 * 4 + found1 * 2 + found0);
    return Best{gain, m, byClone};
}

// The mover's pieces from which a best move leads to `target`.
inline Bits sourcesOf(Bits mover, const Best& best, int target) {
    Bits clone = Bits(0) - ((best.byClone >> target) & 1);
    return mover & ((ring1[target] & clone) | (ring2[target] & ~clone));
}

inline int tiedMoves(Bits mover, const Best& best) {
    // Clones: each best destination counts the mover's pieces around it, summed over all of
    // them at once from the neighbour counts. Jumps: one destination at a time.
    Bits cloneTargets = best.targets & best.byClone;
    Counts around = neighbourCounts(mover, 0);
    int n = pieceCount(cloneTargets & around.b0) + 2 * pieceCount(cloneTargets & around.b1) +
            4 * pieceCount(cloneTargets & around.b2) + 8 * pieceCount(cloneTargets & around.b3);
    for (Bits t = best.targets & ~best.byClone; t; t &= t - 1)
        n += pieceCount(mover & ring2[lowestBit(t)]);
    return n;
}

inline bool hasTie(Bits mover, const Best& best) {
    Bits t = best.targets;
    bool several = (t & (t - 1)) != 0;
    return several | (pieceCount(sourcesOf(mover, best, lowestBit(t))) >= 2);
}

// The index of the set bit of b that has k set bits above it (k below the number of set bits).
inline int kthHighestBit(Bits b, int k) {
#ifdef __BMI2__
    // The instruction that deposits bits into the places of b's set bits, without <immintrin.h>.
    return lowestBit(__builtin_ia32_pdep_di(bitAt(pieceCount(b) - 1 - k), b));
#else
    for (; k > 0; k--) b ^= bitAt(highestBit(b));
    return highestBit(b);
#endif
}

// The index of the set bit of b that has k set bits below it (k below the number of set bits).
inline int kthLowestBit(Bits b, int k) {
#ifdef __BMI2__
    return lowestBit(__builtin_ia32_pdep_di(bitAt(k), b));
#else
    for (; k > 0; k--) b &= b - 1;
    return lowestBit(b);
#endif
}

// Entry k of the n best moves, when they have two or more destinations, given the pieces near
// them: every best move starts from one of those. In evaluation order the pieces go from the
// last cell to the first, and each piece's destinations too; the pieces are walked the other
// way, from the first cell, as counting down from the last entry, since taking the lowest of a
// set of bits is a quicker step than taking the highest. Every piece is visited, and the one
// whose moves hold the entry is kept without a branch: the walk then depends on the board alone,
// not on the drawn k.
inline void pickAmong(Bits sources, const Best& best, int n, int k, int& from, int& to) {
    Bits cloneTargets = best.targets & best.byClone;
    Bits jumpTargets = best.targets & ~best.byClone;
    int fromEnd = n - 1 - k;
    Bits chosen = 0;
    int within = 0;
    for (Bits s = sources; s; s &= s - 1) {
        int source = lowestBit(s);
        Bits t = (cloneTargets & ring1[source]) | (jumpTargets & ring2[source]);
        int count = pieceCount(t);
        bool here = (unsigned)fromEnd < (unsigned)count;
        from = here ? source : from;
        chosen = here ? t : chosen;
        within = here ? fromEnd : within;
        fromEnd -= count;
    }
    to = kthLowestBit(chosen, within);
}

// Entry k of the n best moves in evaluation order, given the pieces they start from
// (tiedSources): pieces from the last cell to the first, and for each piece its destinations
// from the last to the first.
inline void pickFrom(Bits sources, const Best& best, int n, int k, int& from, int& to) {
    if (!(best.targets & (best.targets - 1))) {
        // One destination: each source gives one move.
        to = lowestBit(best.targets);
        from = kthHighestBit(sources, k);
        return;
    }
    pickAmong(sources, best, n, k, from, to);
}

// The mover's pieces that the best moves start from: those of the one destination, or, with
// several, every piece near them.
inline Bits tiedSources(Bits mover, const Best& best) {
    if (!(best.targets & (best.targets - 1)))
        return sourcesOf(mover, best, lowestBit(best.targets));
    Bits cloneTargets = best.targets & best.byClone;
    Bits jumpTargets = best.targets & ~best.byClone;
    Bits near = grow(cloneTargets);
    if (jumpTargets) near |= grow(grow(jumpTargets));
    return mover & near;
}

// Entry k of the n best moves of the mover in evaluation order.
inline void pickTied(Bits mover, const Best& best, int n, int k, int& from, int& to) {
    pickFrom(tiedSources(mover, best), best, n, k, from, to);
}

// value % n for 1 <= n <= 499 and a 31-bit value, taken with a multiplication by a stored
// reciprocal (exact for every 32-bit value) where the machine has 128-bit products, since an
// integer division sits on the search's longest chain of dependent steps. WebAssembly has no
// such product (the compiler's 128-bit type is a library call there) but a division of its own.
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
struct Reciprocals {
    uint64_t of[500];
};

constexpr Reciprocals makeReciprocals() {
    Reciprocals r{};
    for (uint64_t n = 1; n < 500; n++) r.of[n] = ~uint64_t(0) / n + 1;
    return r;
}

constexpr Reciprocals reciprocals = makeReciprocals();

inline int remainderBelow(uint32_t value, int n) {
    uint64_t fraction = reciprocals.of[n] * value;
    return (int)(((unsigned __int128)fraction * (uint32_t)n) >> 64);
}
#else
inline int remainderBelow(uint32_t value, int n) { return (int)(value % (uint32_t)n); }
#endif

// Up to this many draws at once: two for each of the at most 396 candidates of a search, and
// the one being made.
constexpr int MOST_SKIPPED = 800;

// The generator's step taken n times, as one step: state * factor[n] + offset[n] (mod 2^32).
struct Skips {
    uint32_t factor[MOST_SKIPPED + 1];
    uint32_t offset[MOST_SKIPPED + 1];
};

constexpr Skips makeSkips() {
    Skips k{};
    k.factor[0] = 1;
    k.offset[0] = 0;
    for (int n = 1; n <= MOST_SKIPPED; n++) {
        k.factor[n] = nextRandomState(k.factor[n - 1]) - 1;
        k.offset[n] = nextRandomState(k.offset[n - 1]);
    }
    return k;
}

constexpr Skips skips = makeSkips();

// The generator over one search. Most draws have no use for their value: those are only
// counted, and the state is brought up to date in one step when a value is needed or another
// search takes the generator over. Skipping a whole run of draws at once keeps the generator
// off the longest chain of dependent steps, which would otherwise take a multiplication for
// each draw of every candidate.
struct Generator {
    uint32_t state = randomState;
    int skipped = 0;

    void skip(int draws) { skipped += draws; }

    // The program-wide state, up to date.
    void settle() {
        state = state * skips.factor[skipped] + skips.offset[skipped];
        skipped = 0;
        randomState = state;
    }

    // The state after the draws counted so far and one more, in one step.
    uint32_t nextState() const {
        return state * skips.factor[skipped + 1] + skips.offset[skipped + 1];
    }

    // The pick among n >= 2 tied moves: nextRandom() % n, the draws counted so far made first.
    int draw(int n) {
        state = nextState();
        skipped = 0;
        return remainderBelow(state & 0x7FFFFFFFu, n);
    }

    // The pick among n >= 1 tied moves: nextRandom() % n, the draws counted so far made first,
    // when `needed`; otherwise 0, and a draw counted when n >= 2. Whether a value is needed is
    // chosen without a branch: it is as unpredictable as the positions.
    int pick(bool needed, int n) {
        uint32_t drawn = nextState();
        int k = remainderBelow(drawn & 0x7FFFFFFFu, n);
        state = needed ? drawn : state;
        skipped = needed ? 0 : skipped + (n >= 2);
        return needed ? k : 0;
    }
};

inline void play(Bits& mover, Bits& opponent, int from, int to) {
    Bits captured = opponent & ring1[to];
    opponent ^= captured;
    mover |= captured | bitAt(to);
    mover ^= bitAt(from) & ~ring1[to]; // a jump leaves its source
}

// The opponent's depth-0 reply to a candidate, played on the board. It is settled when the board
// after it does not depend on the draw: one best move or none, or clones onto a single cell; it
// is drawn from the generator otherwise. Gives the number of tied replies, and whether the reply
// was settled.
inline int playReply(Bits& own, Bits& other, Generator& generator, bool& settled) {
    Best reply = bestTargets(other, own);
    int tied = reply.gain < 0 ? 0 : tiedMoves(other, reply);
    Bits targets = reply.targets;
    settled = tied <= 1 || (!(targets & (targets - 1)) && (targets & reply.byClone));
    if (tied > 0) {
        int replyFrom = 0, replyTo = 0;
        pickTied(other, reply, tied, generator.pick(!settled, tied), replyFrom, replyTo);
        play(other, own, replyFrom, replyTo);
    }
    return tied;
}

// The pieces a move gains its mover at once: those it takes, plus one for a clone.
inline int gainOf(Bits opponent, int from, int to) {
    return pieceCount(opponent & ring1[to]) + ((ring1[to] >> from) & 1 ? 1 : 0);
}

// Up to this many candidates in one search.
constexpr int MOST_CANDIDATES = 400;

// The best list of one search, kept without branches: whether a candidate beats, ties or trails
// the best so far is as unpredictable as the positions. A candidate's move is written in the
// next free entry either way and counts only when it ties or beats; a better score first
// empties the list.
struct BestList {
    uint8_t from[MOST_CANDIDATES];
    uint8_t to[MOST_CANDIDATES];
    int count = 0;
    int score = -1;

    void consider(int candidateScore, int source, int target) {
        int better = candidateScore > score;
        count &= better - 1;
        from[count] = (uint8_t)source;
        to[count] = (uint8_t)target;
        count += candidateScore >= score;
        score = better ? candidateScore : score;
    }

    // The draw among the best moves, once every candidate's draws are made; gives the chosen
    // move's immediate gain (0 when there is none) and the move in from/to (-1 if none).
    int choose(Bits opponent, int& chosenFrom, int& chosenTo) {
        if (count == 0) {
            chosenFrom = chosenTo = -1;
            return 0;
        }
        int k = count >= 2 ? nextRandom() % count : 0;
        chosenFrom = from[k];
        chosenTo = to[k];
        return gainOf(opponent, chosenFrom, chosenTo);
    }
};

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
