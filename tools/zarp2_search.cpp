// zarp2-search: runs the computer player on a position given on the command line.
#include "ai/search.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: zarp2-search [--show] DEPTH SIDE STATE BOARD\n"
    "  DEPTH  search depth 0..3 (0 Beginner, 1 Intermediate, 2 Expert, 3 Impossible)\n"
    "  SIDE   side to move: 1 (Blue) or 2 (Red)\n"
    "  STATE  tie-break generator state before the search, 0..4294967295 (1 at program start)\n"
    "  BOARD  49 characters 0/1/2, entry x*7+y (column by column, each column top to bottom),\n"
    "         or 7 rows of 7 characters ./B/R separated by '/', top row first,\n"
    "         or - to read either form from standard input (rows may be on separate lines)\n"
    "Prints: fromX fromY toX toY STATE_AFTER  (-1 -1 -1 -1 STATE_AFTER when there is no move)\n"
    "  --show  also print the position before and after the move, the kind of move,\n"
    "          the number of generator draws and the piece counts\n";

// A malformed argument: the message names what is wrong.
struct BadArgument {
    std::string message;
};

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A decimal number without sign, at most `limit`.
uint64_t parseNumber(std::string_view text, uint64_t limit, const char* name, const char* range)
{
    if (!allDigits(text))
        throw BadArgument{std::string(name) + " must be a decimal number " + range + ", got '" +
                          std::string(text) + "'"};
    uint64_t value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit)
            throw BadArgument{std::string(name) + " out of range " + range + ": '" +
                              std::string(text) + "'"};
    }
    return value;
}

// 49 digits in the board's own order, entry x*7+y.
void parseDigits(std::string_view text, SearchBoard& board)
{
    if (text.size() != 49)
        throw BadArgument{"BOARD must have 49 characters, got " + std::to_string(text.size())};
    for (size_t i = 0; i < 49; i++) {
        char c = text[i];
        if (c < '0' || c > '2')
            throw BadArgument{"BOARD character " + std::to_string(i) + " is '" +
                              std::string(1, c) + "', expected 0, 1 or 2"};
        board[i] = c - '0';
    }
}

int32_t diagramOwner(char c)
{
    switch (c) {
    case '.': case '0': return SIDE_NONE;
    case 'B': case 'b': case '1': return SIDE_BLUE;
    case 'R': case 'r': case '2': return SIDE_RED;
    default: return -1;
    }
}

// Seven rows of seven cells, top row first, each row read left to right.
void parseRows(const std::vector<std::string>& rows, SearchBoard& board)
{
    if (rows.size() != 7)
        throw BadArgument{"BOARD diagram must have 7 rows, got " + std::to_string(rows.size())};
    for (int y = 0; y < 7; y++) {
        const std::string& row = rows[static_cast<size_t>(y)];
        if (row.size() != 7)
            throw BadArgument{"BOARD row " + std::to_string(y) + " must have 7 cells, got " +
                              std::to_string(row.size())};
        for (int x = 0; x < 7; x++) {
            int32_t owner = diagramOwner(row[static_cast<size_t>(x)]);
            if (owner < 0)
                throw BadArgument{"BOARD row " + std::to_string(y) + " has '" +
                                  std::string(1, row[static_cast<size_t>(x)]) + "' at column " +
                                  std::to_string(x) + ", expected . B or R"};
            board[x * 7 + y] = owner;
        }
    }
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

void parseBoard(std::string_view text, SearchBoard& board)
{
    if (text.find('/') != std::string_view::npos)
        parseRows(split(text, '/'), board);
    else
        parseDigits(text, board);
}

// Standard input holds either form; blank lines and surrounding spaces are ignored.
void readBoard(std::istream& in, SearchBoard& board)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        size_t last = line.find_last_not_of(" \t\r");
        lines.push_back(line.substr(first, last - first + 1));
    }
    if (lines.size() == 1)
        parseBoard(lines[0], board);
    else
        parseRows(lines, board);
}

const char* sideName(int32_t side)
{
    return side == SIDE_BLUE ? "Blue" : "Red";
}

void printDiagram(const SearchBoard& board, const Move* move)
{
    std::printf("  0123456\n");
    for (int y = 0; y < 7; y++) {
        std::printf("%d ", y);
        for (int x = 0; x < 7; x++) {
            char c = ".BR"[board[x * 7 + y]];
            if (move && move->toX == x && move->toY == y)
                c = c == 'B' ? 'b' : 'r';
            std::putchar(c);
        }
        std::putchar('\n');
    }
}

// Number of generator steps from `from` to `to`; the generator has full period, so it is unique.
uint64_t drawsBetween(uint32_t from, uint32_t to)
{
    uint64_t n = 0;
    while (from != to) {
        from = nextRandomState(from);
        n++;
    }
    return n;
}

struct Request {
    bool show = false;
    int32_t depth = 0;
    int32_t side = 0;
    uint32_t state = 0;
    SearchBoard board{};
};

std::optional<Request> parse(int argc, char** argv)
{
    Request request;
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return std::nullopt;
        }
        if (arg == "--show")
            request.show = true;
        else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'))
            throw BadArgument{"unknown option '" + std::string(arg) + "'"};
        else
            positional.push_back(arg);
    }
    if (positional.size() != 4)
        throw BadArgument{"expected 4 arguments DEPTH SIDE STATE BOARD, got " +
                          std::to_string(positional.size()) + " (try --help)"};
    request.depth = static_cast<int32_t>(parseNumber(positional[0], 3, "DEPTH", "0..3"));
    request.side = static_cast<int32_t>(parseNumber(positional[1], 2, "SIDE", "1..2"));
    if (request.side < 1)
        throw BadArgument{"SIDE out of range 1..2: '" + std::string(positional[1]) + "'"};
    request.state =
        static_cast<uint32_t>(parseNumber(positional[2], 4294967295u, "STATE", "0..4294967295"));
    if (positional[3] == "-")
        readBoard(std::cin, request.board);
    else
        parseBoard(positional[3], request.board);
    return request;
}

void show(const Request& request, const Move& move, uint32_t stateAfter)
{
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

} // namespace

int main(int argc, char** argv)
{
    std::optional<Request> request;
    try {
        request = parse(argc, argv);
    } catch (const BadArgument& bad) {
        std::fprintf(stderr, "zarp2-search: %s\n", bad.message.c_str());
        return 2;
    }
    if (!request)
        return 0;
    randomState = request->state;
    Move move;
    chooseMove(request->board, request->side, request->depth, move);
    uint32_t stateAfter = randomState;
    std::printf("%d %d %d %d %u\n", move.fromX, move.fromY, move.toX, move.toY, stateAfter);
    if (request->show)
        show(*request, move, stateAfter);
    return 0;
}
