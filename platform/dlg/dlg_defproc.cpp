// The default dialog procedure and the dialog-item message shortcut.
#include "dlg/dlg_keyboard.h"
#include "dlg/dlg_state.h"

using namespace pm;

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        return FALSE; // the dialog manager places the focus
    case WM_CHAR:
        // Keys reach the dialog from the focused control, or directly when the dialog itself
        // has the focus.
        return dlg::handleDialogKey(hwnd, mp1, mp2) ? TRUE : FALSE;
    case WM_CLOSE:
        // The close box, or anyone closing the dialog, means Cancel.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return 0;
    case WM_COMMAND:
        // A command its procedure left alone ends the dialog with the command as the result.
        if (dlg::dialogState(hwnd)) WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_CONTROL:
        return 0;
    default:
        break;
    }
    const PFNWP frameProc = dlg::classProcedure(hwnd);
    if (frameProc && frameProc != WinDefDlgProc) return frameProc(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND item = WinWindowFromID(dialog, id);
    return item ? WinSendMsg(item, msg, mp1, mp2) : 0;
}
