// The custom library's push button: a chunky bevelled face with a glyph; its face reads "OK"
// for DID_OK and "Cancel" for DID_CANCEL, whatever text its template gave it.
#include "ctl/ctl_button.h"
#include "ctl/ctl_draw.h"
#include "gpi/text.h"
#include "win/accessible.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pm::ctl {

namespace {

constexpr int kGlyph = 11;

// A line two pixels thick from (x0, y0) to (x1, y1).
void thickLine(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    const LONG dx = x1 - x0, dy = y1 - y0;
    const LONG steps = std::max(std::abs(dx), std::abs(dy));
    for (LONG i = 0; i <= steps; ++i) {
        const LONG x = x0 + (steps ? dx * i / steps : 0);
        const LONG y = y0 + (steps ? dy * i / steps : 0);
        fill(hps, x, y, x + 2, y + 2, color);
    }
}

void glyph(HPS hps, USHORT id, LONG x, LONG y, bool enabled) {
    if (id == DID_OK) {
        const LONG ink = enabled ? CLR_DARKGREEN : kShadow;
        thickLine(hps, x, y + 5, x + 3, y + 1, ink);
        thickLine(hps, x + 3, y + 1, x + kGlyph - 2, y + kGlyph - 2, ink);
    } else if (id == DID_CANCEL) {
        const LONG ink = enabled ? CLR_RED : kShadow;
        thickLine(hps, x + 1, y + 1, x + kGlyph - 3, y + kGlyph - 3, ink);
        thickLine(hps, x + 1, y + kGlyph - 3, x + kGlyph - 3, y + 1, ink);
    }
}

// What the face reads: OK and Cancel whatever the template says, else the window's text.
WindowText faceText(HWND hwnd) {
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WindowText text = windowText(hwnd);
    if (id == DID_OK) std::strcpy(text.text, "OK");
    if (id == DID_CANCEL) std::strcpy(text.text, "Cancel");
    return text;
}

void paintBorBtn(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look) {
    fill(hps, rect, kFace);
    bevel(hps, rect, 1, kText, kText);
    const RECTL inner = inset(rect, 1);
    if (look.pressed)
        bevel(hps, inner, 2, kShadow, kLight);
    else
        bevel(hps, inner, 2, kLight, kShadow);

    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const WindowText text = faceText(hwnd);

    const int shift = look.pressed ? 1 : 0;
    const bool hasGlyph = id == DID_OK || id == DID_CANCEL;
    const LONG textWidth =
        GpiQueryTextWidth(hps, static_cast<LONG>(std::strlen(text.text)), text.text);
    const LONG total = textWidth + (hasGlyph ? kGlyph + 5 : 0);
    const LONG left = rect.xLeft + ((rect.xRight - rect.xLeft) - total) / 2 + shift;
    const LONG middle = rect.yBottom + (rect.yTop - rect.yBottom) / 2 - shift;
    if (hasGlyph) glyph(hps, id, left, middle - kGlyph / 2, look.enabled);
    const LONG textLeft = left + (hasGlyph ? kGlyph + 5 : 0);
    const RECTL textRect{textLeft, inner.yBottom - shift, inner.xRight, inner.yTop - shift};
    label(hps, text.text, textRect, DT_LEFT | DT_VCENTER | DT_MNEMONIC, look.enabled);
    if (look.focused) focusMark(hps, inset(inner, 4));
}

} // namespace

MRESULT borBtnProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Push, false, paintBorBtn);
    if (msg == WM_QUERYACCESSFACTS && result)
        reinterpret_cast<AccessFacts*>(mp1)->name = parseMnemonic(faceText(hwnd).text).shown;
    return result;
}

} // namespace pm::ctl
