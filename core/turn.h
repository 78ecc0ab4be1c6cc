// The turn controller: its operations, its own program-wide variables (the computer's working
// copy of the board, its chosen move, the guard that keeps one computer pass to one notice), and
// the reset of every variable of the game core and the search.
#pragma once

#include "ai/search.h"
#include "core/board.h"

void startNewGame(HWND window);
void onBoardClick(HWND window, int16_t x, int16_t y);
void passTurn(HWND window);
void playComputerTurn(HWND window);
void afterPaint(HWND window);

// Filled anew on every computer turn and used by playComputerTurn alone.
extern SearchBoard computerBoard;
extern Move computerMove;

// 1 while the computer-passes notice is open. A computer-move request that arrives meanwhile
// (a paint during the notice still sees Red to move) is dropped, since the turn goes to Blue
// as soon as the notice closes; so is a request still queued when the notice has closed.
extern int16_t passNoticeShowing;

// Puts the board, the game variables, the turn controller's variables and the search's generator
// back at their values at program start (all zero, the generator at its first state).
void resetGameState();
