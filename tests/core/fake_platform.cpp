// The recording front end: the platform calls the core makes, the dialog procedure it
// names, and a queue that delivers posted messages before paints.
#include "fake_platform.h"

#include "ai/search.h"
#include "core/turn.h"
#include "dialogs/dialogs.h"
#include "resources/ids.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

MRESULT MessageDlgProc(HWND, ULONG, MPARAM, MPARAM) { return 0; }

namespace fake {

std::vector<Call> calls;
std::vector<std::string> announced;
DialogScript dialogScript;
std::function<void()> afterEachStep;
bool quitRequested = false;

namespace {

struct Posted {
    HWND window;
    ULONG message;
    MPARAM mp1;
};

std::deque<Posted> queue;
bool invalid = false;
int openDialogs = 0;
bool dirtySeen[49];

void record(Kind kind, HWND window, ULONG value, BOOL children = 0, bool wellFormed = true,
            std::vector<int> newlyDirty = {}) {
    Call call;
    call.kind = kind;
    call.window = window;
    call.value = value;
    call.children = children;
    call.wellFormed = wellFormed;
    call.depth = openDialogs;
    call.newlyDirty = std::move(newlyDirty);
    calls.push_back(std::move(call));
}

std::vector<int> takeNewlyDirty() {
    std::vector<int> cells;
    for (int x = 0; x < 7; x++)
        for (int y = 0; y < 7; y++) {
            bool dirty = board[x][y].dirty == 1;
            if (dirty && !dirtySeen[x * 7 + y]) cells.push_back(x * 7 + y);
            dirtySeen[x * 7 + y] = dirty;
        }
    return cells;
}

void paint() {
    invalid = false;
    ULONG dirtyCells = 0;
    for (auto& column : board)
        for (Cell& cell : column) {
            if (cell.dirty == 1) dirtyCells++;
            cell.dirty = 0;
        }
    BOOL wholeWindow = game.repaintAll != 0;
    game.repaintAll = 0;
    takeNewlyDirty();
    record(Kind::Paint, kClient, dirtyCells, wholeWindow);
    afterPaint(kClient);
}

void dispatch(const Posted& posted) {
    record(Kind::Dispatch, posted.window, posted.message);
    if (posted.message == WM_USER) {
        playComputerTurn(posted.window);
    } else if (posted.message == WM_COMMAND) {
        switch (static_cast<USHORT>(posted.mp1)) {
        case IDM_NEWGAME:
            startNewGame(posted.window);
            break;
        case IDM_PASS:
            passTurn(posted.window);
            break;
        case IDM_QUIT:
            quitRequested = true;
            break;
        }
    }
}

} // namespace

void reset() {
    calls.clear();
    announced.clear();
    dialogScript = DialogScript{};
    afterEachStep = nullptr;
    quitRequested = false;
    queue.clear();
    invalid = false;
    openDialogs = 0;
    std::memset(dirtySeen, 0, sizeof dirtySeen);
    resetGameState();
}

bool step() {
    if (!queue.empty()) {
        Posted posted = queue.front();
        queue.pop_front();
        dispatch(posted);
    } else if (invalid) {
        paint();
    } else {
        return false;
    }
    if (afterEachStep) afterEachStep();
    return true;
}

bool runUntilIdle(int budget) {
    while (budget-- > 0)
        if (!step()) return true;
    return false;
}

bool paintDue() { return invalid; }

size_t postedPending() { return queue.size(); }

int count(Kind kind, ULONG value) {
    int n = 0;
    for (const Call& call : calls)
        if (call.kind == kind && call.value == value) n++;
    return n;
}

int count(Kind kind) {
    int n = 0;
    for (const Call& call : calls)
        if (call.kind == kind) n++;
    return n;
}

std::vector<ULONG> dialogsOpened() {
    std::vector<ULONG> ids;
    for (const Call& call : calls)
        if (call.kind == Kind::DialogOpened) ids.push_back(call.value);
    return ids;
}

int maxDialogDepth() {
    int deepest = 0;
    for (const Call& call : calls)
        if (call.kind == Kind::DialogOpened && call.depth + 1 > deepest) deepest = call.depth + 1;
    return deepest;
}

void setPosition(const std::vector<std::string>& rows) {
    game.blueCount = 0;
    game.redCount = 0;
    for (int16_t y = 0; y < 7; y++)
        for (int16_t x = 0; x < 7; x++) {
            char c = rows.at(y).at(x);
            Cell& cell = board[x][y];
            cell.dirty = 0;
            cell.owner = c == 'B' ? SIDE_BLUE : c == 'R' ? SIDE_RED : SIDE_NONE;
            if (c == 'B') game.blueCount++;
            if (c == 'R') game.redCount++;
        }
}

void createGame(int16_t playerCount, int16_t level, int16_t redMovesFirst) {
    game.resultShowing = 0;
    resetBoard();
    game.selectionActive = 0;
    game.selectionShown = 0;
    game.playerCount = playerCount;
    game.level = level;
    game.redMovesFirst = redMovesFirst;
    game.turn = redMovesFirst != 0 ? SIDE_RED : SIDE_BLUE;
    game.repaintAll = 1;
    invalid = true; // the first paint comes when the window is shown
}

int cellsOf(Side side) {
    int n = 0;
    for (auto& column : board)
        for (Cell& cell : column)
            if (cell.owner == side) n++;
    return n;
}

std::vector<Candidate> legalMoves(Side side) {
    std::vector<Candidate> moves;
    for (int16_t fx = 0; fx < 7; fx++)
        for (int16_t fy = 0; fy < 7; fy++)
            if (board[fx][fy].owner == side)
                for (int16_t tx = 0; tx < 7; tx++)
                    for (int16_t ty = 0; ty < 7; ty++)
                        if (board[tx][ty].owner == SIDE_NONE && std::abs(tx - fx) <= 2 &&
                            std::abs(ty - fy) <= 2)
                            moves.push_back({fx, fy, tx, ty});
    return moves;
}

} // namespace fake

using fake::Call;
using fake::Kind;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) {
    fake::record(Kind::Invalidate, hwnd, 0, includeChildren, rect == nullptr,
                 fake::takeNewlyDirty());
    if (hwnd == fake::kClient || hwnd == NULLHANDLE) fake::invalid = true;
    return TRUE;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    fake::record(Kind::Post, hwnd, msg, 0, mp1 == 0 && mp2 == 0);
    fake::queue.push_back({hwnd, msg, mp1});
    return TRUE;
}

BOOL WinAnnounce(HWND, PCSZ text, ULONG kind) {
    fake::announced.push_back((kind == AN_STATUS ? "status: " : "") + std::string(text));
    return TRUE;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE resources, ULONG id, PVOID params) {
    using namespace fake;
    bool wellFormed = parent == HWND_DESKTOP && owner == kClient && proc == MessageDlgProc &&
                      resources == NULLHANDLE && params == nullptr;
    record(Kind::DialogOpened, owner, id, 0, wellFormed);
    openDialogs++;
    DialogScript script = dialogScript; // a nested dialog may not change this one's script
    if (script.repaintOwnerOnOpen) invalid = true;
    for (int turn = 0; turn < script.turns; turn++) {
        if (script.movedEveryTurn) {
            game.repaintAll = 1;
            invalid = true;
        }
        if (!step()) break;
    }
    if (script.action) script.action(id);
    openDialogs--;
    record(Kind::DialogClosed, owner, id);
    return DID_OK;
}
