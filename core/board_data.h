// The board's data: sides, cells, the display board, the Move record and the program-wide game
// variables. Plain types only, so that the move search can use them without the window API.
#pragma once

#include <cstdint>

// The owner of a cell, or a player.
typedef int32_t Side;
#define SIDE_NONE 0
#define SIDE_BLUE 1
#define SIDE_RED 2

// Columns and rows of the board, and its cells.
#define BOARD_SIZE 7
#define BOARD_CELLS (BOARD_SIZE * BOARD_SIZE)

// A column or row number that names a line of the board.
constexpr bool onBoard(int coordinate) { return coordinate >= 0 && coordinate < BOARD_SIZE; }

struct Cell {
    int16_t owner; // a Side: the piece standing on the cell, SIDE_NONE when empty
    int16_t dirty; // 1: redraw at the next paint; only the value 1 counts as set
};

// BOARD_SIZE x BOARD_SIZE cells indexed [x][y], x the column from the left, y the row from the
// top; stored column by column.
typedef Cell Board[BOARD_SIZE][BOARD_SIZE];

// A move from (fromX, fromY) to (toX, toY); all four -1 is the no-move value.
struct Move {
    int16_t fromX;
    int16_t fromY;
    int16_t toX;
    int16_t toY;
};

// The program-wide game variables. All are zero when the program starts.
struct GameState {
    int32_t turn;            // side to move
    int16_t blueCount;       // Blue pieces on the board
    int16_t redCount;        // Red pieces on the board
    int16_t playerCount;     // 1: Blue against the computer, 2: two people
    int16_t level;           // computer strength 0..3, the search depth
    int16_t redMovesFirst;   // new games start with Red to move
    int16_t warningDisabled; // the start-up warning is not shown
    int16_t repaintAll;      // the next paint redraws every cell and the panel background
    int16_t resultShowing;   // a result dialog is open
    int32_t splashTicked;    // the splash dialog has seen its first timer tick
    int16_t selectionShown;  // the selected piece is drawn with the selection picture
    int32_t selectionActive; // a piece is selected
    int16_t selX, selY;      // cell of the selected piece (or of the last selection)
    int16_t clickX, clickY;  // cell of the last click on the board
    int16_t clientWidth;     // client window size in pixels
    int16_t clientHeight;
};

extern Board board;
extern GameState game;
