// The shared procedure of the winner dialogs, the computer-passes notice, the instructions and
// the about box: OK closes, New Game and Quit become the main window's own commands.
#include "core/board.h"
#include "dialogs/dialogs.h"
#include "dialogs/dialog_common.h"
#include "resources/ids.h"

// The command is posted, not sent: the main window handles it only after this dialog has
// closed and its opener has finished.
static void postToOwner(HWND dialog, USHORT command) {
    WinPostMsg(WinQueryWindow(dialog, QW_OWNER), WM_COMMAND, MPFROMSHORT(command), 0);
}

MRESULT MessageDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
    case WM_INITDLG:
        showDialog(window);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            WinDismissDlg(window, 0);
            break;
        case IDC_NEW_GAME:
            postToOwner(window, IDM_NEWGAME);
            WinDismissDlg(window, 1);
            break;
        case IDC_QUIT:
            postToOwner(window, IDM_QUIT);
            WinDismissDlg(window, 2);
            break;
        default: // Cancel (Esc) included: the dialog stays open
            break;
        }
        return 0;
    case WM_MOVE:
        repaintEverything();
        return 0;
    default:
        return WinDefDlgProc(window, message, mp1, mp2);
    }
}
