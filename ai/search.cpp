// The move search's board access, move playing and tie-break generator, and the choice of the
// build of chooseMove (bitsearch.cpp) that this CPU runs.
#include "search.h"
#include "search_variants.h"

namespace {

#if defined(__x86_64__) && defined(ZARP2_SEARCH_POPCNT)
// Asked while the program starts, possibly before the run-time library's own constructor has
// read the CPU's features, hence the explicit initialisation first.
bool cpuHasPopcnt() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
}
#endif

#if defined(__x86_64__) && defined(ZARP2_SEARCH_AVX2)
// Every instruction set that the AVX2 build is compiled for (ai/CMakeLists.txt). AVX counts
// only where the operating system keeps its registers, which the run-time library checks too.
bool cpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
#endif

#if defined(__x86_64__) && defined(ZARP2_SEARCH_WIDE)
// Every instruction set that the AVX-512 build is compiled for (ai/CMakeLists.txt). The
// AVX-512 ones count only where the operating system keeps their registers, which the run-time
// library checks too.
bool cpuHasWideVectors() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vpopcntdq") &&
           __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}
#endif

// In the order of preference: the last one that runs here is used. The AVX2 build comes before
// the POPCNT one, so that a CPU with both uses the POPCNT build: the AVX2 one measured only a few
// per cent faster at "Impossible" (docs/performance.md), within the spread of the measurement.
// It stays in the table so that the tests and the benchmark keep checking and timing it.
const SearchVariant variants[] = {
    {"portable", portableSearch::chooseMove, true},
#if defined(__x86_64__) && defined(ZARP2_SEARCH_AVX2)
    {"avx2", avx2Search::chooseMove, cpuHasAvx2()},
#endif
#if defined(__x86_64__) && defined(ZARP2_SEARCH_POPCNT)
    {"popcnt", popcntSearch::chooseMove, cpuHasPopcnt()},
#endif
#if defined(__x86_64__) && defined(ZARP2_SEARCH_WIDE)
    {"avx512", wideSearch::chooseMove, cpuHasWideVectors()},
#endif
};

constexpr int variantCount = (int)(sizeof variants / sizeof variants[0]);

ChooseMoveFunction fastestVariant() {
    for (int i = variantCount - 1; i > 0; i--)
        if (variants[i].runsHere) return variants[i].choose;
    return variants[0].choose;
}

} // namespace

int searchVariantCount() { return variantCount; }

const SearchVariant& searchVariant(int index) { return variants[index]; }

void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result) {
    // Asked once: the answer cannot change while the program runs.
    static const ChooseMoveFunction choose = fastestVariant();
    choose(given, side, depth, result);
}

uint32_t randomState = RANDOM_START_STATE;

int32_t nextRandom() {
    randomState = nextRandomState(randomState);
    return (int32_t)(randomState & 0x7FFFFFFFu);
}

int32_t searchCellAt(const SearchBoard& b, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x > 6 || y > 6) return -1;
    return b[x * 7 + y];
}

int32_t countPieces(const SearchBoard& b, int32_t side) {
    int32_t n = 0;
    for (int32_t i = 0; i < 49; i++)
        if (b[i] == side) n++;
    return n;
}

void copySearchBoard(const SearchBoard& from, SearchBoard& to) {
    for (int32_t i = 0; i < 49; i++) to[i] = from[i];
}

void copyMove(const Move& from, Move& to) {
    to.fromX = from.fromX;
    to.fromY = from.fromY;
    to.toX = from.toX;
    to.toY = from.toY;
}

void loadSearchBoard(const Board& from, SearchBoard& to) {
    for (int32_t x = 0; x < 7; x++)
        for (int32_t y = 0; y < 7; y++) to[x * 7 + y] = (int32_t)from[x][y].owner;
}

void applySearchMove(SearchBoard& b, const Move& move, int32_t& blueCount, int32_t& redCount) {
    if (move.fromX == -1) return;
    int32_t mover = b[move.fromX * 7 + move.fromY];
    int32_t& own = mover == SIDE_BLUE ? blueCount : redCount;
    int32_t& other = mover == SIDE_BLUE ? redCount : blueCount;
    int32_t newOwner = mover == SIDE_BLUE ? SIDE_BLUE : SIDE_RED;

    b[move.toX * 7 + move.toY] = mover;
    own++;
    for (int32_t x = move.toX - 1; x <= move.toX + 1; x++) {
        for (int32_t y = move.toY - 1; y <= move.toY + 1; y++) {
            int32_t v = searchCellAt(b, x, y);
            if (v != 0 && v != mover && v != -1) {
                b[x * 7 + y] = newOwner;
                own++;
                other--;
            }
        }
    }
    int32_t dx = move.toX - move.fromX;
    int32_t dy = move.toY - move.fromY;
    if (dx == 2 || dx == -2 || dy == 2 || dy == -2) {
        b[move.fromX * 7 + move.fromY] = SIDE_NONE;
        own--;
    }
}
