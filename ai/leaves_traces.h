// What the depth-1 searches of one deeper search keep of the boards they searched, so that a
// board met again takes its settled candidates from there.
#pragma once

#include "bitsearch_common.h"

namespace ZARP2_SEARCH_NAMESPACE {
namespace {

// What the candidates of a depth-1 search came to, by the board searched. The same board is
// searched many times within one deeper search (reached by the same moves in another order, or
// by clones onto one cell from different pieces), each time from another generator state. A
// candidate whose reply is settled adds the same to every such search: whether the reply and the
// follow-up draw, and its score. Those are kept, one byte per candidate in evaluation order; the
// others are worked out again. One board per slot, the newest in it. A slot's key has the number
// of the search that wrote it above the board's bits, and counts only in that search, so a
// search does the same work whatever was searched before it. (The search runs on one thread;
// these slots are its only memory besides the generator.)
constexpr int TRACE_SLOT_BITS = 12;
constexpr int TRACE_LENGTH = 240;   // candidates kept; a search with more keeps none
constexpr uint8_t UNSETTLED = 0xFF; // no score reaches 63
constexpr int TAG_SHIFT = 55;       // above the highest cell, bit 54
constexpr Bits LAST_TAG = 0x1FF;

struct Trace {
    Bits mover; // with the search's number above the board's bits; 0: unused
    Bits opponent;
    uint8_t outcome[TRACE_LENGTH]; // the score, the reply's draw at bit 6, the follow-up's at 7
};

Trace traces[1 << TRACE_SLOT_BITS];
Bits searchTag = 0;      // the current search's number, 1 to LAST_TAG
bool keepTraces = false; // only a search deeper than 1 meets a board twice

// Gives every search deeper than 1 a number of its own; after the last one the slots are
// emptied and the numbers start again.
void startSearch(int32_t depth) {
    keepTraces = depth >= 2;
    if (!keepTraces) return;
    searchTag++;
    if (searchTag > LAST_TAG) {
        for (Trace& t : traces) t.mover = 0;
        searchTag = 1;
    }
}

inline Trace& traceSlot(Bits mover, Bits opponent) {
    Bits mixed = (mover * 0x9E3779B97F4A7C15ull) ^ (opponent * 0xC2B2AE3D27D4EB4Full);
    return traces[mixed >> (64 - TRACE_SLOT_BITS)];
}

// The slot of this board in the current search, taken over for it, or null when the search
// keeps none; `replay` tells whether the slot holds what the board came to earlier in the search.
inline Trace* traceOf(Bits mover, Bits opponent, bool& replay) {
    replay = false;
    if (!keepTraces) return nullptr;
    Trace* trace = &traceSlot(mover, opponent);
    Bits key = mover | searchTag << TAG_SHIFT;
    replay = trace->mover == key && trace->opponent == opponent;
    trace->mover = key;
    trace->opponent = opponent;
    return trace;
}

} // namespace
} // namespace ZARP2_SEARCH_NAMESPACE
