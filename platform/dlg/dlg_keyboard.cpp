// The dialog keyboard: Tab and Shift+Tab walk the tab stops in template order, skipping
// disabled and hidden ones; Enter presses the focused push button, else the default one, else
// the OK button; Esc asks for DID_CANCEL. Space belongs to the focused control itself.
#include "dlg/dlg_keyboard.h"

#include "dlg/dlg_controls.h"

#include <algorithm>

namespace pm::dlg {

namespace {

void pressEnter(HWND dialog) {
    if (HWND button = enterButton(dialog)) WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
}

} // namespace

HWND enterButton(HWND dialog) {
    const HWND focused = controlHolding(dialog, WinQueryFocus(HWND_DESKTOP));
    if (focused && isPushButton(focused) && WinIsWindowEnabled(focused)) return focused;
    if (HWND button = defaultPushButton(dialog)) return button;
    // No default button: desktop users still expect Enter to mean OK.
    const HWND ok = WinWindowFromID(dialog, DID_OK);
    if (ok && isPushButton(ok) && isShownInDialog(ok) && WinIsWindowEnabled(ok)) return ok;
    return NULLHANDLE;
}

void moveTabFocus(HWND dialog, bool forward) {
    std::vector<HWND> stops;
    for (HWND control : controlsInOrder(dialog))
        if (canTakeTab(control)) stops.push_back(control);
    if (stops.empty()) return;
    const HWND current = controlHolding(dialog, WinQueryFocus(HWND_DESKTOP));
    auto at = std::find(stops.begin(), stops.end(), current);
    HWND next;
    if (at == stops.end())
        next = forward ? stops.front() : stops.back();
    else if (forward)
        next = (at + 1 == stops.end()) ? stops.front() : *(at + 1);
    else
        next = (at == stops.begin()) ? stops.back() : *(at - 1);
    WinSetFocus(HWND_DESKTOP, next);
}

bool handleDialogKey(HWND dialog, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP) return false;
    if (!(flags & KC_VIRTUALKEY)) return false;
    if (flags & (KC_CTRL | KC_ALT)) return false;
    switch (SHORT2FROMMP(mp2)) {
    case VK_TAB:
        moveTabFocus(dialog, !(flags & KC_SHIFT));
        return true;
    case VK_BACKTAB:
        moveTabFocus(dialog, false);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        pressEnter(dialog);
        return true;
    case VK_ESC:
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return true;
    default:
        return false;
    }
}

} // namespace pm::dlg
