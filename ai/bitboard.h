// The 7 x 7 board as bits of a 64-bit word, with the shifts and neighbourhood masks the search uses.
#pragma once

#include <cstdint>

// Cell (x, y) is bit y*8+x: seven rows of eight bits, the eighth bit of each row a guard that is
// always clear, so a shift by one column cannot carry a piece into the next row.
typedef uint64_t Bits;

constexpr Bits ALL_CELLS = 0x007F7F7F7F7F7F7Full;

constexpr int cellBit(int x, int y) { return y * 8 + x; }

constexpr Bits bitAt(int index) { return Bits(1) << index; }

// One step towards higher x, lower x, higher y, lower y; pieces leaving the board drop out.
// Each takes a board, or several boards side by side in a vector (ai/lanes.h).
template <class B>
constexpr B stepEast(B b) {
    return (b << 1) & ALL_CELLS;
}
template <class B>
constexpr B stepWest(B b) {
    return (b >> 1) & ALL_CELLS;
}
template <class B>
constexpr B stepSouth(B b) {
    return (b << 8) & ALL_CELLS;
}
template <class B>
constexpr B stepNorth(B b) {
    return b >> 8;
}

// Every cell within one column and one row of a cell of b, b included (b on the board). The
// shifts off the board each end in a guard bit or past the last row, so that one mask after
// each direction clears them all.
template <class B>
constexpr B grow(B b) {
    B row = (b | b << 1 | b >> 1) & ALL_CELLS;
    return (row | row << 8 | row >> 8) & ALL_CELLS;
}

struct Neighbourhoods {
    Bits ring1[64]; // the up to 8 cells around a cell: the destinations of its clones
    Bits ring2[64]; // the up to 16 cells two away: the destinations of its jumps
};

constexpr Neighbourhoods makeNeighbourhoods() {
    Neighbourhoods n{};
    for (int y = 0; y < 7; y++) {
        for (int x = 0; x < 7; x++) {
            Bits self = bitAt(cellBit(x, y));
            Bits near = grow(self);
            n.ring1[cellBit(x, y)] = near & ~self;
            n.ring2[cellBit(x, y)] = grow(near) & ~near;
        }
    }
    return n;
}

inline constexpr Neighbourhoods neighbourhoods = makeNeighbourhoods();

// The lowest and the highest set bit of b, which must not be 0. Compiler built-ins rather than
// the <bit> templates: the search is compiled once per instruction set (see bitsearch.cpp), and a
// built-in is expanded in place for that set instead of becoming one shared out-of-line copy.
inline int lowestBit(Bits b) { return __builtin_ctzll(b); }

inline int highestBit(Bits b) { return 63 - __builtin_clzll(b); }
