// The computer's strengths, weakest first: the one list that the settings, Player Options, the
// analysis tool and (through the build's game_tables.json) the test harnesses and docs read.
#pragma once

#include "resources/ids.h"

#include <cstdint>
#include <string_view>

struct Strength {
    std::string_view name; // the text of its button in Player Options
    int16_t depth;         // how many moves further the computer looks
    uint16_t controlId;    // its radio button in Player Options
};

// A strength's place in this list is its number: the profile's "Level" digit and game.level.
inline constexpr Strength STRENGTHS[] = {
    {"Beginner", 0, IDC_BEGINNER},
    {"Intermediate", 1, IDC_INTERMEDIATE},
    {"Expert", 2, IDC_EXPERT},
    {"Impossible", 3, IDC_IMPOSSIBLE},
};
inline constexpr int16_t STRENGTH_COUNT = int16_t(sizeof STRENGTHS / sizeof STRENGTHS[0]);
inline constexpr uint16_t FIRST_STRENGTH_ID = STRENGTHS[0].controlId;
inline constexpr uint16_t LAST_STRENGTH_ID = STRENGTHS[STRENGTH_COUNT - 1].controlId;

// The number of the strength whose button has this id, or -1.
constexpr int16_t strengthOfControl(uint32_t id) {
    for (int16_t i = 0; i < STRENGTH_COUNT; i++)
        if (STRENGTHS[i].controlId == id) return i;
    return -1;
}

// The deepest search any strength asks for.
constexpr int16_t deepestStrength() {
    int16_t deepest = 0;
    for (const Strength& s : STRENGTHS) deepest = s.depth > deepest ? s.depth : deepest;
    return deepest;
}

namespace strength_checks {
constexpr bool idsFollowOneAnother() {
    for (int16_t i = 0; i < STRENGTH_COUNT; i++)
        if (STRENGTHS[i].controlId != FIRST_STRENGTH_ID + i) return false;
    return true;
}
constexpr bool deeperOneByOne() {
    for (int16_t i = 1; i < STRENGTH_COUNT; i++)
        if (STRENGTHS[i].depth <= STRENGTHS[i - 1].depth) return false;
    return true;
}
} // namespace strength_checks

// Player Options goes over the buttons by id, so their ids follow one another, in this order,
// between the player buttons and the check boxes.
static_assert(strength_checks::idsFollowOneAnother(), "strength button ids must be consecutive");
static_assert(FIRST_STRENGTH_ID > IDC_TWO_PLAYERS && LAST_STRENGTH_ID < IDC_RED_FIRST,
              "strength button ids must not meet the other Player Options ids");
// The profile keeps the strength as one digit.
static_assert(STRENGTH_COUNT >= 1 && STRENGTH_COUNT <= 10, "a strength is stored as one digit");
static_assert(strength_checks::deeperOneByOne(), "each strength looks further than the one before");
