// The main window: program entry, its window procedure and the board renderer.
#pragma once

#include "pm.h"

// Program entry: runs the whole program and answers 0.
int programEntry();

MRESULT MainWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

struct CellPoint {
    int16_t column;
    int16_t row;
};
CellPoint pointToCell(int16_t pointerX, int16_t pointerY);

// Renderer
void loadBoardBitmaps(HWND client);
void deleteBoardBitmaps();
void paintMainWindow(HWND client);
void drawBevelFrame(HPS ps, int16_t left, int16_t top, int16_t right, int16_t bottom);
