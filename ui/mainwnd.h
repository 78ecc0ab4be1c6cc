// The main window: the client picture's geometry, program entry and the program's reset, its
// window procedure, the keyboard's cell cursor and the board renderer.
#pragma once

#include "core/board_data.h"
#include "pmwin.h"

// The client picture, in pixels: the board hangs from the client's top-left corner, cell (x, y)
// covering the CELL_SIZE square from column CELL_SIZE * x and from row CELL_SIZE * y counted down
// from the top; the status panel lies to its right.
#define CELL_SIZE 48
#define BOARD_EXTENT (BOARD_SIZE * CELL_SIZE) // the board's width and height; the panel's left edge
#define PIECE_INSET 3                         // a piece leaves the tile's bevelled border showing
#define PIECE_SIZE (CELL_SIZE - 2 * PIECE_INSET)
#define PANEL_BOX_LEFT 337 // the panel's boxes, from left to right edge
#define PANEL_BOX_RIGHT 528
#define PANEL_TEXT_LEFT 384 // where the turn line and the scores start

// The main frame's outer size, its title bar, menu bar and borders included.
#define MAIN_FRAME_WIDTH 548
#define MAIN_FRAME_HEIGHT 394

// Program entry: runs the whole program and answers 0.
int programEntry();
// Every program-wide variable of the game back at its value at program start: the game core's
// and the search's, the main window's, the renderer's and the anchor block. Program entry begins
// with it, so a second run in the same process starts as a new process would.
void resetProgramState();

MRESULT MainWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

struct CellPoint {
    int16_t column;
    int16_t row;
};
CellPoint pointToCell(int16_t pointerX, int16_t pointerY);

// The keyboard's cell cursor over the board: the arrow keys move it, Space or Enter clicks its
// cell. Hidden until the first arrow key and again after a mouse click.
struct BoardCursor {
    int16_t shown; // drawn, and Space or Enter act on its cell
    int16_t x, y;  // its cell; (0, 0) until it is first moved, then where it was left
};
extern BoardCursor boardCursor;

// Renderer
void resetRendererState(); // no bitmaps loaded, the score texts as at program start
void loadBoardBitmaps(HWND client);
void deleteBoardBitmaps();
void paintMainWindow(HWND client);
void drawBevelFrame(HPS ps, int16_t left, int16_t top, int16_t right, int16_t bottom);
