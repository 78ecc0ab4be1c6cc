// What the dialog manager keeps beside a dialog window: whether and how it was dismissed, and
// where the focus was before it opened.
#pragma once

#include "pmwin.h"

namespace pm::dlg {

struct DialogState {
    bool dismissed = false;
    ULONG result = DID_ERROR;
    HWND focusBefore = NULLHANDLE; // the focus when the dialog was created
};

// Marks hwnd as a dialog and answers its fresh state.
DialogState* attachDialogState(HWND hwnd);
// The dialog's state, or null when hwnd is not (or no longer) a dialog.
DialogState* dialogState(HWND hwnd);

// The procedure of the dialog window's class (the frame's), or null. The dialog's own procedure
// is subclassed over it, and WinDefDlgProc passes on to it what that procedure leaves.
PFNWP classProcedure(HWND dialog);

} // namespace pm::dlg
