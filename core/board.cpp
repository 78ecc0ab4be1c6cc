// The board model: the display board, the game variables, the anchor block, and the placement,
// conversion, landing and lift-off primitives that every move is built from.
#include "core/board.h"

Board board;
GameState game;
HAB anchorBlock = NULLHANDLE;

void resetBoard() {
    for (int16_t x = 0; x < BOARD_SIZE; x++) {
        for (int16_t y = 0; y < BOARD_SIZE; y++) {
            board[x][y].owner = SIDE_NONE;
            board[x][y].dirty = 1;
        }
    }
    const int16_t last = BOARD_SIZE - 1;
    board[0][0].owner = SIDE_BLUE;
    board[last][last].owner = SIDE_BLUE;
    board[last][0].owner = SIDE_RED;
    board[0][last].owner = SIDE_RED;
    game.redCount = 2;
    game.blueCount = 2;
}

// A new piece of the side to move; the mover's turn ends with it.
static void placePiece(int16_t x, int16_t y, HWND window) {
    Cell& cell = board[x][y];
    if (cell.owner != SIDE_NONE) return;
    if (game.turn == SIDE_BLUE) {
        cell.owner = SIDE_BLUE;
        game.blueCount++;
    } else {
        cell.owner = SIDE_RED;
        game.redCount++;
    }
    if (game.turn == SIDE_BLUE)
        game.turn = SIDE_RED;
    else if (game.turn == SIDE_RED)
        game.turn = SIDE_BLUE;
    cell.dirty = 1;
    WinInvalidateRect(window, NULL, FALSE);
}

// An occupied cell goes to the side that is not to move (inside playAt: the mover).
static void convertPiece(int16_t x, int16_t y, HWND window) {
    Cell& cell = board[x][y];
    if (cell.owner == SIDE_NONE) return;
    if (game.turn == SIDE_BLUE) {
        if (cell.owner == SIDE_BLUE) {
            game.blueCount--;
            game.redCount++;
        }
        cell.owner = SIDE_RED;
    } else {
        if (cell.owner == SIDE_RED) {
            game.redCount--;
            game.blueCount++;
        }
        cell.owner = SIDE_BLUE;
    }
    cell.dirty = 1;
    WinInvalidateRect(window, NULL, FALSE);
}

void updateCell(int16_t x, int16_t y, HWND window, int16_t mode) {
    switch (mode) {
    case CELL_PLACE:
        placePiece(x, y, window);
        break;
    case CELL_CONVERT:
        convertPiece(x, y, window);
        break;
    default:
        break;
    }
}

void playAt(int16_t x, int16_t y, HWND window) {
    updateCell(x, y, window, CELL_PLACE);
    // The order of the neighbours fixes the order of the repaint requests.
    if (x >= 1) updateCell(x - 1, y, window, CELL_CONVERT);
    if (x >= 1 && y >= 1) updateCell(x - 1, y - 1, window, CELL_CONVERT);
    if (x >= 1 && y + 1 < BOARD_SIZE) updateCell(x - 1, y + 1, window, CELL_CONVERT);
    if (y >= 1) updateCell(x, y - 1, window, CELL_CONVERT);
    if (y + 1 < BOARD_SIZE) updateCell(x, y + 1, window, CELL_CONVERT);
    if (x + 1 < BOARD_SIZE) updateCell(x + 1, y, window, CELL_CONVERT);
    if (x + 1 < BOARD_SIZE && y >= 1) updateCell(x + 1, y - 1, window, CELL_CONVERT);
    if (x + 1 < BOARD_SIZE && y + 1 < BOARD_SIZE) updateCell(x + 1, y + 1, window, CELL_CONVERT);
}

void vacateCell(int16_t x, int16_t y, Side side) {
    board[x][y].owner = SIDE_NONE;
    board[x][y].dirty = 1;
    if (side == SIDE_BLUE)
        game.blueCount--;
    else if (side == SIDE_RED)
        game.redCount--;
}

void markDirty(int16_t x, int16_t y) { board[x][y].dirty = 1; }
