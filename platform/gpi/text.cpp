// Text output: the font metrics query, strings at a baseline, text in rectangles.
#include "text.h"

#include "font.h"
#include "graphics.h"
#include "pmwin.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pm {

bool initText(std::string& error) { return Graphics::instance().loadFont(error); }

MnemonicText parseMnemonic(std::string_view text) {
    MnemonicText out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~') {
            out.shown.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '~') {
            out.shown.push_back('~');
            ++i;
        } else if (i + 1 < text.size() && out.underlined < 0) {
            out.underlined = int(out.shown.size());
        }
    }
    return out;
}

char mnemonicLetter(std::string_view text) {
    const MnemonicText parsed = parseMnemonic(text);
    if (parsed.underlined < 0) return 0;
    const char c = parsed.shown[size_t(parsed.underlined)];
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

int textWidth(std::string_view text, bool mnemonic) {
    Font* font = Graphics::instance().font();
    if (!font) return 0;
    return mnemonic ? font->width(parseMnemonic(text).shown) : font->width(text);
}

TextInk textInk(std::string_view text, bool mnemonic) {
    TextInk ink;
    Font* font = Graphics::instance().font();
    if (!font) return ink;
    MnemonicText parsed;
    if (mnemonic)
        parsed = parseMnemonic(text);
    else
        parsed.shown.assign(text);
    for (unsigned char c : parsed.shown) {
        const Font::Glyph& g = font->glyph(c);
        if (g.rows == 0 || g.width == 0) continue;
        ink.above = std::max(ink.above, g.top);
        ink.below = std::max(ink.below, g.rows - g.top);
    }
    if (parsed.underlined >= 0) ink.below = std::max(ink.below, 2); // drawn two rows down
    return ink;
}

int fontAscender() {
    Font* font = Graphics::instance().font();
    return font ? font->ascender() : defaultLineHeight * 3 / 4;
}

int fontDescender() {
    Font* font = Graphics::instance().font();
    return font ? font->descender() : defaultLineHeight / 4;
}

int fontLineHeight() { return fontAscender() + fontDescender(); }

int drawTextLine(Canvas& canvas, LONG x, LONG y, std::string_view text, uint32_t rgb,
                 bool mnemonic) {
    Font* font = Graphics::instance().font();
    if (!font) return 0;
    MnemonicText parsed;
    if (mnemonic)
        parsed = parseMnemonic(text);
    else
        parsed.shown.assign(text);
    LONG pen = x;
    for (size_t i = 0; i < parsed.shown.size(); ++i) {
        const Font::Glyph& g = font->glyph(static_cast<unsigned char>(parsed.shown[i]));
        for (int row = 0; row < g.rows; ++row) {
            const LONG wy = y + g.top - 1 - row;
            const uint8_t* cover = g.coverage.data() + size_t(row) * g.width;
            for (int col = 0; col < g.width; ++col)
                if (cover[col]) canvas.blend(pen + g.left + col, wy, rgb, cover[col]);
        }
        if (int(i) == parsed.underlined) {
            // Under the letter's ink, one blank row below the baseline.
            const LONG from = g.width > 0 ? pen + g.left : pen;
            const LONG to = g.width > 0 ? pen + g.left + g.width : pen + g.advance;
            canvas.fill(RECTL{from, y - 2, to, y - 1}, rgb);
        }
        pen += g.advance;
    }
    return int(pen - x);
}

} // namespace pm

namespace {

std::string_view counted(LONG count, PCSZ text) {
    if (!text) return {};
    const size_t length = std::strlen(text);
    return std::string_view(text, count < 0 ? length : std::min(length, size_t(count)));
}

// One line of a text in a rectangle: where it starts in the text and how many bytes it shows.
struct Line {
    size_t start;
    size_t length;
};

// Splits at blanks so that each line fits the width; a word wider than the width gets a line
// of its own. A newline always ends a line. Answers the bytes consumed.
size_t wrapLines(std::string_view text, int width, bool mnemonic, std::vector<Line>& lines) {
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        size_t end = pos, fit = pos;
        while (end < text.size() && text[end] != '\n') {
            size_t wordEnd = end;
            while (wordEnd < text.size() && text[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\n')
                ++wordEnd;
            if (fit > pos && pm::textWidth(text.substr(pos, wordEnd - pos), mnemonic) > width)
                break;
            fit = end = wordEnd;
        }
        lines.push_back({pos, fit - pos});
        pos = fit;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return pos;
}

} // namespace

BOOL GpiQueryFontMetrics(HPS hps, LONG length, PFONTMETRICS metrics) {
    pm::Font* font = pm::Graphics::instance().font();
    if (!pm::findSpace(hps) || !metrics || length <= 0 || !font) return FALSE;
    FONTMETRICS full;
    font->metrics(full);
    std::memcpy(metrics, &full, std::min(size_t(length), sizeof full));
    return TRUE;
}

LONG GpiQueryTextWidth(HPS hps, LONG count, PCSZ text) {
    if (!pm::findSpace(hps)) return 0;
    return pm::textWidth(counted(count, text));
}

LONG GpiCharStringAt(HPS hps, const POINTL* baseline, LONG count, PCSZ text) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || !baseline) return 0;
    const std::string_view shown = counted(count, text);
    const int width = pm::textWidth(shown);
    if (ps->backMix == BM_OVERPAINT)
        ps->canvas.fill(RECTL{baseline->x, baseline->y - pm::fontDescender(), baseline->x + width,
                              baseline->y + pm::fontAscender()},
                        pm::colorToRgb(ps->backColor));
    pm::drawTextLine(ps->canvas, baseline->x, baseline->y, shown, pm::colorToRgb(ps->color));
    ps->position = POINTL{baseline->x + width, baseline->y};
    return 1;
}

