// The batched search's vectors in AVX-512: eight boards in one 512-bit vector, counted by its
// 64-bit popcount.
#pragma once

#include "bitsearch_common.h"

#include <immintrin.h>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(64)));

inline Lanes partCounts(Lanes b) { return (Lanes)_mm512_popcnt_epi64((__m512i)b); }

// Each board's count is whole in one part.
inline Lanes sumParts(Lanes b) { return b; }

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
