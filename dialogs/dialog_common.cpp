// What the dialog procedures of the game do alike: showing themselves, answering a move, and
// reading and setting the checks of their buttons (which never check themselves).
#include "dialogs/dialog_common.h"
#include "core/board.h"

void showDialog(HWND dialog) {
    WinSetFocus(HWND_DESKTOP, dialog);
    WinShowWindow(dialog, TRUE);
}

void repaintEverything() {
    game.repaintAll = 1;
    WinInvalidateRect(NULLHANDLE, NULL, TRUE);
}

bool isChecked(HWND dialog, ULONG id) {
    return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0) != 0;
}

void setCheck(HWND dialog, ULONG id, bool checked) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), 0);
}

void toggleCheck(HWND dialog, ULONG id) { setCheck(dialog, id, !isChecked(dialog, id)); }
