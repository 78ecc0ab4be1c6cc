// Registers the standard controls and the custom control library's classes.
#include "borctl.h"
#include "ctl/ctl_button.h"
#include "pmwin.h"
#include "ctl/controls.h"

namespace pm::ctl {
MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT standardButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT borBtnProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT borShadeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT borCheckProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT borRadioProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
} // namespace pm::ctl

namespace pm {

void registerControlClasses() {
    const HAB hab = NULLHANDLE;
    WinRegisterClass(hab, WC_STATIC, ctl::staticProc, 0, 8);
    WinRegisterClass(hab, WC_BUTTON, ctl::standardButtonProc, 0, ctl::kButtonWindowBytes);
    WinRegisterClass(hab, WC_BORBTN, ctl::borBtnProc, 0, ctl::kButtonWindowBytes);
    WinRegisterClass(hab, WC_BORSHADE, ctl::borShadeProc, CS_CLIPSIBLINGS, 0);
    WinRegisterClass(hab, WC_BORCHECK, ctl::borCheckProc, 0, ctl::kButtonWindowBytes);
    WinRegisterClass(hab, WC_BORRADIO, ctl::borRadioProc, 0, ctl::kButtonWindowBytes);
}

} // namespace pm

// The library's entry point: the classes are registered when the platform starts, so there is
// nothing left for it to do.
ULONG BorInitialize(void) { return 1; }
