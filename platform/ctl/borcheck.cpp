// The custom library's check box and radio button. Neither ever changes its own state: a click
// or Space only reports WM_CONTROL (id, BN_CLICKED) to the owner, which sets the mark with
// BM_SETCHECK. Disabled ones are greyed and report nothing.
#include "ctl/ctl_button.h"
#include "ctl/ctl_marks.h"

namespace pm::ctl {

MRESULT borCheckProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Check, false, paintCheckBox);
}

MRESULT borRadioProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Radio, false, paintRadioButton);
}

} // namespace pm::ctl
