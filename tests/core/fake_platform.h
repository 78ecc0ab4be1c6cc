// A small front end for the game core without the window system: repaint requests, paints that
// end in afterPaint, a modal dialog call that keeps the queue running, and posted requests, all
// recorded so that tests can assert on the sequence of calls.
#pragma once

#include "core/board.h"

#include <functional>
#include <string>
#include <vector>

namespace fake {

// The client window the tests hand to the core.
constexpr HWND kClient = 0x2A;

enum class Kind {
    Invalidate,   // WinInvalidateRect(window, NULL, children)
    Post,         // WinPostMsg(window, message, 0, 0)
    Paint,        // a paint of the client window (before its afterPaint)
    DialogOpened, // WinDlgBox entered (value: template id)
    DialogClosed, // WinDlgBox about to return (value: template id)
    Dispatch,     // a posted message handed to the client (value: message)
};

struct Call {
    Kind kind;
    HWND window = 0;
    ULONG value = 0;   // template id, message, or the number of dirty cells at a paint
    BOOL children = 0; // Invalidate: child windows included; Paint: repaintAll was set
    bool wellFormed =
        true;      // DialogOpened: desktop parent, MessageDlgProc, own resources, no params
    int depth = 0; // number of dialogs open when the call was made
    // Invalidate: the cells (x * 7 + y) that turned dirty since the previous request or paint.
    std::vector<int> newlyDirty;
};

// What a dialog does while it is open. The queue keeps running for `turns` steps (a posted
// message or a paint each); a window layer that repaints its owner on opening, or a user
// dragging the dialog about, is modelled by the two repaint switches.
struct DialogScript {
    int turns = 3;
    bool repaintOwnerOnOpen = false;
    bool movedEveryTurn = false; // sets repaintAll and invalidates, as a dialog's WM_MOVE does
    // Runs once while the dialog is up, after its turns; may post commands (New Game, Quit).
    std::function<void(ULONG dialog)> action;
};

extern std::vector<Call> calls;
// The texts handed to WinAnnounce, in order; a status (AN_STATUS) starts with "status: ".
extern std::vector<std::string> announced;
extern DialogScript dialogScript;
// Called after every paint's afterPaint and after every dispatched request.
extern std::function<void()> afterEachStep;
extern bool quitRequested;

// Clears the record, the queue and the script, and puts the game core back at program start.
void reset();
// Handles one queued item: the oldest posted message, else a due paint. False when idle.
bool step();
// Runs the queue until idle; false when the step budget ran out (a request loop).
bool runUntilIdle(int budget = 10000);
bool paintDue();
size_t postedPending();

// Queries on the record.
int count(Kind kind, ULONG value);
int count(Kind kind);
std::vector<ULONG> dialogsOpened();
int maxDialogDepth();

// Sets a position from seven rows, top row first, each seven of 'B', 'R' or '.'; the counts
// follow the board, and every cell is clean.
void setPosition(const std::vector<std::string>& rows);
// The window creation steps of the game: start position, settings, first mover, repaintAll,
// and the first paint due once the window is shown.
void createGame(int16_t playerCount, int16_t level, int16_t redMovesFirst);
// Blue and Red pieces counted on the board.
int cellsOf(Side side);

struct Candidate {
    int16_t fromX, fromY, toX, toY;
};
// Every move the rules allow the side: own piece to an empty cell within two columns and rows.
std::vector<Candidate> legalMoves(Side side);

} // namespace fake
