// Drawing of check boxes and radio buttons: a sunken white square with a tick, or a sunken
// white circle with a dot; greyed when disabled.
#include "ctl/ctl_marks.h"

#include "ctl/ctl_draw.h"

namespace pm::ctl {

namespace {

void checkSquare(HPS hps, LONG x, LONG y, const ButtonLook& look) {
    const RECTL box{x, y, x + kMarkSize, y + kMarkSize};
    fill(hps, box, look.enabled && !look.pressed ? kLight : kFace);
    bevel(hps, box, 1, kShadow, kLight);
    bevel(hps, inset(box, 1), 1, kText, kFace);
    if (!look.checked) return;
    // A tick three pixels thick: down from the left to the low point, then up to the right.
    const LONG ink = look.enabled ? kText : kShadow;
    for (int i = 0; i < 7; ++i) {
        const LONG px = x + 3 + i;
        const LONG low = i < 3 ? y + 6 - i : y + 4 + (i - 2);
        fill(hps, px, low - 1, px + 1, low + 2, ink);
    }
}

void radioCircle(HPS hps, LONG x, LONG y, const ButtonLook& look) {
    const double c = (kMarkSize - 1) / 2.0;
    const double outer = kMarkSize / 2.0, ring = outer - 1.6, dot = 2.6;
    const LONG ink = look.enabled ? kText : kShadow;
    const LONG inside = look.enabled && !look.pressed ? kLight : kFace;
    for (int py = 0; py < kMarkSize; ++py) {
        for (int px = 0; px < kMarkSize; ++px) {
            const double dx = px - c, dy = py - c;
            const double d2 = dx * dx + dy * dy;
            if (d2 > outer * outer) continue;
            LONG color = inside;
            if (d2 > ring * ring)
                color = (dx - dy) < 0 ? kShadow : kLight; // upper left dark, lower right light
            else if (look.checked && d2 <= dot * dot)
                color = ink;
            fill(hps, x + px, y + py, x + px + 1, y + py + 1, color);
        }
    }
}

void paintCheckOrRadio(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look, bool radio) {
    fill(hps, rect, kDialogFace);
    const LONG height = rect.yTop - rect.yBottom;
    const LONG markY = rect.yBottom + (height - kMarkSize) / 2;
    if (radio)
        radioCircle(hps, rect.xLeft + 1, markY, look);
    else
        checkSquare(hps, rect.xLeft + 1, markY, look);

    const WindowText text = windowText(hwnd);
    const RECTL textRect{rect.xLeft + kMarkSize + 6, rect.yBottom, rect.xRight, rect.yTop};
    const ULONG flags = DT_LEFT | DT_VCENTER | DT_MNEMONIC;
    label(hps, text.text, textRect, flags, look.enabled, kText, kDialogFace);
    if (look.focused && text.text[0]) {
        RECTL extent = textRect;
        WinDrawText(hps, -1, text.text, &extent, kText, kDialogFace, flags | DT_QUERYEXTENT);
        RECTL mark{extent.xLeft - 2, extent.yBottom - 1, extent.xRight + 2, extent.yTop + 1};
        if (mark.xRight > rect.xRight) mark.xRight = rect.xRight;
        if (mark.yBottom < rect.yBottom) mark.yBottom = rect.yBottom;
        if (mark.yTop > rect.yTop) mark.yTop = rect.yTop;
        focusMark(hps, mark);
    }
}

} // namespace

void paintCheckBox(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look) {
    paintCheckOrRadio(hwnd, hps, rect, look, false);
}

void paintRadioButton(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look) {
    paintCheckOrRadio(hwnd, hps, rect, look, true);
}

} // namespace pm::ctl
