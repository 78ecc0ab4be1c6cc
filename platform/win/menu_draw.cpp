// Drawing the menu bar and a pull-down into a presentation space.
#include "win/menu_draw.h"

#include "gpi/graphics.h"
#include "gpi/text.h"

namespace pm {
namespace {

// Baseline that centres one line of text in a row from bottom to bottom + height.
LONG centredBaseline(LONG bottom, LONG height) {
    return bottom + (height - fontLineHeight()) / 2 + fontDescender();
}

void hline(Canvas& canvas, LONG x0, LONG x1, LONG y, LONG colour) {
    canvas.fill(RECTL{x0, y, x1, y + 1}, colorToRgb(colour));
}

void vline(Canvas& canvas, LONG x, LONG y0, LONG y1, LONG colour) {
    canvas.fill(RECTL{x, y0, x + 1, y1}, colorToRgb(colour));
}

} // namespace

void drawMenuBar(HPS hps, const RECTL& rect, const MenuState& state) {
    PresentationSpace* ps = findSpace(hps);
    if (!ps) return;
    Canvas& canvas = ps->canvas;
    canvas.fill(rect, colorToRgb(SYSCLR_MENU));
    // A dark line along the bottom sets the bar off from the client below it.
    hline(canvas, rect.xLeft, rect.xRight, rect.yBottom, SYSCLR_BUTTONDARK);
    const auto edges = MenuLayout::barItems(state.bar());
    for (size_t i = 0; i < edges.size(); ++i) {
        const MenuItem& item = state.bar()[i];
        const bool lit = state.mode() != MenuState::Mode::Idle && state.barIndex() == int(i);
        LONG colour = item.enabled() ? SYSCLR_MENUTEXT : SYSCLR_DISABLEDTEXT;
        if (lit) {
            canvas.fill(RECTL{edges[i].first, rect.yBottom + 2, edges[i].second, rect.yTop - 1},
                        colorToRgb(SYSCLR_MENUHILITEBGND));
            colour = SYSCLR_MENUHILITE;
        }
        drawTextLine(canvas, edges[i].first + MenuLayout::barPadding,
                     centredBaseline(rect.yBottom + 1, rect.yTop - rect.yBottom - 1), item.label(),
                     colorToRgb(colour), true);
    }
}

void drawPullDown(HPS hps, LONG width, LONG height, const MenuItem& menu, int highlighted) {
    PresentationSpace* ps = findSpace(hps);
    if (!ps) return;
    Canvas& canvas = ps->canvas;
    canvas.fill(RECTL{0, 0, width, height}, colorToRgb(SYSCLR_MENU));
    // Raised edge: light outside and white inside at the top and left, dark grey inside and
    // black outside at the bottom and right.
    hline(canvas, 0, width, height - 1, SYSCLR_MENU);
    vline(canvas, 0, 0, height, SYSCLR_MENU);
    hline(canvas, 1, width - 1, height - 2, SYSCLR_BUTTONLIGHT);
    vline(canvas, 1, 1, height - 1, SYSCLR_BUTTONLIGHT);
    hline(canvas, 1, width - 1, 1, SYSCLR_BUTTONDARK);
    vline(canvas, width - 2, 1, height - 1, SYSCLR_BUTTONDARK);
    hline(canvas, 0, width, 0, CLR_BLACK);
    vline(canvas, width - 1, 0, height, CLR_BLACK);

    const auto rows = MenuLayout::rows(menu);
    const LONG inner0 = MenuLayout::border, inner1 = width - MenuLayout::border;
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const LONG top = height - rows[i].first, bottom = top - rows[i].second;
        if (item.separator()) {
            const LONG mid = bottom + rows[i].second / 2;
            hline(canvas, inner0 + 2, inner1 - 2, mid, SYSCLR_BUTTONDARK);
            hline(canvas, inner0 + 2, inner1 - 2, mid - 1, SYSCLR_BUTTONLIGHT);
            continue;
        }
        LONG colour = item.enabled() ? SYSCLR_MENUTEXT : SYSCLR_DISABLEDTEXT;
        if (int(i) == highlighted) {
            canvas.fill(RECTL{inner0, bottom, inner1, top}, colorToRgb(SYSCLR_MENUHILITEBGND));
            if (item.enabled()) colour = SYSCLR_MENUHILITE;
        }
        const uint32_t rgb = colorToRgb(colour);
        const LONG baseline = centredBaseline(bottom, rows[i].second);
        if (item.attribute & MIA_CHECKED) {
            // A small tick left of the label.
            const LONG x = inner0 + 4, y = baseline + 3;
            for (LONG k = 0; k < 3; ++k)
                canvas.fill(RECTL{x + k, y - k, x + k + 1, y - k + 2}, rgb);
            for (LONG k = 0; k < 5; ++k)
                canvas.fill(RECTL{x + 3 + k, y - 2 + k, x + 4 + k, y + k}, rgb);
        }
        drawTextLine(canvas, inner0 + MenuLayout::labelIndent, baseline, item.label(), rgb, true);
        const std::string accelerator = item.accelerator();
        if (!accelerator.empty())
            drawTextLine(canvas, inner1 - MenuLayout::rightPadding - textWidth(accelerator),
                         baseline, accelerator, rgb);
    }
}

} // namespace pm
