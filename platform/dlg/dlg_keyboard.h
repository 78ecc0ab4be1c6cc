// The dialog keyboard: Tab and Shift+Tab, Enter, Esc.
#pragma once

#include "pmwin.h"

namespace pm::dlg {

// Handles one WM_CHAR that reached the dialog (from itself or from one of its controls).
// Answers whether the key meant something to the dialog.
bool handleDialogKey(HWND dialog, MPARAM mp1, MPARAM mp2);

// The push button Enter presses now: the focused one, else the default one, else the OK button;
// null when there is none. It is the one drawn with the default button's emphasis.
HWND enterButton(HWND dialog);

// Moves the focus to the next (forward) or previous tab stop, wrapping around.
void moveTabFocus(HWND dialog, bool forward);

} // namespace pm::dlg
