// The standard static (WC_STATIC): text with DT_* alignment, word wrap and mnemonics, top
// aligned by default; a picture (SS_BITMAP) or icon (SS_ICON) named "#<id>" by its text.
#include "ctl/ctl_button.h"
#include "ctl/ctl_draw.h"
#include "gpi/text.h"
#include "res/resources.h"
#include "win/accessible.h"

#include <cstring>
#include <string_view>

namespace pm::ctl {

namespace {

constexpr LONG kBitmapWord = 0;
constexpr LONG kIconWord = 4;
constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_MNEMONIC | DT_WORDBREAK | DT_HALFTONE;
constexpr ULONG kNoColor = 0xFFFFFFFFu;

LONG presColor(HWND hwnd, ULONG id, LONG fallback) {
    const ULONG value = WinQueryPresParam(hwnd, id, kNoColor);
    if (value == kNoColor) return fallback;
    return RGB_COLOR((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void paintBitmap(HWND hwnd, HPS hps, const RECTL& rect) {
    auto bitmap = static_cast<HBITMAP>(WinQueryWindowULong(hwnd, kBitmapWord));
    if (!bitmap) {
        if (auto id = resourceIdFromText(windowText(hwnd).text)) {
            bitmap = GpiLoadBitmap(hps, NULLHANDLE, *id, 0, 0);
            WinSetWindowULong(hwnd, kBitmapWord, bitmap);
        }
    }
    LONG width = 0, height = 0;
    if (!bitmap || !GpiQueryBitmapSize(bitmap, &width, &height)) return;
    // The picture keeps its own size and sits in the middle of the control.
    const LONG x = rect.xLeft + ((rect.xRight - rect.xLeft) - width) / 2;
    const LONG y = rect.yBottom + ((rect.yTop - rect.yBottom) - height) / 2;
    const RECTL destination{x, y, x + width, y + height};
    WinDrawBitmap(hps, bitmap, nullptr, &destination, 0, 0, DBM_NORMAL);
}

void paintIcon(HWND hwnd, HPS hps, const RECTL& rect) {
    auto icon = static_cast<HPOINTER>(WinQueryWindowULong(hwnd, kIconWord));
    if (!icon) {
        if (auto id = resourceIdFromText(windowText(hwnd).text)) {
            icon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, *id);
            WinSetWindowULong(hwnd, kIconWord, icon);
        }
    }
    // Icons are 32 pixels square: the icon stands at the top left of the control.
    if (icon) WinDrawPointer(hps, rect.xLeft, rect.yTop - 32, icon, 0);
}

// Where a text goes. A one-line text in a box lower than a line is placed by its ink, centred
// in the box, so that it shows whole: its line's empty room above the letters and below the
// descenders is what gets cut instead. Every other text keeps its box and alignment.
RECTL lineBox(HPS hps, const char* text, const RECTL& rect, ULONG& flags) {
    const LONG lineHeight = fontLineHeight();
    const LONG boxHeight = rect.yTop - rect.yBottom;
    if (boxHeight >= lineHeight || !*text) return rect;
    if (flags & DT_WORDBREAK) {
        RECTL extent = rect;
        WinDrawText(hps, -1, text, &extent, 0, 0, flags | DT_QUERYEXTENT);
        if (extent.yTop - extent.yBottom > lineHeight) return rect;
    }
    const std::string_view line(text, std::strcspn(text, "\n"));
    const TextInk ink = textInk(line, (flags & DT_MNEMONIC) != 0);
    const LONG baseline = rect.yBottom + (boxHeight - (ink.above + ink.below)) / 2 + ink.below;
    flags &= ~ULONG(DT_VCENTER | DT_BOTTOM);
    const LONG top = baseline + fontAscender();
    return RECTL{rect.xLeft, top - lineHeight, rect.xRight, top};
}

void paintStatic(HWND hwnd) {
    RECTL update{0, 0, 0, 0};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    const RECTL rect = windowRect(hwnd);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const LONG background = presColor(hwnd, PP_BACKGROUNDCOLOR, kDialogFace);
    fill(hps, rect, background);
    switch (style & 0xFFu) {
    case SS_BITMAP:
        paintBitmap(hwnd, hps, rect);
        break;
    case SS_ICON:
        paintIcon(hwnd, hps, rect);
        break;
    default: {
        const WindowText text = windowText(hwnd);
        ULONG flags = style & kTextFlags;
        label(hps, text.text, lineBox(hps, text.text, rect, flags), flags,
              WinIsWindowEnabled(hwnd) != FALSE, presColor(hwnd, PP_FOREGROUNDCOLOR, kText),
              background);
        break;
    }
    }
    WinEndPaint(hps);
}

} // namespace

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        WinSetWindowULong(hwnd, kBitmapWord, 0);
        WinSetWindowULong(hwnd, kIconWord, 0);
        return 0;
    case WM_PAINT:
        paintStatic(hwnd);
        return 0;
    case WM_QUERYACCESSFACTS: {
        auto* facts = reinterpret_cast<AccessFacts*>(mp1);
        if (!facts) return FALSE;
        const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        const ULONG kind = style & 0xFFu;
        if (kind == SS_BITMAP || kind == SS_ICON) {
            facts->role = AccessRole::Image; // the picture's name is its resource number
            return TRUE;
        }
        const WindowText text = windowText(hwnd);
        facts->role = AccessRole::Text;
        facts->name = (style & DT_MNEMONIC) ? parseMnemonic(text.text).shown : text.text;
        return TRUE;
    }
    case WM_DESTROY:
        if (auto bitmap = static_cast<HBITMAP>(WinQueryWindowULong(hwnd, kBitmapWord)))
            GpiDeleteBitmap(bitmap);
        if (auto icon = static_cast<HPOINTER>(WinQueryWindowULong(hwnd, kIconWord)))
            WinDestroyPointer(icon);
        return 0;
    default:
        return passiveControlProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::ctl
