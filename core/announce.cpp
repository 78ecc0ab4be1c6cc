// The game's announcements: sentences in the game's own terms, handed to WinAnnounce, which
// speaks them where a screen reader listens and does nothing elsewhere.
#include "core/announce.h"

#include <cstdio>

static const char* sideName(Side side) {
    return side == SIDE_BLUE ? "Blue" : side == SIDE_RED ? "Red" : "Nobody";
}

// "A1" for the top-left cell; the buffer holds three bytes.
static void cellName(char* name, int16_t x, int16_t y) {
    name[0] = (char)('A' + x);
    name[1] = (char)('1' + y);
    name[2] = 0;
}

static bool gameOver() {
    return game.blueCount == 0 || game.redCount == 0 ||
           game.blueCount + game.redCount == BOARD_CELLS;
}

// The scores, and whose turn it is while the game goes on.
static void appendScores(char* text, size_t size) {
    size_t used = 0;
    while (used < size && text[used] != 0) used++;
    if (gameOver())
        snprintf(text + used, size - used, " Blue %d, Red %d.", game.blueCount, game.redCount);
    else
        snprintf(text + used, size - used, " Blue %d, Red %d. %s's turn.", game.blueCount,
                 game.redCount, sideName(game.turn));
}

void announceMove(HWND window, Side mover, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY,
                  int16_t converted) {
    char from[3], to[3], text[160];
    cellName(from, fromX, fromY);
    cellName(to, toX, toY);
    bool clone = toX - fromX <= 1 && fromX - toX <= 1 && toY - fromY <= 1 && fromY - toY <= 1;
    if (converted == 0)
        snprintf(text, sizeof text, "%s %s from %s to %s.", sideName(mover),
                 clone ? "clones" : "jumps", from, to);
    else
        snprintf(text, sizeof text, "%s %s from %s to %s, converting %d %s.", sideName(mover),
                 clone ? "clones" : "jumps", from, to, converted,
                 converted == 1 ? "piece" : "pieces");
    appendScores(text, sizeof text);
    WinAnnounce(window, text, AN_EVENT);
}

void announcePass(HWND window, Side side) {
    char text[80];
    snprintf(text, sizeof text, "%s passes. %s's turn.", sideName(side), sideName(game.turn));
    WinAnnounce(window, text, AN_EVENT);
}

void announceComputerPass(HWND window) {
    WinAnnounce(window, "No More Moves: Red passes. Blue's turn.", AN_EVENT);
}

void announceNewGame(HWND window) {
    char text[80];
    snprintf(text, sizeof text, "New game. Blue %d, Red %d. %s's turn.", game.blueCount,
             game.redCount, sideName(game.turn));
    WinAnnounce(window, text, AN_EVENT);
}

void announceResult(HWND window) {
    char text[80];
    if (game.blueCount == game.redCount)
        snprintf(text, sizeof text, "Nobody wins, %d to %d.", game.blueCount, game.redCount);
    else if (game.blueCount > game.redCount)
        snprintf(text, sizeof text, "Blue wins, %d to %d.", game.blueCount, game.redCount);
    else
        snprintf(text, sizeof text, "Red wins, %d to %d.", game.redCount, game.blueCount);
    WinAnnounce(window, text, AN_EVENT);
}

void announceCell(HWND window, int16_t x, int16_t y) {
    char name[3], text[40];
    cellName(name, x, y);
    const Cell& cell = board[x][y];
    bool selected = game.selectionActive == 1 && game.selX == x && game.selY == y;
    snprintf(text, sizeof text, "%s: %s%s", name,
             cell.owner == SIDE_BLUE  ? "Blue"
             : cell.owner == SIDE_RED ? "Red"
                                      : "empty",
             selected ? ", selected" : "");
    WinAnnounce(window, text, AN_STATUS);
}
