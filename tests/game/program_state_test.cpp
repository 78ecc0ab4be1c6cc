// resetProgramState() puts every program-wide variable of the game back at its program-start
// value, whatever was in it (tests/game/program_state.cmake checks that the list is complete).
#include "core/turn.h"
#include "ui/mainwnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Variable {
    const char* name;
    void* address;
    size_t size;
};

const std::vector<Variable>& variables() {
    static const std::vector<Variable> all = {
        {"board", &board, sizeof board},
        {"game", &game, sizeof game},
        {"computerBoard", &computerBoard, sizeof computerBoard},
        {"computerMove", &computerMove, sizeof computerMove},
        {"passNoticeShowing", &passNoticeShowing, sizeof passNoticeShowing},
        {"randomState", &randomState, sizeof randomState},
        {"boardCursor", &boardCursor, sizeof boardCursor},
        {"anchorBlock", &anchorBlock, sizeof anchorBlock},
    };
    return all;
}

// Every variable filled with one byte, then reset; the bytes that come out.
std::vector<std::string> resetFrom(unsigned char fill) {
    for (const Variable& v : variables()) std::memset(v.address, fill, v.size);
    resetProgramState();
    std::vector<std::string> bytes;
    for (const Variable& v : variables())
        bytes.emplace_back(static_cast<const char*>(v.address), v.size);
    return bytes;
}

TEST(ProgramState, ResetGivesTheStartValuesWhateverWasThere) {
    const std::vector<std::string> fromOnes = resetFrom(0xFF);
    const std::vector<std::string> fromPattern = resetFrom(0x5A);
    for (size_t i = 0; i < variables().size(); i++)
        EXPECT_EQ(fromOnes[i], fromPattern[i]) << variables()[i].name << " is not reset";

    // The start values themselves: an empty board, no game settings, the generator's seed.
    for (int16_t x = 0; x < BOARD_SIZE; x++)
        for (int16_t y = 0; y < BOARD_SIZE; y++) {
            EXPECT_EQ(board[x][y].owner, SIDE_NONE);
            EXPECT_EQ(board[x][y].dirty, 0);
        }
    EXPECT_EQ(game.playerCount, 0);
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.turn, 0);
    EXPECT_EQ(game.resultShowing, 0);
    EXPECT_EQ(randomState, 1u);
    EXPECT_EQ(passNoticeShowing, 0);
    EXPECT_EQ(boardCursor.shown, 0);
    EXPECT_EQ(anchorBlock, NULLHANDLE);
    for (int32_t owner : computerBoard) EXPECT_EQ(owner, SIDE_NONE);
}

} // namespace
