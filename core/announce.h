// The game in words for a screen reader: each move, pass, new game and result with whose turn it
// is and the scores, and the cell under the keyboard's cursor. A cell is named by its column
// letter, A to G from the left, and its row number, 1 to 7 from the top: A1 is the top-left
// corner.
#pragma once

#include "core/board.h"

void announceMove(HWND window, Side mover, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY,
                  int16_t converted);
void announcePass(HWND window, Side side);
void announceComputerPass(HWND window);
void announceNewGame(HWND window);
void announceResult(HWND window);
void announceCell(HWND window, int16_t x, int16_t y);
