// zarp2-search: runs the computer player on a position given on the command line.
#include "search_args.h"
#include "tools/standard_output.h"
#include "zarp2_version.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

const char* sideName(int32_t side) { return side == SIDE_BLUE ? "Blue" : "Red"; }

void printDiagram(const SearchBoard& board, const Move* move) {
    std::printf("  0123456\n");
    for (int y = 0; y < 7; y++) {
        std::printf("%d ", y);
        for (int x = 0; x < 7; x++) {
            char c = ".BR"[board[x * 7 + y]];
            if (move && move->toX == x && move->toY == y) c = c == 'B' ? 'b' : 'r';
            std::putchar(c);
        }
        std::putchar('\n');
    }
}

// Number of generator steps from `from` to `to`; the generator has full period, so it is unique.
uint64_t drawsBetween(uint32_t from, uint32_t to) {
    uint64_t n = 0;
    while (from != to) {
        from = nextRandomState(from);
        n++;
    }
    return n;
}

void show(const SearchRequest& request, const Move& move, uint32_t stateAfter) {
    std::printf("\n%s to move, depth %d, generator state %u\n", sideName(request.side),
                request.depth, request.state);
    printDiagram(request.board, nullptr);
    if (move.fromX == -1) {
        std::printf("no move: %s passes\n", sideName(request.side));
    } else {
        int dx = move.toX - move.fromX, dy = move.toY - move.fromY;
        bool jump = dx > 1 || dx < -1 || dy > 1 || dy < -1;
        std::printf("%s (%d,%d) -> (%d,%d)\n", jump ? "jump" : "clone", move.fromX, move.fromY,
                    move.toX, move.toY);
    }
    std::printf("generator draws %llu, state after %u\n",
                static_cast<unsigned long long>(drawsBetween(request.state, stateAfter)),
                stateAfter);
    SearchBoard after;
    copySearchBoard(request.board, after);
    int32_t blue = countPieces(after, SIDE_BLUE), red = countPieces(after, SIDE_RED);
    applySearchMove(after, move, blue, red);
    std::printf("after the move (lower case marks the destination):\n");
    printDiagram(after, move.fromX == -1 ? nullptr : &move);
    std::printf("Blue %d, Red %d\n", blue, red);
}

// Everything the tool prints goes through stdout's buffer; a write that failed anywhere (a full
// disk, a closed descriptor) shows up here, and is reported rather than passed off as an answer.
int finishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        int error = errno;
        std::fprintf(stderr, "zarp2-search: cannot write to standard output: %s\n",
                     error ? std::strerror(error) : "write error");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    useBinaryOutputStreams();
    SearchRequest request;
    try {
        request = parseSearchArguments(argc, argv, std::cin);
    } catch (const BadArgument& bad) {
        std::fprintf(stderr, "zarp2-search: %s\n", bad.message.c_str());
        return 2;
    }
    if (request.help) {
        std::fputs(searchUsage().c_str(), stdout);
        return finishOutput();
    }
    if (request.version) {
        std::fputs("zarp2-search " ZARP2_VERSION "\n" ZARP2_VERSION_NOTICE, stdout);
        return finishOutput();
    }
    randomState = request.state;
    Move move;
    chooseMove(request.board, request.side, request.depth, move);
    uint32_t stateAfter = randomState;
    std::printf("%d %d %d %d %u\n", move.fromX, move.fromY, move.toX, move.toY, stateAfter);
    if (request.show) show(request, move, stateAfter);
    return finishOutput();
}
