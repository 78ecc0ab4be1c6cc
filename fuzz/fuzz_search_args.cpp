// Fuzz target: zarp2-search's argument parsing. The input is split at NUL bytes into the
// arguments; after a 0xFF byte the rest is what standard input holds (for BOARD "-"). Parsing
// must either refuse with a printable one-line message or give a request the search can take.
#include "tools/search_args.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t stdinStart = input.find('\xFF');
    const std::string arguments = input.substr(0, stdinStart);
    std::istringstream standardInput(
        stdinStart == std::string::npos ? "" : input.substr(stdinStart + 1));

    std::vector<std::string> words{"zarp2-search"};
    size_t start = 0;
    for (;;) {
        size_t end = arguments.find('\0', start);
        words.push_back(arguments.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (words.size() > 16) return 0;
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);

    SearchRequest request;
    try {
        request = parseSearchArguments(static_cast<int>(words.size()), argv.data(), standardInput);
    } catch (const BadArgument& bad) {
        if (bad.message.empty() || bad.message.size() > 200)
            std::abort(); // every refusal says what is wrong, briefly
        for (char c : bad.message)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                std::abort(); // nothing from the input reaches a terminal raw
        return 0;
    }
    if (request.help || request.version) return 0;

    if (request.depth < 0 || request.depth > 3) std::abort();
    if (request.side != SIDE_BLUE && request.side != SIDE_RED) std::abort();
    for (int32_t owner : request.board)
        if (owner < SIDE_NONE || owner > SIDE_RED) std::abort();
    // A request that parses is one the search accepts; depth 0 keeps each input quick.
    randomState = request.state;
    Move move;
    chooseMove(request.board, request.side, 0, move);
    if (move.fromX != -1 && searchCellAt(request.board, move.fromX, move.fromY) != request.side)
        std::abort();
    return 0;
}
