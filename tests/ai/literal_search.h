// The move search written step by step as the game's rules describe it: the oracle for the fast one.
// It has its own cell reading, move playing and generator step, so that a fault in the production
// versions of these shows up as a difference instead of being mirrored.
#pragma once

#include "ai/search.h"

#include <cstdint>

// Same contract as chooseMove, and the same generator draws (on the program-wide randomState).
void literalChooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);

// Every legal move of the side, in generation order: rows top to bottom, columns left to right,
// and for each piece the offsets row by row.
void literalCandidates(const SearchBoard& board, int32_t side, MoveList& candidates);

// The moves sharing the best score, in evaluation order, with that score (-1 when there is no
// candidate); draws exactly as the look-ahead does, but not the final tie-break.
int32_t literalBestList(const SearchBoard& given, int32_t side, int32_t depth, MoveList& best);

// The board operations the search is built from, each written from the rules alone.
int32_t literalCellAt(const SearchBoard& b, int32_t x, int32_t y);
int32_t literalCount(const SearchBoard& b, int32_t side);
void literalApplyMove(SearchBoard& b, const Move& move, int32_t& blueCount, int32_t& redCount);
int32_t literalNextRandom();

// Number of literalChooseMove calls, nested ones included, since it was last set to 0.
extern long literalCallCount;
