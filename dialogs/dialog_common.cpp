// What every dialog procedure of the game does alike: showing itself and answering a move.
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
