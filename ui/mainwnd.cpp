// The client window procedure of the main frame: creation, sizing, focus, painting, clicks on
// the board and the keyboard's cell cursor, the computer's move request and the routing of menu
// and accelerator commands.
#include "core/announce.h"
#include "core/turn.h"
#include "dialogs/dialogs.h"
#include "resources/ids.h"
#include "ui/mainwnd.h"

BoardCursor boardCursor;

// Pointer position in client pixels (origin lower left) to a board column and row (row 0 at the
// top edge). The caller decides whether the result lies on the board.
CellPoint pointToCell(int16_t pointerX, int16_t pointerY) {
    CellPoint cell;
    cell.column = (int16_t)(pointerX / CELL_SIZE);
    cell.row = (int16_t)((game.clientHeight - 1 - pointerY) / CELL_SIZE);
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
    announceNewGame(client);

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

// The cursor's cell is redrawn without it.
static void hideBoardCursor(HWND client) {
    if (boardCursor.shown != 1) return;
    boardCursor.shown = 0;
    markDirty(boardCursor.x, boardCursor.y);
    WinInvalidateRect(client, NULL, TRUE);
}

// The first arrow key only shows the cursor where it was left; later ones move it, stopping at
// the edges of the board.
static void moveBoardCursor(HWND client, int16_t dx, int16_t dy) {
    if (boardCursor.shown == 1) {
        int16_t x = (int16_t)(boardCursor.x + dx);
        int16_t y = (int16_t)(boardCursor.y + dy);
        if (!onBoard(x) || !onBoard(y)) return;
        markDirty(boardCursor.x, boardCursor.y);
        boardCursor.x = x;
        boardCursor.y = y;
    }
    boardCursor.shown = 1;
    WinInvalidateRect(client, NULL, TRUE);
    announceCell(client, boardCursor.x, boardCursor.y);
}

// Keys of the board: arrows, and Space or Enter while the cursor is shown. Answers whether the
// key was used; every other key goes on to the frame and its menu as before.
static BOOL onChar(HWND client, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    if (flags & (KC_KEYUP | KC_ALT | KC_CTRL)) return FALSE;
    USHORT key = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    BOOL space = key == VK_SPACE || ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
    switch (key) {
    case VK_LEFT:
        moveBoardCursor(client, -1, 0);
        return TRUE;
    case VK_RIGHT:
        moveBoardCursor(client, 1, 0);
        return TRUE;
    case VK_UP:
        moveBoardCursor(client, 0, -1);
        return TRUE;
    case VK_DOWN:
        moveBoardCursor(client, 0, 1);
        return TRUE;
    default:
        break;
    }
    if (boardCursor.shown != 1) return FALSE;
    if (space || key == VK_ENTER || key == VK_NEWLINE) {
        Side mover = game.turn;
        onBoardClick(client, boardCursor.x, boardCursor.y);
        // A move tells itself; otherwise the cell is told again, selected or not.
        if (game.turn == mover) announceCell(client, boardCursor.x, boardCursor.y);
        return TRUE;
    }
    return FALSE;
}

static void onButton1Down(HWND client, MPARAM mp1) {
    hideBoardCursor(client);
    CellPoint cell = pointToCell((int16_t)SHORT1FROMMP(mp1), (int16_t)SHORT2FROMMP(mp1));
    if (onBoard(cell.column) && onBoard(cell.row)) onBoardClick(client, cell.column, cell.row);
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
    case WM_CHAR:
        if (onChar(hwnd, mp1, mp2)) return TRUE;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_USER:
        playComputerTurn(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
