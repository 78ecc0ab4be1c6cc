// The custom library's shaded group frame: an etched groove (class style bit 0x8000) or a
// recessed edge, titled with its text drawn over the top edge. Its class clips siblings, so
// filling its face never paints over the controls it surrounds (which lie above it).
#include "ctl/ctl_button.h"
#include "ctl/ctl_draw.h"
#include "gpi/text.h"
#include "win/accessible.h"

#include <cstring>

namespace pm::ctl {

namespace {

constexpr ULONG kEtched = 0x8000u;

void paintShade(HWND hwnd) {
    RECTL update{0, 0, 0, 0};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    const RECTL rect = windowRect(hwnd);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const WindowText text = windowText(hwnd);
    const bool titled = text.text[0] != '\0';

    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    const LONG lineHeight = metrics.lMaxBaselineExt > 0 ? metrics.lMaxBaselineExt : 16;
    // With a title, the top edge runs through the middle of the title's line.
    fill(hps, rect, kDialogFace);
    RECTL edge = rect;
    if (titled) edge.yTop = rect.yTop - lineHeight / 2;

    if (style & kEtched) {
        const RECTL dark{edge.xLeft, edge.yBottom + 1, edge.xRight - 1, edge.yTop};
        const RECTL light{edge.xLeft + 1, edge.yBottom, edge.xRight, edge.yTop - 1};
        outline(hps, light, kLight);
        outline(hps, dark, kShadow);
    } else {
        bevel(hps, edge, 1, kShadow, kLight);
        bevel(hps, inset(edge, 1), 1, kText, kFace);
    }

    if (titled) {
        const LONG width =
            GpiQueryTextWidth(hps, static_cast<LONG>(std::strlen(text.text)), text.text);
        const LONG left = rect.xLeft + 8;
        RECTL titleRect{left, rect.yTop - lineHeight, left + width + 6, rect.yTop};
        if (titleRect.xRight > rect.xRight - 2) titleRect.xRight = rect.xRight - 2;
        fill(hps, titleRect, kDialogFace);
        const RECTL textRect{left + 3, titleRect.yBottom, titleRect.xRight, titleRect.yTop};
        label(hps, text.text, textRect, DT_LEFT | DT_VCENTER | DT_MNEMONIC,
              WinIsWindowEnabled(hwnd) != FALSE, kText, kDialogFace);
    }
    WinEndPaint(hps);
}

} // namespace

MRESULT borShadeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paintShade(hwnd);
        return 0;
    case WM_QUERYACCESSFACTS: {
        auto* facts = reinterpret_cast<AccessFacts*>(mp1);
        if (!facts) return FALSE;
        facts->role = AccessRole::Group;
        facts->name = parseMnemonic(windowText(hwnd).text).shown;
        return TRUE;
    }
    default:
        return passiveControlProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::ctl
