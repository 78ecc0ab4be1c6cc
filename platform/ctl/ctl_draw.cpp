// Drawing helpers shared by the controls, built on the public graphics calls.
#include "ctl/ctl_draw.h"

namespace pm::ctl {

void fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    if (x0 >= x1 || y0 >= y1) return;
    const RECTL rect{x0, y0, x1, y1};
    WinFillRect(hps, &rect, color);
}

void fill(HPS hps, const RECTL& rect, LONG color) {
    fill(hps, rect.xLeft, rect.yBottom, rect.xRight, rect.yTop, color);
}

void outline(HPS hps, const RECTL& r, LONG color) { bevel(hps, r, 1, color, color); }

void bevel(HPS hps, const RECTL& r, int width, LONG topLeft, LONG bottomRight) {
    for (int i = 0; i < width; ++i) {
        const LONG l = r.xLeft + i, b = r.yBottom + i, rt = r.xRight - i, t = r.yTop - i;
        if (l >= rt || b >= t) break;
        // Top row and left column in the light colour, the other two in the dark one; the
        // dark edges start one pixel in, which mitres the top-right and bottom-left corners.
        fill(hps, l, t - 1, rt, t, topLeft);
        fill(hps, l, b, l + 1, t, topLeft);
        fill(hps, l + 1, b, rt, b + 1, bottomRight);
        fill(hps, rt - 1, b, rt, t - 1, bottomRight);
    }
}

void focusMark(HPS hps, const RECTL& r) {
    if (r.xLeft >= r.xRight || r.yBottom >= r.yTop) return;
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        fill(hps, x, r.yTop - 1, x + 1, r.yTop, kText);
        fill(hps, x, r.yBottom, x + 1, r.yBottom + 1, kText);
    }
    for (LONG y = r.yBottom; y < r.yTop; y += 2) {
        fill(hps, r.xLeft, y, r.xLeft + 1, y + 1, kText);
        fill(hps, r.xRight - 1, y, r.xRight, y + 1, kText);
    }
}

RECTL inset(const RECTL& r, int d) {
    return RECTL{r.xLeft + d, r.yBottom + d, r.xRight - d, r.yTop - d};
}

void label(HPS hps, const char* text, const RECTL& rect, ULONG flags, bool enabled, LONG color,
           LONG background) {
    if (!text || !*text) return;
    if (!enabled) flags |= DT_HALFTONE;
    WinDrawText(hps, -1, text, &rect, color, background, flags);
}

WindowText windowText(HWND hwnd) {
    WindowText result;
    WinQueryWindowText(hwnd, sizeof result.text, result.text);
    return result;
}

RECTL windowRect(HWND hwnd) {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    return rect;
}

} // namespace pm::ctl
