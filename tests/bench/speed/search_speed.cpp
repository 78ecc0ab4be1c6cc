// search_speed: times chooseMove on the bench positions with nothing but the standard library,
// so that the same source runs natively and as WebAssembly (scripts/bench-wasm.sh).
#include "ai/search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Position {
    SearchBoard board;
    int32_t side;
};

bool loadCorpus(const char* path, std::vector<Position>& out)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "search_speed: cannot read %s\n", path);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string cells;
        int side = 0;
        fields >> cells >> side;
        Position p{};
        bool ok = cells.size() == 49 && (side == SIDE_BLUE || side == SIDE_RED);
        for (size_t i = 0; ok && i < 49; i++) {
            ok = cells[i] >= '0' && cells[i] <= '2';
            p.board[i] = cells[i] - '0';
        }
        if (!ok) {
            std::fprintf(stderr, "search_speed: %s: bad line '%s'\n", path, line.c_str());
            return false;
        }
        p.side = side;
        out.push_back(p);
    }
    return !out.empty();
}

} // namespace

// search_speed CORPUS [DEPTH [RUNS]]: for each position the fastest of RUNS searches from
// generator state 1, as "pos INDEX MS MOVE STATE" lines; the move and state let a caller check
// that two builds agree.
int main(int argc, char** argv)
{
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
    std::vector<Position> corpus;
    if (!loadCorpus(argv[1], corpus))
        return 2;
    for (size_t i = 0; i < corpus.size(); i++) {
        double fastest = 1e30;
        Move move{};
        for (int r = 0; r < runs; r++) {
            randomState = 1;
            auto start = std::chrono::steady_clock::now();
            chooseMove(corpus[i].board, corpus[i].side, depth, move);
            auto end = std::chrono::steady_clock::now();
            fastest = std::min(fastest, std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::printf("pos %zu %.3f %d,%d-%d,%d %u\n", i, fastest, move.fromX, move.fromY, move.toX,
                    move.toY, randomState);
    }
    return 0;
}
