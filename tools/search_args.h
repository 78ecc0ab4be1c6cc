// zarp2-search's command line: what it asks for, and the parsing that both the tool and its
// fuzzer run.
#pragma once

#include "ai/search.h"

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

struct SearchRequest {
    bool help = false;    // --help: print the usage and nothing else
    bool version = false; // --version: print the version and its notice, nothing else
    bool show = false;    // --show: print the boards and the counts after the answer
    int32_t depth = 0;
    int32_t side = 0;
    uint32_t state = 0;
    SearchBoard board{};
};

// A malformed argument or input: the message names what is wrong, on one line, with every
// control byte of the offending text escaped.
struct BadArgument {
    std::string message;
};

// Standard input for BOARD "-" is read up to this many bytes; more is refused.
constexpr size_t searchInputLimit = 4096;

// The --help text; DEPTH's range and names come from the game's list of strengths.
std::string searchUsage();

// Parses argv[1..argc-1]; reads `input` only when BOARD is "-". Throws BadArgument.
SearchRequest parseSearchArguments(int argc, const char* const* argv, std::istream& input);

// `text` as it may appear in a message, in quotes: control bytes, DEL and bytes above 127 as
// \xNN, a backslash doubled, and cut off with "..." after about 40 characters.
std::string quotedForMessage(std::string_view text);
