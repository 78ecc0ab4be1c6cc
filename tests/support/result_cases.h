// The final positions and the result dialog each ends in: one list for the turn controller's
// tests (on stand-ins) and for the whole game's (the dialog on screen).
#pragma once

#include "resources/ids.h"

struct ResultCase {
    const char* name;
    const char* rows[7]; // row y from the top, column x from the left: B, R or .
    unsigned short dialogId;
    const char* title;
};

inline constexpr ResultCase RESULT_CASES[] = {
    {"Red has no pieces, cells left",
     {"B......", ".......", ".......", ".......", ".......", ".......", "......."},
     IDD_BLUE_WINS,
     "Blue Wins!!!!!!"},
    {"Blue has no pieces",
     {"RR.....", ".......", ".......", ".......", ".......", ".......", "......."},
     IDD_RED_WINS,
     "Red Wins!!!!!!"},
    {"Blue has no pieces, Red in two corners",
     {"R......", ".......", ".......", ".......", ".......", ".......", "R......"},
     IDD_RED_WINS,
     "Red Wins!!!!!!"},
    {"nobody has pieces",
     {".......", ".......", ".......", ".......", ".......", ".......", "......."},
     IDD_NOBODY_WINS,
     "Nobody Wins :("},
    {"full board, Blue ahead 28 to 21",
     {"BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "RRRRRRR", "RRRRRRR", "RRRRRRR"},
     IDD_BLUE_WINS,
     "Blue Wins!!!!!!"},
    {"full board, Red ahead 28 to 21 but for one Blue corner",
     {"BBBBBBB", "BBBBBBB", "BBBBBBB", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRB"},
     IDD_RED_WINS,
     "Red Wins!!!!!!"},
    {"full board, Blue ahead 25 to 24",
     {"BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR"},
     IDD_BLUE_WINS,
     "Blue Wins!!!!!!"},
    {"full board, Red ahead 25 to 24",
     {"RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB"},
     IDD_RED_WINS,
     "Red Wins!!!!!!"},
};
