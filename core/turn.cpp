// The turn controller: clicks into selections and moves, New Game, Pass, the computer's reply,
// and the end-of-paint check for the end of the game and the computer's turn.
#include "core/turn.h"

#include "core/announce.h"
#include "dialogs/dialogs.h"
#include "resources/ids.h"
#include "resources/strengths.h"

SearchBoard computerBoard;
Move computerMove;
int16_t passNoticeShowing;

static int16_t distance(int16_t a, int16_t b) { return a > b ? a - b : b - a; }

static void openDialog(HWND window, ULONG dialog) {
    WinDlgBox(HWND_DESKTOP, window, MessageDlgProc, NULLHANDLE, dialog, NULL);
}

// Clears a shown selection mark and redraws its cell.
static void clearSelectionMark() {
    if (game.selectionShown == 1) {
        game.selectionShown = 0;
        markDirty(game.selX, game.selY);
    }
}

// The mover's piece goes from (fromX, fromY) to the empty cell (toX, toY): a clone within one
// cell, a jump within two; farther is no move, and a selection then stays as it is. Either move
// ends the selection, and playAt hands the turn over.
static void movePiece(HWND window, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY,
                      Side mover) {
    int16_t dx = distance(fromX, toX);
    int16_t dy = distance(fromY, toY);
    if (dx > 2 || dy > 2) return;
    game.selectionShown = 0;
    if (dx <= 1 && dy <= 1)
        markDirty(fromX, fromY); // a clone's source loses its selection picture
    else
        vacateCell(fromX, fromY, mover);
    int16_t opponentsBefore = mover == SIDE_BLUE ? game.redCount : game.blueCount;
    playAt(toX, toY, window);
    game.selectionActive = 0;
    int16_t opponentsAfter = mover == SIDE_BLUE ? game.redCount : game.blueCount;
    announceMove(window, mover, fromX, fromY, toX, toY,
                 (int16_t)(opponentsBefore - opponentsAfter));
}

void startNewGame(HWND window) {
    resetBoard();
    game.turn = game.redMovesFirst != 0 ? SIDE_RED : SIDE_BLUE;
    game.selectionShown = 0;
    game.selectionActive = 0;
    WinInvalidateRect(window, NULL, TRUE);
    announceNewGame(window);
}

void onBoardClick(HWND window, int16_t x, int16_t y) {
    game.clickX = x;
    game.clickY = y;
    Side mover = game.turn;
    if (mover != SIDE_BLUE && mover != SIDE_RED) return;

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
    if (board[x][y].owner != SIDE_NONE || game.selectionActive != 1) return;

    movePiece(window, game.selX, game.selY, x, y, mover);
}

void passTurn(HWND window) {
    // In a one-player game the human cannot pass for the computer.
    if (!(game.playerCount == 2 || (game.playerCount == 1 && game.turn == SIDE_BLUE))) return;
    clearSelectionMark();
    game.selectionActive = 0;
    Side passing = game.turn;
    game.turn = game.turn == SIDE_RED ? SIDE_BLUE : SIDE_RED;
    WinInvalidateRect(window, NULL, TRUE);
    announcePass(window, passing);
}

void playComputerTurn(HWND window) {
    // The open notice already hands the turn to Blue. A request that finds Blue to move is stale
    // (it was queued during the notice): playing it would place Blue's colour for Red's move.
    if (passNoticeShowing != 0 || game.turn != SIDE_RED) return;
    // A selection that Red's player made before the computer took Red over ends here, and its
    // cell is redrawn: its mark would otherwise stay on the board, drawn over a Red piece in
    // Blue's colours once Blue is to move.
    clearSelectionMark();

    loadSearchBoard(board, computerBoard);
    chooseMove(computerBoard, SIDE_RED, STRENGTHS[game.level].depth, computerMove);

    const Move& move = computerMove;
    if (!onBoard(move.fromX) || !onBoard(move.fromY) || !onBoard(move.toX) || !onBoard(move.toY)) {
        passNoticeShowing = 1;
        announceComputerPass(window);
        openDialog(window, IDD_COMPUTER_PASSES);
        passNoticeShowing = 0;
        game.repaintAll = 1;
        WinInvalidateRect(window, NULL, TRUE);
    } else {
        movePiece(window, move.fromX, move.fromY, move.toX, move.toY, SIDE_RED);
    }
    game.turn = SIDE_BLUE;
    game.selectionActive = 0;
    WinInvalidateRect(window, NULL, TRUE);
}

void afterPaint(HWND window) {
    bool boardFull = game.blueCount + game.redCount == BOARD_CELLS;
    if (game.blueCount != 0 && game.redCount != 0 && !boardFull) {
        if (game.playerCount == 1 && game.turn == SIDE_RED) WinPostMsg(window, WM_USER, 0, 0);
        return;
    }

    ULONG result;
    if (game.blueCount > game.redCount)
        result = IDD_BLUE_WINS;
    else if (game.blueCount == game.redCount)
        result = IDD_NOBODY_WINS;
    else
        result = IDD_RED_WINS;

    if (game.resultShowing != 0) return; // this paint runs while the result dialog is up
    game.resultShowing = 1;
    announceResult(window);
    openDialog(window, result);
    game.resultShowing = 0;
}
