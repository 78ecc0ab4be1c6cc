// Several boards side by side in one vector, for the batched depth-1 search (leaves_batched.h):
// the vector type and the few steps that differ between instruction sets come from the build's
// own header; everything else is written once, with the compiler's vector operators.
#pragma once

#include "bitsearch_common.h"

#include <cstring>

// Each header defines Lanes, a vector of 64-bit boards; partCounts, the number of set bits of
// each board in parts (each byte's, or the whole board's in one); and sumParts, each board's
// parts summed, where a byte's part may have grown up to 255.
#if defined(__wasm_simd128__)
#include "lanes_wasm_simd.h"
#elif defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512VPOPCNTDQ__)
#include "lanes_avx512.h"
#elif defined(__x86_64__) && defined(__AVX2__)
#include "lanes_avx2.h"
#else
#include "lanes_baseline.h"
#endif

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// The number of boards in one vector.
constexpr int LANES = (int)(sizeof(Lanes) / sizeof(Bits));

// LANES boards from p on, and back; p need not be aligned to the vector's size.
inline Lanes lanesAt(const Bits* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeLanes(Bits* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The number of set bits of each board.
inline Lanes laneCount(Lanes b) { return sumParts(partCounts(b)); }

// All ones in each board that is 0, and 0 in the others: the vectors' yes or no.
inline Lanes zeroMask(Lanes v) { return (Lanes)(v == 0); }

inline Lanes nonZeroMask(Lanes v) { return ~zeroMask(v); }

// Each board taken from a where mask is all ones and from b where it is 0.
inline Lanes select(Lanes mask, Lanes a, Lanes b) { return (a & mask) | (b & ~mask); }

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
