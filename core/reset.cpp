// The game core's and the search's program-wide variables back at their program-start values.
#include "core/turn.h"

void resetGameState() {
    for (int16_t x = 0; x < BOARD_SIZE; x++)
        for (int16_t y = 0; y < BOARD_SIZE; y++) board[x][y] = Cell{};
    game = GameState{};
    for (int32_t& owner : computerBoard) owner = SIDE_NONE;
    computerMove = Move{};
    passNoticeShowing = 0;
    randomState = RANDOM_START_STATE;
}
