// Text: font metrics, strings at a baseline with and without an opaque box, text in rectangles.
#include "gpi_fixture.h"

#include "gpi/text.h"

#include <cstring>
#include <string>

using gpitest::Surface;

namespace {

constexpr uint32_t kBack = 0xFFFFFF;

class GpiText : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(pm::initText(error)) << error;
    }
    // Lowest and highest window rows with any pixel other than the background in a column span.
    static std::pair<int, int> inkRows(const Surface& s, int x0, int x1) {
        int low = -1, high = -1;
        for (int y = 0; y < s.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (s.at(x, y) != kBack) {
                    if (low < 0) low = y;
                    high = y;
                }
        return {low, high};
    }
};

TEST_F(GpiText, LineHeightIsSixteenPixels) {
    Surface s(4, 4, kBack);
    FONTMETRICS m{};
    ASSERT_TRUE(GpiQueryFontMetrics(s.hps(), sizeof m, &m));
    EXPECT_EQ(m.lMaxBaselineExt, 16);
    EXPECT_EQ(m.lMaxAscender + m.lMaxDescender, 16);
    EXPECT_GT(m.lMaxDescender, 0);
    EXPECT_GT(m.lAveCharWidth, 3);
    EXPECT_LT(m.lAveCharWidth, 12);
    EXPECT_NE(std::string(m.szFamilyname), "");
}

TEST_F(GpiText, ShortMetricsBufferIsFilledOnlyAsFarAsAsked) {
    Surface s(4, 4, kBack);
    FONTMETRICS m;
    std::memset(&m, 0x5A, sizeof m);
    ASSERT_TRUE(GpiQueryFontMetrics(s.hps(), 32, &m));
    EXPECT_EQ(m.szFacename[0], 0x5A) << "bytes past the length are not written";
}

TEST_F(GpiText, GlyphsSitOnTheBaseline) {
    Surface s(60, 40, kBack);
    const POINTL at{10, 20};
    GpiCharStringAt(s.hps(), &at, 3, "HHH");
    const auto [low, high] = inkRows(s, 0, 60);
    EXPECT_EQ(low, 20) << "the bottom of 'H' is the baseline row";
    EXPECT_GT(high, 20 + 6);
    EXPECT_LT(high, 20 + 16);
    const int width = GpiQueryTextWidth(s.hps(), 3, "HHH");
    EXPECT_GT(width, 12);
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(s.at(9, y), kBack) << "nothing left of the start, row " << y;
        EXPECT_EQ(s.at(10 + width + 1, y), kBack) << "nothing right of the advance, row " << y;
    }
}

TEST_F(GpiText, LeaveAloneDrawsOnlyGlyphs) {
    Surface s(60, 40, 0x00FF00);
    GpiSetBackColor(s.hps(), CLR_PALEGRAY);
    const POINTL at{10, 20};
    GpiCharStringAt(s.hps(), &at, 2, "ii");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_NE(s.at(x, y), 0xC0C0C0u) << x << "," << y;
}

TEST_F(GpiText, OverpaintBoxCoversOldTextAcrossTheFullLineHeight) {
    Surface s(120, 40, kBack);
    const HPS hps = s.hps();
    const POINTL at{10, 20};
    GpiCharStringAt(hps, &at, 5, "88888"); // black, no box
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_BLUE);
    GpiCharStringAt(hps, &at, 5, "11111");
    FONTMETRICS m{};
    GpiQueryFontMetrics(hps, sizeof m, &m);
    const int width = GpiQueryTextWidth(hps, 5, "11111");
    ASSERT_EQ(width, GpiQueryTextWidth(hps, 5, "88888")) << "digits share one advance";
    // Every pixel of the box is pale grey, blue, or a blend of the two: no black is left.
    for (int y = 20 - m.lMaxDescender; y < 20 + m.lMaxAscender; ++y)
        for (int x = 10; x < 10 + width; ++x) {
            const uint32_t p = s.at(x, y);
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            EXPECT_TRUE(r == g && b >= 0xC0 && r <= 0xC0)
                << std::hex << p << " at " << std::dec << x << "," << y;
        }
    EXPECT_EQ(s.at(10, 20 - m.lMaxDescender), 0xC0C0C0u) << "lower-left corner of the box";
    EXPECT_EQ(s.at(9 + width, 19 + m.lMaxAscender), 0xC0C0C0u) << "upper-right corner";
    EXPECT_EQ(s.at(10, 20 + m.lMaxAscender), kBack) << "just above the box";
    EXPECT_EQ(s.at(10, 19 - m.lMaxDescender), kBack) << "just below the box";
}

