// What the dialog procedures of the game do alike: showing themselves, answering a move, and
// reading and setting the checks of their buttons (which never check themselves).
#pragma once

#include "pmwin.h"

// Gives the dialog the keyboard focus and shows it.
void showDialog(HWND dialog);
// A moved dialog may leave the main window stale: it is redrawn in full at its next paint.
void repaintEverything();

bool isChecked(HWND dialog, ULONG id);
void setCheck(HWND dialog, ULONG id, bool checked);
// A click on a check box: its mark goes to the other state.
void toggleCheck(HWND dialog, ULONG id);