namespace {

LONG drawText(HPS hps, LONG count, PCSZ text, const RECTL* rect, LONG foreground, LONG background,
              ULONG flags, RECTL* extent) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || !rect) return 0;
    std::string_view all = counted(count, text);
    const bool mnemonic = flags & DT_MNEMONIC;
    const int boxWidth = rect->xRight - rect->xLeft;

    // Every line of a wrapped text is drawn by this one call, which answers the characters of
    // all of them; a caller that loops until everything is drawn stops after one round.
    std::vector<Line> lines;
    size_t consumed = 0;
    if (flags & DT_WORDBREAK) {
        consumed = wrapLines(all, boxWidth, mnemonic, lines);
    } else {
        const size_t end = std::min(all.find('\n'), all.size());
        lines.push_back({0, end});
        consumed = end;
    }

    const LONG lineHeight = pm::fontLineHeight();
    const LONG blockHeight = lineHeight * LONG(lines.size());
    LONG top = rect->yTop;
    if (flags & DT_BOTTOM)
        top = rect->yBottom + blockHeight;
    else if (flags & DT_VCENTER)
        top = rect->yBottom + (rect->yTop - rect->yBottom + blockHeight) / 2;

    struct Placed {
        LONG x, width;
    };
    std::vector<Placed> placed;
    for (const Line& line : lines) {
        const LONG width = pm::textWidth(all.substr(line.start, line.length), mnemonic);
        LONG x = rect->xLeft;
        if (flags & DT_RIGHT)
            x = rect->xRight - width;
        else if (flags & DT_CENTER)
            x = rect->xLeft + (boxWidth - width) / 2;
        placed.push_back({x, width});
    }

    if (flags & DT_QUERYEXTENT) {
        if (!extent) return LONG(consumed);
        if (placed.empty()) {
            *extent = RECTL{rect->xLeft, top, rect->xLeft, top};
            return LONG(consumed);
        }
        LONG left = placed[0].x, right = placed[0].x + placed[0].width;
        for (const Placed& p : placed) {
            left = std::min(left, p.x);
            right = std::max(right, p.x + p.width);
        }
        *extent = RECTL{left, top - blockHeight, right, top};
        return LONG(consumed);
    }

    const uint32_t back = pm::colorToRgb(background == CLR_DEFAULT ? ps->backColor : background);
    uint32_t fore = pm::colorToRgb(foreground == CLR_DEFAULT ? ps->color : foreground);
    if (flags & DT_HALFTONE) fore = pm::colorToRgb(SYSCLR_DISABLEDTEXT);

    pm::Canvas canvas = ps->canvas.clippedTo(*rect);
    if (flags & DT_ERASERECT) canvas.fill(*rect, back);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LONG baseline = top - LONG(i) * lineHeight - pm::fontAscender();
        if (ps->backMix == BM_OVERPAINT)
            canvas.fill(RECTL{placed[i].x, baseline - pm::fontDescender(),
                              placed[i].x + placed[i].width, baseline + pm::fontAscender()},
                        back);
        pm::drawTextLine(canvas, placed[i].x, baseline, all.substr(lines[i].start, lines[i].length),
                         fore, mnemonic);
    }
    return LONG(consumed);
}

} // namespace

LONG WinDrawText(HPS hps, LONG count, PCSZ text, const RECTL* rect, LONG foreground,
                 LONG background, ULONG flags) {
    return drawText(hps, count, text, rect, foreground, background, flags, nullptr);
}

LONG WinDrawText(HPS hps, LONG count, PCSZ text, RECTL* rect, LONG foreground, LONG background,
                 ULONG flags) {
    return drawText(hps, count, text, rect, foreground, background, flags, rect);
}
