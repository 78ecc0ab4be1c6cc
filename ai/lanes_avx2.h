// The batched search's vectors in AVX2: four boards in one 256-bit vector, counted a nibble at a
// time by a table look-up within the vector, and the bytes of each board summed in one step.
#pragma once

#include "bitsearch_common.h"

#include <immintrin.h>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(32)));

inline Lanes partCounts(Lanes b) {
    const __m256i bitsOfNibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0,
                                                  1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    __m256i low = (__m256i)(b & 0x0F0F0F0F0F0F0F0Full);
    __m256i high = (__m256i)((b >> 4) & 0x0F0F0F0F0F0F0F0Full);
    return (Lanes)_mm256_add_epi8(_mm256_shuffle_epi8(bitsOfNibble, low),
                                  _mm256_shuffle_epi8(bitsOfNibble, high));
}

inline Lanes sumParts(Lanes b) {
    return (Lanes)_mm256_sad_epu8((__m256i)b, _mm256_setzero_si256());
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
