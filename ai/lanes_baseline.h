// The batched search's vectors on the architecture's baseline: two boards at a time in the
// compiler's generic 128-bit vectors (SSE2 on x86-64), for the tests' build of its logic.
#pragma once

#include "bitsearch_common.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(16)));

// The number of set bits of each board, in steps that every instruction set has: bit pairs,
// nibbles, bytes, then the bytes summed.
inline Lanes laneCount(Lanes b) {
    b -= (b >> 1) & 0x5555555555555555ull;
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    b += b >> 8;
    b += b >> 16;
    b += b >> 32;
    return b & 0x7F;
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
