// Fuzz target: any board, side, depth and generator state; the fast search and the literal one
// must choose the same move with the same draws, leave the board alone, and answer a legal move
// or the no-move value.
#include "literal_search.h"
#include "search_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The literal search's calls grow as C^(depth+1); deeper searches are kept to positions whose
// oracle run stays within this many calls, so that every input is judged in milliseconds.
constexpr double kCallBudget = 2000;

double estimatedCalls(int candidates, int depth) {
    double calls = 1;
    for (int d = 1; d <= depth; d++) calls = 1 + candidates * (1 + calls);
    return calls;
}

[[noreturn]] void fail(const char* what, const SearchBoard& board, int32_t side, int32_t depth,
                       uint32_t state) {
    std::fprintf(stderr, "search fault: %s\n  side %d depth %d state %u board %s\n", what, side,
                 depth, state, boardRows(board).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: side, depth, four bytes of generator state, then one byte per cell (missing cells
    // are empty).
    if (size < 6) return 0;
    const int32_t side = (data[0] & 1) ? SIDE_RED : SIDE_BLUE;
    int32_t depth = data[1] % 4;
    const uint32_t state = uint32_t(data[2]) | uint32_t(data[3]) << 8 | uint32_t(data[4]) << 16 |
                           uint32_t(data[5]) << 24;
    SearchBoard board{};
    for (size_t i = 0; i < 49 && 6 + i < size; i++) board[i] = data[6 + i] % 3;

    MoveList all;
    literalCandidates(board, side, all);
    while (depth > 0 && estimatedCalls(all.count, depth) > kCallBudget) depth--;

    SearchBoard forFast, forLiteral;
    std::memcpy(forFast, board, sizeof board);
    std::memcpy(forLiteral, board, sizeof board);

    randomState = state;
    Move expected;
    literalChooseMove(forLiteral, side, depth, expected);
    const uint32_t expectedState = randomState;

    randomState = state;
    Move actual = makeMove(9, 9, 9, 9);
    chooseMove(forFast, side, depth, actual);
    const uint32_t actualState = randomState;

    if (std::memcmp(forFast, board, sizeof board) != 0)
        fail("the fast search changed the board it was given", board, side, depth, state);
    if (std::memcmp(forLiteral, board, sizeof board) != 0)
        fail("the literal search changed the board it was given", board, side, depth, state);
    if (!(actual == expected))
        fail("the two searches chose different moves", board, side, depth, state);
    if (actualState != expectedState)
        fail("the two searches drew the generator differently", board, side, depth, state);

    if (actual == noMove) {
        if (all.count != 0)
            fail("no move although the side has candidates", board, side, depth, state);
        return 0;
    }
    const int dx = std::abs(actual.toX - actual.fromX), dy = std::abs(actual.toY - actual.fromY);
    if (literalCellAt(board, actual.fromX, actual.fromY) != side)
        fail("the move does not start on a piece of the side", board, side, depth, state);
    if (literalCellAt(board, actual.toX, actual.toY) != SIDE_NONE)
        fail("the move does not end on an empty cell", board, side, depth, state);
    if (dx > 2 || dy > 2 || (dx == 0 && dy == 0))
        fail("the move is out of reach", board, side, depth, state);
    return 0;
}
