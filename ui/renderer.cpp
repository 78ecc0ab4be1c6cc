// The board and status panel: the five board bitmaps, the incremental paint of the client
// window and the bevelled boxes of the panel.
#include "core/turn.h"
#include "pmgpi.h"
#include "resources/ids.h"
#include "ui/mainwnd.h"

static HBITMAP bluePieceBitmap;
static HBITMAP squareBitmap;
static HBITMAP redPieceBitmap;
static HBITMAP blueSelectedBitmap;
static HBITMAP redSelectedBitmap;

// Label, two digit positions and the terminating zero; the digits are rewritten at every paint.
static char blueScoreText[] = "Blue's Score 00";
static char redScoreText[] = "Red's Score 00";
#define BLUE_DIGITS 13
#define RED_DIGITS 12

void resetRendererState() {
    bluePieceBitmap = squareBitmap = redPieceBitmap = NULLHANDLE;
    blueSelectedBitmap = redSelectedBitmap = NULLHANDLE;
    blueScoreText[BLUE_DIGITS] = blueScoreText[BLUE_DIGITS + 1] = '0';
    redScoreText[RED_DIGITS] = redScoreText[RED_DIGITS + 1] = '0';
}

void loadBoardBitmaps(HWND client) {
    HPS ps = WinGetPS(client);
    bluePieceBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_BLUE_PIECE, 0, 0);
    squareBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_SQUARE, 0, 0);
    redPieceBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_RED_PIECE, 0, 0);
    blueSelectedBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_BLUE_SELECTED, 0, 0);
    redSelectedBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_RED_SELECTED, 0, 0);
    WinReleasePS(ps);
}

void deleteBoardBitmaps() {
    GpiDeleteBitmap(bluePieceBitmap);
    GpiDeleteBitmap(squareBitmap);
    GpiDeleteBitmap(redPieceBitmap);
    GpiDeleteBitmap(blueSelectedBitmap);
    GpiDeleteBitmap(redSelectedBitmap);
    // A paint that still comes before the loop ends must not draw with released handles.
    bluePieceBitmap = squareBitmap = redPieceBitmap = NULLHANDLE;
    blueSelectedBitmap = redSelectedBitmap = NULLHANDLE;
}

// Draws a bitmap of the given size unscaled with its lower-left corner at (left, bottom).
static void drawBoardBitmap(HPS ps, HBITMAP bitmap, LONG left, LONG bottom, LONG size) {
    RECTL destination = {left, bottom, left + size, bottom + size};
    WinDrawBitmap(ps, bitmap, NULL, &destination, 0, 0, DBM_NORMAL);
}

// The panel and the strip below the board: everything that is not board.
static void paintPanelBackground(HPS ps, LONG width, LONG height) {
    RECTL rects[2] = {
        {BOARD_EXTENT, 0, width, height},
        {0, 0, width, height - BOARD_EXTENT},
    };
    HRGN region = GpiCreateRegion(ps, 2, rects);
    GpiSetBackColor(ps, CLR_PALEGRAY);
    GpiSetColor(ps, CLR_PALEGRAY);
    GpiPaintRegion(ps, region);
    GpiDestroyRegion(ps, region);
}

// The lower-left corner of cell (x, y) in window coordinates, for a client `height` pixels high.
static LONG cellLeft(int x) { return CELL_SIZE * x; }
static LONG cellBottom(LONG height, int y) { return height - CELL_SIZE * y - CELL_SIZE; }

// A piece picture on cell (x, y), inside the tile's border.
static void drawPiece(HPS ps, HBITMAP bitmap, LONG height, int x, int y) {
    drawBoardBitmap(ps, bitmap, cellLeft(x) + PIECE_INSET, cellBottom(height, y) + PIECE_INSET,
                    PIECE_SIZE);
}

static void paintBoard(HPS ps, LONG height) {
    for (int x = 0; x < BOARD_SIZE; x++) {
        for (int y = 0; y < BOARD_SIZE; y++) {
            Cell& cell = board[x][y];
            if (cell.dirty != 1 && game.repaintAll != 1) continue;
            cell.dirty = 0;
            drawBoardBitmap(ps, squareBitmap, cellLeft(x), cellBottom(height, y), CELL_SIZE);
            if (cell.owner == SIDE_BLUE)
                drawPiece(ps, bluePieceBitmap, height, x, y);
            else if (cell.owner == SIDE_RED)
                drawPiece(ps, redPieceBitmap, height, x, y);
        }
    }
}

static void paintSelectionMark(HPS ps, LONG height) {
    if (game.selectionShown != 1) return;
    HBITMAP mark;
    if (game.turn == SIDE_BLUE)
        mark = blueSelectedBitmap;
    else if (game.turn == SIDE_RED)
        mark = redSelectedBitmap;
    else
        return;
    drawPiece(ps, mark, height, game.selX, game.selY);
}

// The keyboard's cursor: a yellow ring two pixels wide over the outer edge of its cell's tile,
// which is the same bevel on every kind of cell, with the tile's dark inner line beside it.
static void paintBoardCursor(HPS ps, LONG height) {
    if (boardCursor.shown != 1) return;
    const LONG ring = 2;
    LONG left = cellLeft(boardCursor.x);
    LONG bottom = cellBottom(height, boardCursor.y);
    LONG right = left + CELL_SIZE;
    LONG top = bottom + CELL_SIZE;
    RECTL sides[4] = {
        {left, top - ring, right, top},       // top
        {left, bottom, right, bottom + ring}, // bottom
        {left, bottom, left + ring, top},     // left
        {right - ring, bottom, right, top},   // right
    };
    for (int i = 0; i < 4; i++) WinFillRect(ps, &sides[i], CLR_YELLOW);
}

