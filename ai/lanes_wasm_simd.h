// The batched search's vectors in WebAssembly SIMD: two boards in one 128-bit vector, counted
// with its byte popcount and pairwise widening sums.
#pragma once

#include "bitsearch_common.h"

#include <wasm_simd128.h>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(16)));

inline Lanes partCounts(Lanes b) { return (Lanes)wasm_i8x16_popcnt((v128_t)b); }

inline Lanes sumParts(Lanes b) {
    Lanes words =
        (Lanes)wasm_u32x4_extadd_pairwise_u16x8(wasm_u16x8_extadd_pairwise_u8x16((v128_t)b));
    return (words + (words >> 32)) & 0xFFFFFFFFull;
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
