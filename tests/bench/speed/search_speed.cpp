// search_speed: times chooseMove on the bench positions with nothing but the standard library,
// so that the same source runs natively and as WebAssembly (scripts/bench-wasm.sh).
#include "ai/search.h"
#include "tests/bench/bench_positions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// search_speed CORPUS [DEPTH [RUNS]]: for each position the fastest of RUNS searches from the
// generator state at program start, as "pos INDEX MS MOVE STATE" lines; the move and state let a
// caller check that two builds agree.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_speed CORPUS [DEPTH [RUNS]]\n");
        return 2;
    }
    int depth = argc > 2 ? std::atoi(argv[2]) : 3;
    int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (depth < 0 || depth > 3 || runs < 1) {
        std::fprintf(stderr, "search_speed: DEPTH 0..3 and RUNS 1 or more\n");
        return 2;
    }
    std::vector<BenchPosition> corpus;
    if (!readBenchPositions("search_speed", argv[1], corpus) || corpus.empty()) return 2;
    for (size_t i = 0; i < corpus.size(); i++) {
        double fastest = 1e30;
        Move move{};
        for (int r = 0; r < runs; r++) {
            randomState = RANDOM_START_STATE;
            auto start = std::chrono::steady_clock::now();
            chooseMove(corpus[i].board, corpus[i].side, depth, move);
            auto end = std::chrono::steady_clock::now();
            fastest =
                std::min(fastest, std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::printf("pos %zu %.3f %d,%d-%d,%d %u\n", i, fastest, move.fromX, move.fromY, move.toX,
                    move.toY, randomState);
    }
    return 0;
}
