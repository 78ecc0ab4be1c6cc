// What the dialog manager keeps with a dialog window (in the window's own record, so it goes
// when the window goes): whether and how it was dismissed, and where the focus was before it
// opened.
#pragma once

#include "pmwin.h"
#include "win/window_manager.h"

namespace pm::dlg {

using DialogState = DialogData;

// Marks hwnd as a dialog and answers its fresh state; null when there is no such window.
DialogState* attachDialogState(HWND hwnd);
// The dialog's state, or null when hwnd is not (or no longer) a dialog.
DialogState* dialogState(HWND hwnd);

// The procedure of the dialog window's class (the frame's), or null. The dialog's own procedure
// is subclassed over it, and WinDefDlgProc passes on to it what that procedure leaves.
PFNWP classProcedure(HWND dialog);

} // namespace pm::dlg
