// The turn controller: clicks into selections and moves, New Game, Pass, the computer's reply,
// and the end-of-paint check for the end of the game and the computer's turn.
#include "core/turn.h"

#include "dialogs/dialogs.h"
#include "resources/ids.h"

SearchBoard computerBoard;
Move computerMove;
int16_t passNoticeShowing;

static int16_t distance(int16_t a, int16_t b)
{
    return a > b ? a - b : b - a;
}

static void openDialog(HWND window, ULONG dialog)
{
    WinDlgBox(HWND_DESKTOP, window, MessageDlgProc, NULLHANDLE, dialog, NULL);
}

void startNewGame(HWND window)
{
    resetBoard();
    game.turn = game.redMovesFirst != 0 ? SIDE_RED : SIDE_BLUE;
    game.selectionShown = 0;
    game.selectionActive = 0;
    WinInvalidateRect(window, NULL, TRUE);
}

void onBoardClick(HWND window, int16_t x, int16_t y)
{
    game.clickX = x;
    game.clickY = y;
    Side mover = game.turn;
    if (mover != SIDE_BLUE && mover != SIDE_RED)
        return;

    if (board[x][y].owner == mover && game.selectionActive == 0) {
        // The selection picture follows selectionShown at every paint, so the cell stays clean.
        game.selectionShown = 1;
        game.selX = x;
        game.selY = y;
        game.selectionActive = 1;
        WinInvalidateRect(window, NULL, TRUE);
        return;
    }
    if (x == game.selX && y == game.selY) {
        game.selectionShown = 0;
        markDirty(x, y);
        game.selectionActive = 0;
        WinInvalidateRect(window, NULL, TRUE);
        return;
    }
    if (board[x][y].owner != SIDE_NONE || game.selectionActive != 1)
        return;

    int16_t dx = distance(game.selX, x);
    int16_t dy = distance(game.selY, y);
    if (dx <= 1 && dy <= 1) {
        game.selectionShown = 0;
        markDirty(game.selX, game.selY); // the source loses its selection picture
        playAt(x, y, window);
        game.selectionActive = 0;
        return;
    }
    if (dx > 2 || dy > 2)
        return;
    game.selectionShown = 0;
    vacateCell(game.selX, game.selY, mover);
    playAt(x, y, window);
    game.selectionActive = 0;
}

void passTurn(HWND window)
{
    // In a one-player game the human cannot pass for the computer.
    if (!(game.playerCount == 2 || (game.playerCount == 1 && game.turn == SIDE_BLUE)))
        return;
    if (game.selectionShown == 1) {
        game.selectionShown = 0;
        markDirty(game.selX, game.selY);
    }
    game.selectionActive = 0;
    game.turn = game.turn == SIDE_RED ? SIDE_BLUE : SIDE_RED;
    game.selectionShown = 0;
    WinInvalidateRect(window, NULL, TRUE);
}

static bool onBoard(int16_t coordinate)
{
    return coordinate >= 0 && coordinate <= 6;
}

void playComputerTurn(HWND window)
{
    // The open notice already hands the turn to Blue. A request that finds Blue to move is stale
    // (it was queued during the notice): playing it would place Blue's colour for Red's move.
    if (passNoticeShowing != 0 || game.turn != SIDE_RED)
        return;
    // A selection that Red's player made before the computer took Red over ends here, and its
    // cell is redrawn: its mark would otherwise stay on the board, drawn over a Red piece in
    // Blue's colours once Blue is to move.
    if (game.selectionShown == 1) {
        game.selectionShown = 0;
        markDirty(game.selX, game.selY);
    }

    loadSearchBoard(board, computerBoard);
    chooseMove(computerBoard, SIDE_RED, game.level, computerMove);

    const Move& move = computerMove;
    if (!onBoard(move.fromX) || !onBoard(move.fromY) || !onBoard(move.toX) || !onBoard(move.toY)) {
        passNoticeShowing = 1;
        openDialog(window, IDD_COMPUTER_PASSES);
        passNoticeShowing = 0;
        game.repaintAll = 1;
        WinInvalidateRect(window, NULL, TRUE);
    } else {
        int16_t dx = distance(move.fromX, move.toX);
        int16_t dy = distance(move.fromY, move.toY);
        if (dx <= 1 && dy <= 1) {
            game.selectionShown = 0;
            markDirty(move.fromX, move.fromY);
            playAt(move.toX, move.toY, window);
            game.selectionActive = 0;
        } else if (dx <= 2 && dy <= 2) {
            game.selectionShown = 0;
            vacateCell(move.fromX, move.fromY, SIDE_RED);
            playAt(move.toX, move.toY, window);
            game.selectionActive = 0;
        }
    }
    game.turn = SIDE_BLUE;
    game.selectionActive = 0;
    WinInvalidateRect(window, NULL, TRUE);
}

void afterPaint(HWND window)
{
    if (game.blueCount != 0 && game.redCount != 0 && game.blueCount + game.redCount != 49) {
        if (game.playerCount == 1 && game.turn == SIDE_RED)
            WinPostMsg(window, WM_USER, 0, 0);
        return;
    }

    ULONG result;
    if (game.blueCount > game.redCount)
        result = IDD_BLUE_WINS;
    else if (game.blueCount == game.redCount)
        result = IDD_NOBODY_WINS;
    else
        result = IDD_RED_WINS;

    if (game.resultShowing != 0)
        return; // this paint runs while the result dialog is up
    game.resultShowing = 1;
    openDialog(window, result);
    game.resultShowing = 0;
}
