// The computer player: chooses a move for a side by a fixed-depth search over a private copy of
// the board, with ties broken by a 32-bit linear congruential generator.
#pragma once

#include "core/board_data.h"

#include <cstdint>

// Owners of the 49 cells, entry x*7+y.
typedef int32_t SearchBoard[49];

struct MoveList {
    int16_t count;
    Move moves[499];
};

// The tie-break generator's state at program start; it is never reseeded.
constexpr uint32_t RANDOM_START_STATE = 1;

// The tie-break generator's state, changed only by nextRandom.
extern uint32_t randomState;

// The generator's step: the state that follows `state`.
constexpr uint32_t nextRandomState(uint32_t state) { return state * 22695477u + 1u; }

void loadSearchBoard(const Board& from, SearchBoard& to);
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
void applySearchMove(SearchBoard& b, const Move& move, int32_t& blueCount, int32_t& redCount);
int32_t searchCellAt(const SearchBoard& b, int32_t x, int32_t y);
int32_t countPieces(const SearchBoard& b, int32_t side);
void copySearchBoard(const SearchBoard& from, SearchBoard& to);
void copyMove(const Move& from, Move& to);
int32_t nextRandom();
