// The start-up dialogs: the splash picture that closes itself at its second timer tick, and the
// warning about the strongest level with its check box to switch it off for good.
#include "core/board.h"
#include "dialogs/dialogs.h"
#include "dialogs/dialog_common.h"
#include "resources/ids.h"

#define SPLASH_TIMER 1
#define SPLASH_PERIOD 2000

MRESULT SplashDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
    case WM_INITDLG:
        showDialog(window);
        game.splashTicked = 0;
        if (WinStartTimer(anchorBlock, window, SPLASH_TIMER, SPLASH_PERIOD) == 0)
            WinDismissDlg(window, 0);
        return 0;
    case WM_TIMER:
        // The first tick only counts: the splash stays for two periods.
        if (game.splashTicked == 0) {
            game.splashTicked = 1;
        } else {
            WinStopTimer(anchorBlock, window, SPLASH_TIMER);
            WinDismissDlg(window, 0);
        }
        return 0;
    case WM_MOVE:
        repaintEverything();
        return 0;
    default:
        return WinDefDlgProc(window, message, mp1, mp2);
    }
}

MRESULT WarningDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
    case WM_INITDLG:
        showDialog(window);
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) != IDC_DISABLE_WARNING)
            return WinDefDlgProc(window, message, mp1, mp2);
        toggleCheck(window, IDC_DISABLE_WARNING);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            game.warningDisabled = isChecked(window, IDC_DISABLE_WARNING) ? 1 : 0;
            saveWarningPreference();
            WinDismissDlg(window, 0);
            break;
        case DID_CANCEL:
            WinDismissDlg(window, 0);
            break;
        default:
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
