// What every dialog procedure of the game does alike: showing itself and answering a move.
#pragma once

#include "pm.h"

// Gives the dialog the keyboard focus and shows it.
void showDialog(HWND dialog);
// A moved dialog may leave the main window stale: it is redrawn in full at its next paint.
void repaintEverything();
