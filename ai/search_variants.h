// The builds of the bitboard search in this program: one for every CPU, and on x86-64 one with
// POPCNT, one with AVX2 and one with AVX-512 and its 64-bit popcounts (ai/CMakeLists.txt).
#pragma once

#include "search.h"

#include <cstdint>

namespace portableSearch {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}

#if defined(__x86_64__) && defined(ZARP2_SEARCH_POPCNT)
namespace popcntSearch {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}
#endif

#if defined(__x86_64__) && defined(ZARP2_SEARCH_AVX2)
namespace avx2Search {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}
#endif

#if defined(__x86_64__) && defined(ZARP2_SEARCH_WIDE)
namespace wideSearch {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}
#endif

typedef void (*ChooseMoveFunction)(const SearchBoard&, int32_t, int32_t, Move&);

struct SearchVariant {
    const char* name;
    ChooseMoveFunction choose;
    bool runsHere; // this CPU has the instructions the build uses
};

// Every build, the portable one first; chooseMove uses the last one that runs here.
int searchVariantCount();
const SearchVariant& searchVariant(int index);
