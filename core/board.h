// The board model: the board's data (board_data.h), the anchor block, and the rule primitives
// (placement, conversion, a move's landing, a jump's lift-off) with their repaint requests.
#pragma once

#include "core/board_data.h"
#include "pmwin.h"

// Modes of updateCell.
#define CELL_PLACE 0
#define CELL_CONVERT 1

// The anchor block of the program's thread; program entry obtains it, the profile and the
// splash timer pass it.
extern HAB anchorBlock;

void resetBoard();
void updateCell(int16_t x, int16_t y, HWND window, int16_t mode);
void playAt(int16_t x, int16_t y, HWND window);
void vacateCell(int16_t x, int16_t y, Side side);
void markDirty(int16_t x, int16_t y);
