// chooseMove on bitboards: the same moves and generator draws, without listing unplayed moves.
// This file is compiled once for the baseline instruction set and, on x86-64, once more with
// POPCNT (bitsearch_popcnt.cpp); search.cpp picks one build when the program first searches.
#include "bitboard.h"
#include "search.h"
#include "search_variants.h"

#ifndef ZARP2_SEARCH_VARIANT
#define ZARP2_SEARCH_VARIANT portableSearch
#endif

namespace ZARP2_SEARCH_VARIANT {
namespace {

// Every helper has internal linkage inside the build's own namespace, so the two builds never
// share an out-of-line copy and each one's code is named after its build.
inline int pieceCount(Bits b)
{
    return __builtin_popcountll(b);
}

const Bits* const ring1 = neighbourhoods.ring1;
const Bits* const ring2 = neighbourhoods.ring2;

// A count of up to 15 per cell, as four bit planes.
struct Counts {
    Bits b0, b1, b2, b3;
};

// For every cell, the pieces of p among its eight neighbours, plus one where `bonus` is set.
inline Counts neighbourCounts(Bits p, Bits bonus)
{
    Bits left = stepEast(p), right = stepWest(p);
    Bits both = left & right, either = left ^ right;
    // The three cells of a row, and the two beside a cell with the bonus: two bits each.
    Bits row0 = either ^ p, row1 = both | (either & p);
    Bits side0 = either ^ bonus, side1 = both | (either & bonus);
    Bits up0 = stepSouth(row0), up1 = stepSouth(row1);
    Bits down0 = stepNorth(row0), down1 = stepNorth(row1);

    Bits half = up0 ^ down0;
    Bits ones = half ^ side0;
    Bits carry = (up0 & down0) | (half & side0);
    Bits half1 = up1 ^ down1;
    Bits sum1 = half1 ^ side1;
    Bits carry1 = (up1 & down1) | (half1 & side1);
    Bits twos = sum1 ^ carry;
    Bits carry2 = sum1 & carry;
    return Counts{ones, twos, carry1 ^ carry2, carry1 & carry2};
}

// The depth-0 view of a position for the mover: the best gain (pieces the mover has in addition
// afterwards), the destinations that give it, and which of them a clone reaches.
struct Best {
    int gain;      // -1 when the mover has no move
    Bits targets;  // destinations of the best moves
    Bits byClone;  // destinations that some clone reaches
};

inline Best bestTargets(Bits mover, Bits opponent)
{
    // The cells within one and within two columns and rows of the mover's pieces.
    Bits near = grow(mover);
    Bits far = grow(near);
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Bits reach = far & empty;
    Bits byClone = near & empty;
    if (!reach)
        return Best{-1, 0, 0};

    // Gain of each destination: its opposing neighbours, plus one when a clone reaches it.
    Counts g = neighbourCounts(opponent, byClone);

    // Narrow the destinations to the highest gain bit by bit, without branches: which bits
    // survive is as unpredictable as the positions. A plane keeps the destinations that have its
    // bit set, if there are any, and leaves them all otherwise.
    Bits m = reach;
    auto narrow = [&m](Bits plane) {
        Bits keep = m & plane;
        Bits found = keep != 0;
        m = keep | (m & (found - 1));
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
inline Bits sourcesOf(Bits mover, const Best& best, int target)
{
    Bits clone = Bits(0) - ((best.byClone >> target) & 1);
    return mover & ((ring1[target] & clone) | (ring2[target] & ~clone));
}

inline int tiedMoves(Bits mover, const Best& best)
{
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

inline bool hasTie(Bits mover, const Best& best)
{
    Bits t = best.targets;
    bool several = (t & (t - 1)) != 0;
    return several | (pieceCount(sourcesOf(mover, best, lowestBit(t))) >= 2);
}

// The index of the set bit of b that has k set bits above it (k below the number of set bits).
inline int kthHighestBit(Bits b, int k)
{
    for (; k > 0; k--)
        b ^= bitAt(highestBit(b));
    return highestBit(b);
}

// Entry k of the best moves in evaluation order: pieces from the last cell to the first, and
// for each piece its destinations from the last to the first.
inline void pickTied(Bits mover, const Best& best, int k, int& from, int& to)
{
    if (!(best.targets & (best.targets - 1))) {
        // One destination: each source gives one move.
        to = lowestBit(best.targets);
        from = kthHighestBit(sourcesOf(mover, best, to), k);
        return;
    }
    Bits cloneTargets = best.targets & best.byClone;
    Bits jumpTargets = best.targets & ~best.byClone;
    Bits near = grow(cloneTargets);
    if (jumpTargets)
        near |= grow(grow(jumpTargets));
    // Every piece near the destinations is visited, and the one whose moves hold entry k is
    // kept without a branch: the walk then depends on the board alone, not on the drawn k.
    Bits chosen = 0;
    int within = 0;
    for (Bits s = mover & near; s; s ^= bitAt(highestBit(s))) {
        int source = highestBit(s);
        Bits t = (cloneTargets & ring1[source]) | (jumpTargets & ring2[source]);
        int n = pieceCount(t);
        bool here = (unsigned)k < (unsigned)n;
        from = here ? source : from;
        chosen = here ? t : chosen;
        within = here ? k : within;
        k -= n;
    }
    to = kthHighestBit(chosen, within);
}

// value % n for 1 <= n <= 499 and a 31-bit value, taken with a multiplication by a stored
// reciprocal (exact for every 32-bit value) where the compiler has 128-bit products, since an
// integer division sits on the search's longest chain of dependent steps.
#ifdef __SIZEOF_INT128__
struct Reciprocals {
    uint64_t of[500];
};

constexpr Reciprocals makeReciprocals()
{
    Reciprocals r{};
    for (uint64_t n = 1; n < 500; n++)
        r.of[n] = ~uint64_t(0) / n + 1;
    return r;
}

constexpr Reciprocals reciprocals = makeReciprocals();

inline int remainderBelow(uint32_t value, int n)
{
    uint64_t fraction = reciprocals.of[n] * value;
    return (int)(((unsigned __int128)fraction * (uint32_t)n) >> 64);
}
#else
inline int remainderBelow(uint32_t value, int n)
{
    return (int)(value % (uint32_t)n);
}
#endif

// Up to this many draws at once: two for each of the at most 396 candidates of a search.
constexpr int MOST_SKIPPED = 800;

// The generator's step taken n times, as one step: state * factor[n] + offset[n] (mod 2^32).
struct Skips {
    uint32_t factor[MOST_SKIPPED + 1];
    uint32_t offset[MOST_SKIPPED + 1];
};

constexpr Skips makeSkips()
{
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
    void settle()
    {
        state = state * skips.factor[skipped] + skips.offset[skipped];
        skipped = 0;
        randomState = state;
    }

    // The pick among n >= 1 tied moves: nextRandom() % n, the draws counted so far made first,
    // when `needed`; otherwise 0, and a draw counted when n >= 2. Whether a value is needed is
    // chosen without a branch: it is as unpredictable as the positions.
    int pick(bool needed, int n)
    {
        uint32_t drawn = nextRandomState(state * skips.factor[skipped] + skips.offset[skipped]);
        int k = remainderBelow(drawn & 0x7FFFFFFFu, n);
        state = needed ? drawn : state;
        skipped = needed ? 0 : skipped + (n >= 2);
        return needed ? k : 0;
    }
};

inline void play(Bits& mover, Bits& opponent, int from, int to)
{
    Bits captured = opponent & ring1[to];
    opponent ^= captured;
    mover |= captured | bitAt(to);
    mover ^= bitAt(from) & ~ring1[to]; // a jump leaves its source
}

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

// Gives every search a number of its own; after the last one the slots are emptied and the
// numbers start again.
void startSearch()
{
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

// The pieces a move gains its mover at once: those it takes, plus one for a clone.
inline int gainOf(Bits opponent, int from, int to)
{
    return pieceCount(opponent & ring1[to]) + ((ring1[to] >> from) & 1 ? 1 : 0);
}

// A search at depth 1 or more for the mover. Gives the immediate gain of the chosen move (0
// when there is none, which leaves the board as it is), and the move in from/to (-1 if none).
int searchDeep(Bits mover, Bits opponent, int depth, int& chosenFrom, int& chosenTo)
{
    uint8_t bestFrom[400];
    uint8_t bestTo[400];
    int bestCount = 0;
    int bestScore = -1;
    Bits empty = ALL_CELLS & ~(mover | opponent);
    Generator generator;
    // Without branches: whether a candidate beats, ties or trails the best so far is as
    // unpredictable as the positions. Its move is written in the next free entry either way and
    // counts only when it ties or beats; a better score first empties the list.
    auto considerCandidate = [&](int score, int source, int target) {
        int better = score > bestScore;
        bestCount &= better - 1;
        bestFrom[bestCount] = (uint8_t)source;
        bestTo[bestCount] = (uint8_t)target;
        bestCount += score >= bestScore;
        bestScore = better ? score : bestScore;
    };
    // Depth 1: what this board's candidates came to the last time, or room to keep it.
    Trace unkept;
    Trace* trace = &unkept;
    bool replay = false;
    int candidate = 0;
    if (depth == 1 && keepTraces) {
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
                considerCandidate(outcome & 63, source, target);
                continue;
            }
            Bits own = mover, other = opponent;
            play(own, other, source, target);

            // The opponent's depth-0 reply. It is settled when the board after it does not depend
            // on the draw: one best move or none, or clones onto a single cell.
            Best reply = bestTargets(other, own);
            int tied = reply.gain < 0 ? 0 : tiedMoves(other, reply);
            Bits targets = reply.targets;
            bool settled = tied <= 1 || (!(targets & (targets - 1)) && (targets & reply.byClone));
            if (tied > 0) {
                int replyFrom = 0, replyTo = 0;
                pickTied(other, reply, generator.pick(!settled, tied), replyFrom, replyTo);
                play(other, own, replyFrom, replyTo);
            }

            int score;
            if (depth == 1) {
                Best followUp = bestTargets(own, other);
                bool draws = followUp.gain >= 0 && hasTie(own, followUp);
                generator.skip(draws);
                score = pieceCount(own) + (followUp.gain < 0 ? 0 : followUp.gain);
                if (candidate < TRACE_LENGTH)
                    trace->outcome[candidate] =
                        settled ? (uint8_t)(score | (tied >= 2) << 6 | draws << 7) : UNSETTLED;
            } else {
                int f, g;
                generator.settle();
                score = pieceCount(own) + searchDeep(own, other, depth - 1, f, g);
                generator.state = randomState;
            }
            considerCandidate(score, source, target);
            candidate++;
        }
    }
    if (candidate > TRACE_LENGTH)
        trace->mover = 0; // too many candidates to keep
    generator.settle();
    if (bestCount == 0) {
        chosenFrom = chosenTo = -1;
        return 0;
    }
    int k = bestCount >= 2 ? nextRandom() % bestCount : 0;
    chosenFrom = bestFrom[k];
    chosenTo = bestTo[k];
    return gainOf(opponent, chosenFrom, chosenTo);
}

} // namespace

void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result)
{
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
    keepTraces = depth >= 2;
    if (keepTraces)
        startSearch();
    if (depth == 0) {
        Best best = bestTargets(mover, opponent);
        if (best.gain >= 0) {
            int tied = tiedMoves(mover, best);
            pickTied(mover, best, tied >= 2 ? nextRandom() % tied : 0, from, to);
        }
    }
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

} // namespace ZARP2_SEARCH_VARIANT
