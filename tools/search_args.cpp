// zarp2-search's command line: the parsing of DEPTH SIDE STATE BOARD and the options.
#include "search_args.h"

#include "app/printable.h"
#include "resources/strengths.h"

#include <string_view>
#include <vector>

namespace {

// "0..3", the depths the game's strengths search to.
std::string depthRange() { return "0.." + std::to_string(deepestStrength()); }

// "0 Beginner, 1 Intermediate, ...": each strength's depth and name.
std::string strengthList() {
    std::string list;
    for (const Strength& s : STRENGTHS) {
        if (!list.empty()) list += ", ";
        list += std::to_string(s.depth) + " " + std::string(s.name);
    }
    return list;
}

// TEXT as lines of at most 80 columns, each after INDENT spaces; the first line's indent is
// already written.
std::string wrapped(const std::string& text, size_t indent) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (!line.empty() && indent + line.size() + 1 + word.size() > 80) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line + "\n";
}

} // namespace

// Every line fits 80 columns; the layout (Usage:, options from the second column) is the one
// help2man reads.
std::string searchUsage() {
    return "Usage: zarp2-search [--show] DEPTH SIDE STATE BOARD\n"
           "       zarp2-search --help | --version\n"
           "Run the Zarp/2 computer player on a position and print the move it makes.\n"
           "\n"
           "  DEPTH         " +
           wrapped("search depth " + depthRange() + " (" + strengthList() + ")", 16) +
           "  SIDE          side to move: 1 (Blue) or 2 (Red)\n"
           "  STATE         tie-break generator state before the search, 0..4294967295\n"
           "                (1 at program start)\n"
           "  BOARD         49 characters 0/1/2, entry x*7+y (column by column, each column\n"
           "                top to bottom), or 7 rows of 7 characters ./B/R separated by\n"
           "                '/', top row first, or - to read either form from standard\n"
           "                input (rows may be on separate lines, at most 4096 bytes)\n"
           "\n"
           "  --show        also print the position before and after the move, the kind of\n"
           "                move, the number of generator draws and the piece counts\n"
           "  -h, --help    show this help and end\n"
           "      --version show the version and end\n"
           "\n"
           "Prints: fromX fromY toX toY STATE_AFTER (-1 -1 -1 -1 STATE_AFTER when the side\n"
           "has no move).\n"
           "\n"
           "Exit status: 0 on success, 1 when the answer cannot be written, 2 when an\n"
           "argument is missing or wrong.\n";
}

std::string quotedForMessage(std::string_view text) {
    constexpr size_t shown = 40; // characters of the quoted text, escapes included
    std::string out = "'";
    size_t i = 0;
    for (; i < text.size() && out.size() <= shown; i++)
        out += zarp2::app::printable(text.substr(i, 1));
    out += "'";
    if (i < text.size()) out += "...";
    return out;
}

namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal number without sign, at most `limit`.
uint64_t parseNumber(std::string_view text, uint64_t limit, const char* name, const char* range) {
    if (!allDigits(text))
        throw BadArgument{std::string(name) + " must be a decimal number " + range + ", got " +
                          quotedForMessage(text)};
    uint64_t value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit)
            throw BadArgument{std::string(name) + " out of range " + range + ": " +
                              quotedForMessage(text)};
    }
    return value;
}

// 49 digits in the board's own order, entry x*7+y.
void parseDigits(std::string_view text, SearchBoard& board) {
    if (text.size() != 49)
        throw BadArgument{"BOARD must have 49 characters, got " + std::to_string(text.size())};
    for (size_t i = 0; i < 49; i++) {
        char c = text[i];
        if (c < '0' || c > '2')
            throw BadArgument{"BOARD character " + std::to_string(i) + " is " +
                              quotedForMessage(text.substr(i, 1)) + ", expected 0, 1 or 2"};
        board[i] = c - '0';
    }
}

int32_t diagramOwner(char c) {
    switch (c) {
    case '.':
    case '0':
        return SIDE_NONE;
    case 'B':
    case 'b':
    case '1':
        return SIDE_BLUE;
    case 'R':
    case 'r':
    case '2':
        return SIDE_RED;
    default:
        return -1;
    }
}

// Seven rows of seven cells, top row first, each row read left to right.
void parseRows(const std::vector<std::string_view>& rows, SearchBoard& board) {
    if (rows.size() != 7)
        throw BadArgument{"BOARD diagram must have 7 rows, got " + std::to_string(rows.size())};
    for (int y = 0; y < 7; y++) {
        std::string_view row = rows[static_cast<size_t>(y)];
        if (row.size() != 7)
            throw BadArgument{"BOARD row " + std::to_string(y) + " must have 7 cells, got " +
                              std::to_string(row.size())};
        for (int x = 0; x < 7; x++) {
            int32_t owner = diagramOwner(row[static_cast<size_t>(x)]);
            if (owner < 0)
                throw BadArgument{"BOARD row " + std::to_string(y) + " has " +
                                  quotedForMessage(row.substr(static_cast<size_t>(x), 1)) +
                                  " at column " + std::to_string(x) + ", expected . B or R"};
            board[x * 7 + y] = owner;
        }
    }
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void parseBoard(std::string_view text, SearchBoard& board) {
    if (text.find('/') != std::string_view::npos)
        parseRows(split(text, '/'), board);
    else
        parseDigits(text, board);
}

// Standard input holds either form; blank lines and surrounding spaces are ignored. A board
// takes well under a hundred bytes, so anything beyond the limit is refused unread.
void readBoard(std::istream& in, SearchBoard& board) {
    std::string text(searchInputLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > searchInputLimit)
        throw BadArgument{"BOARD on standard input is longer than " +
                          std::to_string(searchInputLimit) + " bytes"};
    std::vector<std::string_view> lines;
    for (std::string_view line : split(text, '\n')) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        size_t last = line.find_last_not_of(" \t\r");
        lines.push_back(line.substr(first, last - first + 1));
    }
    if (lines.size() == 1)
        parseBoard(lines[0], board);
    else
        parseRows(lines, board);
}

} // namespace

SearchRequest parseSearchArguments(int argc, const char* const* argv, std::istream& input) {
    SearchRequest request;
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            request.help = true;
            return request;
        }
        if (arg == "--version") {
            request.version = true;
            return request;
        }
        if (arg == "--show")
            request.show = true;
        else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'))
            throw BadArgument{"unknown option " + quotedForMessage(arg)};
        else
            positional.push_back(arg);
    }
    if (positional.size() != 4)
        throw BadArgument{"expected 4 arguments DEPTH SIDE STATE BOARD, got " +
                          std::to_string(positional.size()) + " (try --help)"};
    request.depth = static_cast<int32_t>(parseNumber(
        positional[0], static_cast<uint32_t>(deepestStrength()), "DEPTH", depthRange().c_str()));
    request.side = static_cast<int32_t>(parseNumber(positional[1], 2, "SIDE", "1..2"));
    if (request.side < 1)
        throw BadArgument{"SIDE out of range 1..2: " + quotedForMessage(positional[1])};
    request.state =
        static_cast<uint32_t>(parseNumber(positional[2], 4294967295u, "STATE", "0..4294967295"));
    if (positional[3] == "-")
        readBoard(input, request.board);
    else
        parseBoard(positional[3], request.board);
    return request;
}
