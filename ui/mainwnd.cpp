// The client window procedure of the main frame: creation, sizing, focus, painting, clicks on
// the board, the computer's move request and the routing of menu and accelerator commands.
#include "core/board.h"
#include "dialogs/dialogs.h"
#include "resources/ids.h"
#include "ui/mainwnd.h"

// Pointer position in client pixels (origin lower left) to a board column and row (row 0 at the
// top edge). The caller decides whether the result lies on the board.
CellPoint pointToCell(int16_t pointerX, int16_t pointerY) {
    CellPoint cell;
    cell.column = (int16_t)(pointerX / 48);
    cell.row = (int16_t)((game.clientHeight - 1 - pointerY) / 48);
    return cell;
}

static void onCreate(HWND client) {
    loadBoardBitmaps(client);
    game.resultShowing = 0;
    WinDlgBox(HWND_DESKTOP, client, SplashDlgProc, NULLHANDLE, IDD_SPLASH, NULL);

    resetBoard();
    game.selectionActive = 0;
    game.selectionShown = 0;

    loadSettings();
    // Decided only now, so that the stored choice of who moves first holds for the first game.
    game.turn = game.redMovesFirst != 0 ? SIDE_RED : SIDE_BLUE;

    if (game.warningDisabled == 0)
        WinDlgBox(HWND_DESKTOP, client, WarningDlgProc, NULLHANDLE, IDD_WARNING, NULL);
    game.repaintAll = 1;
}

// Runs a dialog a command opened; whatever it covered is redrawn afterwards.
static void runCommandDialog(HWND client, PFNWP dialogProc, ULONG dialogId) {
    WinDlgBox(HWND_DESKTOP, client, dialogProc, NULLHANDLE, dialogId, NULL);
    game.repaintAll = 1;
    WinInvalidateRect(client, NULL, TRUE);
}

static void onCommand(HWND client, USHORT command) {
    switch (command) {
    case IDM_NEWGAME:
        startNewGame(client);
        break;
    case IDM_QUIT:
        WinPostMsg(client, WM_CLOSE, 0, 0);
        break;
    case IDM_PASS:
        passTurn(client);
        break;
    case IDM_OPTIONS:
        runCommandDialog(client, OptionsDlgProc, IDD_OPTIONS);
        break;
    case IDM_INSTRUCTIONS:
        runCommandDialog(client, MessageDlgProc, IDD_INSTRUCTIONS);
        break;
    case IDM_ABOUT:
        runCommandDialog(client, MessageDlgProc, IDD_ABOUT);
        break;
    default:
        break;
    }
}

static void onButton1Down(HWND client, MPARAM mp1) {
    CellPoint cell = pointToCell((int16_t)SHORT1FROMMP(mp1), (int16_t)SHORT2FROMMP(mp1));
    if (cell.column >= 0 && cell.column <= 6 && cell.row >= 0 && cell.row <= 6)
        onBoardClick(client, cell.column, cell.row);
}

MRESULT MainWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        onCreate(hwnd);
        return 0;
    case WM_SIZE:
        game.clientWidth = (int16_t)SHORT1FROMMP(mp2);
        game.clientHeight = (int16_t)SHORT2FROMMP(mp2);
        game.repaintAll = 1;
        return 0;
    case WM_SETFOCUS:
        // Gaining or losing the focus alike: the picture may be stale either way.
        game.repaintAll = 1;
        WinInvalidateRect(hwnd, NULL, TRUE);
        WinSetFocus(HWND_DESKTOP, hwnd);
        return 0;
    case WM_COMMAND:
        onCommand(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_PAINT:
        paintMainWindow(hwnd);
        return 0;
    case WM_CLOSE:
        deleteBoardBitmaps();
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_ERASEBACKGROUND:
        game.repaintAll = 1;
        WinInvalidateRect(hwnd, NULL, TRUE);
        return TRUE; // the frame fills the background; the full repaint covers it
    case WM_BUTTON1DOWN:
        onButton1Down(hwnd, mp1);
        return 0;
    case WM_USER:
        playComputerTurn(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