// The four boxes of the panel, stacked from the top of the client to the bottom of the board.
// The arithmetic is 16-bit, as the coordinates are.
static void paintPanelBoxes(HPS ps, int16_t h, int16_t m) {
    int16_t half = (int16_t)(m / 2);
    const int16_t left = PANEL_BOX_LEFT;
    const int16_t right = PANEL_BOX_RIGHT;
    drawBevelFrame(ps, left, (int16_t)(h - 1), right, (int16_t)(h - 2 * m - half));
    drawBevelFrame(ps, left, (int16_t)(h - 2 * m - half - 1), right, (int16_t)(h - 4 * m - half));
    drawBevelFrame(ps, left, (int16_t)(h - 4 * m - half - 1), right, (int16_t)(h - 6 * m - half));
    drawBevelFrame(ps, left, (int16_t)(h - 6 * m - half - 1), right, (int16_t)(h - BOARD_EXTENT));
}

// A text baseline: a factor of the line height below the top of the client, truncated.
static LONG textRow(int16_t h, LONG m, double factor) {
    return (LONG)((double)h - factor * (double)m);
}

static void paintPanelTexts(HPS ps, int16_t h, LONG m) {
    POINTL position;
    position.x = PANEL_TEXT_LEFT;

    position.y = textRow(h, m, 1.5);
    if (game.turn == SIDE_BLUE) {
        GpiSetColor(ps, CLR_BLUE);
        GpiCharStringAt(ps, &position, 11, "Blue's Turn");
    } else if (game.turn == SIDE_RED) {
        GpiSetColor(ps, CLR_RED);
        GpiCharStringAt(ps, &position, 11, "Red's Turn ");
    }

    blueScoreText[BLUE_DIGITS] = (char)('0' + game.blueCount / 10);
    blueScoreText[BLUE_DIGITS + 1] = (char)('0' + game.blueCount % 10);
    blueScoreText[BLUE_DIGITS + 2] = 0;
    redScoreText[RED_DIGITS] = (char)('0' + game.redCount / 10);
    redScoreText[RED_DIGITS + 1] = (char)('0' + game.redCount % 10);
    redScoreText[RED_DIGITS + 2] = 0;

    GpiSetColor(ps, CLR_BLUE);
    position.y = textRow(h, m, 3.75);
    GpiCharStringAt(ps, &position, 15, blueScoreText);

    GpiSetColor(ps, CLR_RED);
    position.y = textRow(h, m, 5.75);
    GpiCharStringAt(ps, &position, 14, redScoreText);
}

void paintMainWindow(HWND client) {
    RECTL update;
    FONTMETRICS metrics;
    int16_t h = game.clientHeight;
    int16_t w = game.clientWidth;

    // The update rectangle is not needed: the dirty flags and repaintAll say what to draw.
    HPS ps = WinBeginPaint(client, NULLHANDLE, &update);
    if (game.repaintAll == 1) paintPanelBackground(ps, w, h);
    // Texts go on an opaque box of the background colour, covering the old text in place.
    GpiSetBackMix(ps, BM_OVERPAINT);

    paintBoard(ps, h);
    game.repaintAll = 0;
    paintSelectionMark(ps, h);
    paintBoardCursor(ps, h);

    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    LONG m = metrics.lMaxBaselineExt;
    GpiSetBackColor(ps, CLR_PALEGRAY);
    paintPanelBoxes(ps, h, (int16_t)m);
    paintPanelTexts(ps, h, m);

    WinEndPaint(ps);
    afterPaint(client);
}

void drawBevelFrame(HPS ps, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // Outer edges lit from the upper left, inner edges from the lower right: a raised ledge
    // around a recessed field. The dark segments go last and lie on top where the two meet.
    POINTL outerLit[4] = {{right, top}, {left, top}, {left, top}, {left, bottom}};
    POINTL innerLit[4] = {{right - 3, top - 3},
                          {right - 3, bottom + 3},
                          {right - 3, bottom + 3},
                          {left + 3, bottom + 3}};
    POINTL outerDark[4] = {{right, top}, {right, bottom}, {right, bottom}, {left, bottom}};
    POINTL innerDark[4] = {
        {right - 3, top - 3}, {left + 3, top - 3}, {left + 3, top - 3}, {left + 3, bottom + 3}};

    GpiSetAttrMode(ps, AM_PRESERVE);
    GpiSetColor(ps, CLR_WHITE);
    GpiPolyLineDisjoint(ps, 4, outerLit);
    GpiPolyLineDisjoint(ps, 4, innerLit);
    GpiPop(ps, 1);
    GpiSetColor(ps, CLR_DARKGRAY);
    GpiPolyLineDisjoint(ps, 4, outerDark);
    GpiPolyLineDisjoint(ps, 4, innerDark);
    GpiPop(ps, 1);
    GpiSetAttrMode(ps, AM_NOPRESERVE);
}