TEST_F(GpiText, MnemonicTildeIsHiddenAndUnderlinesTheNextLetter) {
    Surface marked(80, 30, kBack), plain(80, 30, kBack);
    RECTL box{0, 0, 80, 30};
    WinDrawText(marked.hps(), -1, "~File", &box, CLR_BLACK, CLR_WHITE, DT_MNEMONIC | DT_BOTTOM);
    WinDrawText(plain.hps(), -1, "File", &box, CLR_BLACK, CLR_WHITE, DT_BOTTOM);
    EXPECT_EQ(pm::textWidth("~File", true), pm::textWidth("File"));
    const int baseline = pm::fontDescender();
    const int fWidth = pm::textWidth("F");
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (marked.at(x, y) != plain.at(x, y)) {
                ++differing;
                EXPECT_EQ(y, baseline - 2) << "only the underline row differs";
                EXPECT_LT(x, fWidth) << "the underline lies under the F";
                EXPECT_EQ(marked.at(x, y), 0x000000u);
            }
    EXPECT_GE(differing, 3);
    EXPECT_EQ(pm::mnemonicLetter("Player ~Options...\tAlt+O"), 'o');
    EXPECT_EQ(pm::mnemonicLetter("Instructions..."), 0);
    EXPECT_EQ(pm::parseMnemonic("a~~b").shown, "a~b");
}

TEST_F(GpiText, WordBreakDrawsEveryLineInOneCall) {
    Surface s(100, 80, kBack);
    const char* text = "one two three four five six";
    RECTL box{0, 0, 60, 80};
    RECTL extent = box;
    const LONG measured = WinDrawText(s.hps(), -1, text, &extent, CLR_BLACK, CLR_WHITE,
                                      DT_WORDBREAK | DT_QUERYEXTENT);
    EXPECT_EQ(measured, LONG(std::strlen(text)));
    EXPECT_EQ(s.countOther(RECTL{0, 0, 100, 80}, kBack), 0) << "measuring draws nothing";
    EXPECT_EQ(extent.yTop, 80);
    const LONG lines = (extent.yTop - extent.yBottom) / 16;
    EXPECT_EQ((extent.yTop - extent.yBottom) % 16, 0);
    EXPECT_GE(lines, 3);
    EXPECT_LE(extent.xRight, 60) << "every line fits the width";

    const RECTL& fixed = box;
    EXPECT_EQ(WinDrawText(s.hps(), -1, text, &fixed, CLR_BLACK, CLR_WHITE, DT_WORDBREAK),
              LONG(std::strlen(text)));
    // Ink appears in each line band and nowhere below the last one or right of the box.
    for (LONG i = 0; i < lines; ++i)
        EXPECT_GT(s.countOther(RECTL{0, 80 - 16 * (i + 1), 60, 80 - 16 * i}, kBack), 0) << i;
    EXPECT_EQ(s.countOther(RECTL{0, 0, 100, 80 - 16 * lines}, kBack), 0);
    EXPECT_EQ(s.countOther(RECTL{60, 0, 100, 80}, kBack), 0);
}

TEST_F(GpiText, AlignmentInTheRectangle) {
    Surface s(10, 10, kBack);
    const int w = pm::textWidth("Pass");
    struct Case {
        ULONG flags;
        LONG left, bottom;
    } cases[] = {
        {DT_LEFT | DT_TOP, 20, 100 - 16},
        {DT_RIGHT | DT_BOTTOM, 220 - w, 40},
        {DT_CENTER | DT_VCENTER, 20 + (200 - w) / 2, 40 + (60 - 16) / 2},
    };
    for (const Case& c : cases) {
        RECTL r{20, 40, 220, 100};
        WinDrawText(s.hps(), 4, "Pass", &r, CLR_BLACK, CLR_WHITE, c.flags | DT_QUERYEXTENT);
        EXPECT_EQ(r.xLeft, c.left) << std::hex << c.flags;
        EXPECT_EQ(r.yBottom, c.bottom) << std::hex << c.flags;
        EXPECT_EQ(r.xRight - r.xLeft, w);
        EXPECT_EQ(r.yTop - r.yBottom, 16);
    }
}

TEST_F(GpiText, EraseRectHalftoneAndClipToTheRectangle) {
    Surface s(80, 40, kBack);
    RECTL r{10, 10, 30, 30};
    WinDrawText(s.hps(), -1, "Wide text that overflows", &r, CLR_BLACK, CLR_PALEGRAY,
                DT_ERASERECT | DT_HALFTONE | DT_VCENTER);
    EXPECT_EQ(s.at(10, 10), 0xC0C0C0u);
    EXPECT_EQ(s.at(29, 29), 0xC0C0C0u);
    EXPECT_EQ(s.countOther(RECTL{30, 0, 80, 40}, kBack), 0) << "text stays inside its rectangle";
    bool grey = false;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) {
            EXPECT_NE(s.at(x, y), 0x000000u) << "greyed text is never black";
            grey = grey || s.at(x, y) == 0x808080u;
        }
    EXPECT_TRUE(grey);
}

} // namespace
