// The move search written step by step as the game's rules describe it: the oracle for the fast one.
#pragma once

#include "ai/search.h"

#include <cstdint>

// Same contract as chooseMove, and the same generator draws.
void literalChooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);

// Every legal move of the side, in generation order: rows top to bottom, columns left to right,
// and for each piece the offsets row by row.
void literalCandidates(const SearchBoard& board, int32_t side, MoveList& candidates);

// The moves sharing the best score, in evaluation order, with that score (-1 when there is no
// candidate); draws exactly as the look-ahead does, but not the final tie-break.
int32_t literalBestList(const SearchBoard& given, int32_t side, int32_t depth, MoveList& best);

// Number of literalChooseMove calls, nested ones included, since it was last set to 0.
extern long literalCallCount;
