// The batched search's vectors in WebAssembly SIMD: two boards in one 128-bit vector, counted
// with its byte popcount and pairwise widening sums.
#pragma once

#include "bitsearch_common.h"

#include <wasm_simd128.h>

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(16)));

inline Lanes laneCount(Lanes b) {
    v128_t bytes = wasm_i8x16_popcnt((v128_t)b);
    Lanes words = (Lanes)wasm_u32x4_extadd_pairwise_u16x8(wasm_u16x8_extadd_pairwise_u8x16(bytes));
    return (words + (words >> 32)) & 0x7F;
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
