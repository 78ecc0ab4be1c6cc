// The batched search's vectors on the architecture's baseline: two boards at a time in the
// compiler's generic 128-bit vectors (SSE2 on x86-64), for the tests' build of its logic.
#pragma once

#include "bitsearch_common.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

typedef Bits Lanes __attribute__((vector_size(16)));

// The set bits of each byte, in steps that every instruction set has: bit pairs, then nibbles.
inline Lanes partCounts(Lanes b) {
    b -= (b >> 1) & 0x5555555555555555ull;
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    return (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
}

// The bytes of each board summed, in pairs, fours and then the two halves, each sum kept apart
// from the next: bytes here may hold up to 255.
inline Lanes sumParts(Lanes b) {
    b = (b & 0x00FF00FF00FF00FFull) + ((b >> 8) & 0x00FF00FF00FF00FFull);
    b = (b & 0x0000FFFF0000FFFFull) + ((b >> 16) & 0x0000FFFF0000FFFFull);
    return (b & 0xFFFFFFFFull) + (b >> 32);
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
