// Where a dialog appears on the screen, and the making of a dialog from its parsed template.
#pragma once

#include "dlg/dlg_template.h"

namespace pm::dlg {

struct DialogPlacement {
    LONG x = 0, y = 0, cx = 0, cy = 0; // in the parent's coordinates, lower-left origin
    LONG shiftX = 0, shiftY = 0;       // taken off each control's template position
};

// A dialog of the desktop stands at its template position relative to its owner's frame when
// that frame is shown, and in the middle of the screen otherwise (a dialog opened while its
// owner is still being created); either way wholly on the screen. One larger than the screen
// is cut down to it and shows its middle (its controls shifted by shiftX, shiftY). A dialog inside another
// window stands at its template position there.
DialogPlacement placeDialog(HWND parent, HWND ownerFrame, const DialogItemSpec& frame);

HWND loadDialog(HWND parent, HWND owner, PFNWP proc, const DialogSpec& desc, PVOID params);

} // namespace pm::dlg
