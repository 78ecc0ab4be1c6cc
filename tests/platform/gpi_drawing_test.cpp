// Pixel checks of fills, regions, lines, bitmaps and the attribute stack.
#include "gpi_fixture.h"

#include "gpi/image.h"

using gpitest::Surface;

namespace {

constexpr uint32_t kBack = 0x123456;

// A 3 x 2 picture, top row red green blue, bottom row white black yellow.
pm::Image smallPicture() {
    pm::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00};
    return image;
}

TEST(GpiColours, NamedSystemAndDirectColours) {
    struct Case {
        LONG colour;
        uint32_t rgb;
    } cases[] = {
        {CLR_WHITE, 0xFFFFFF},
        {CLR_BLACK, 0x000000},
        {CLR_BLUE, 0x0000FF},
        {CLR_RED, 0xFF0000},
        {CLR_DARKGRAY, 0x808080},
        {CLR_PALEGRAY, 0xC0C0C0},
        {CLR_DARKBLUE, 0x000080},
        {SYSCLR_WINDOW, 0xFFFFFF},
        {SYSCLR_BUTTONDARK, 0x808080},
        {SYSCLR_MENUHILITEBGND, 0x000080},
        {RGB_COLOR(1, 50, 23), 0x013217},
    };
    for (const Case& c : cases) EXPECT_EQ(pm::colorToRgb(c.colour), c.rgb) << "colour " << c.colour;
}

TEST(GpiFill, FillRectIsHalfOpenAndClipped) {
    Surface s(20, 10, kBack, {RECTL{0, 0, 8, 10}});
    RECTL r{2, 3, 12, 5};
    ASSERT_TRUE(WinFillRect(s.hps(), &r, CLR_RED));
    EXPECT_EQ(s.at(2, 3), 0xFF0000u);
    EXPECT_EQ(s.at(7, 4), 0xFF0000u);
    EXPECT_EQ(s.at(8, 4), kBack) << "outside the clip rectangle";
    EXPECT_EQ(s.at(2, 5), kBack) << "yTop is exclusive";
    EXPECT_EQ(s.at(1, 3), kBack);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 20, 10}, kBack), 6 * 2);
}

TEST(GpiFill, OverlappingClipRectanglesPaintOnce) {
    // Blended text must not be applied twice where clip rectangles overlap: the union is what
    // counts, and a fill over it covers exactly the union.
    Surface s(10, 10, kBack, {RECTL{0, 0, 6, 6}, RECTL{3, 3, 9, 9}});
    RECTL all{0, 0, 10, 10};
    WinFillRect(s.hps(), &all, CLR_BLUE);
    EXPECT_EQ(s.countOther(all, kBack), 36 + 36 - 9);
}

TEST(GpiRegion, TwoRectanglesPaintedInCurrentColourEmptyOneAddsNothing) {
    Surface s(30, 20, kBack);
    const RECTL rects[3] = {{20, 0, 30, 20}, {0, 0, 30, 4}, {5, 10, 5, 15}};
    HRGN region = GpiCreateRegion(s.hps(), 3, rects);
    ASSERT_NE(region, NULLHANDLE);
    GpiSetColor(s.hps(), CLR_PALEGRAY);
    EXPECT_EQ(GpiPaintRegion(s.hps(), region), 1);
    EXPECT_EQ(s.countOther(RECTL{20, 0, 30, 20}, 0xC0C0C0), 0);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 30, 4}, 0xC0C0C0), 0);
    EXPECT_EQ(s.countOther(RECTL{0, 4, 20, 20}, kBack), 0) << "nothing else is painted";
    EXPECT_TRUE(GpiDestroyRegion(s.hps(), region));
    EXPECT_EQ(GpiPaintRegion(s.hps(), region), 0) << "a destroyed region cannot be painted";
}

TEST(GpiRegion, InvertedRectangleAddsNothing) {
    Surface s(10, 10, kBack);
    const RECTL rects[2] = {{0, 0, 10, -6},
                            {8, 2, 3, 9}}; // a client lower or narrower than the board
    HRGN region = GpiCreateRegion(s.hps(), 2, rects);
    GpiSetColor(s.hps(), CLR_RED);
    GpiPaintRegion(s.hps(), region);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 10, 10}, kBack), 0);
    GpiDestroyRegion(s.hps(), region);
}

TEST(GpiLines, DisjointSegmentsIncludeBothEndPoints) {
    Surface s(20, 20, kBack);
    GpiSetColor(s.hps(), CLR_WHITE);
    const POINTL pts[4] = {{15, 12}, {4, 12}, {4, 12}, {4, 2}};
    ASSERT_EQ(GpiPolyLineDisjoint(s.hps(), 4, pts), 1);
    EXPECT_EQ(s.countOther(RECTL{4, 12, 16, 13}, 0xFFFFFF), 0) << "top edge, both ends";
    EXPECT_EQ(s.countOther(RECTL{4, 2, 5, 13}, 0xFFFFFF), 0) << "left edge, both ends";
    EXPECT_EQ(s.at(16, 12), kBack);
    EXPECT_EQ(s.at(4, 1), kBack);
    EXPECT_EQ(s.at(3, 12), kBack);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 20, 20}, kBack), 12 + 11 - 1);
    // The segment from 1 to 2 is not drawn: only pairs.
    EXPECT_EQ(s.at(10, 7), kBack);
}

TEST(GpiLines, LineFromCurrentPositionDiagonal) {
    Surface s(10, 10, kBack);
    GpiSetColor(s.hps(), CLR_BLUE);
    POINTL from{1, 1}, to{6, 6}, next{6, 1};
    GpiMove(s.hps(), &from);
    GpiLine(s.hps(), &to);
    GpiLine(s.hps(), &next); // continues from the end of the first line
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.at(i, i), 0x0000FFu) << i;
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(s.at(6, y), 0x0000FFu) << y;
    EXPECT_EQ(s.countOther(RECTL{0, 0, 10, 10}, kBack), 6 + 6 - 1);
}

TEST(GpiLines, BevelFrameDarkLiesOnTopWhereItIsDrawnLast) {
    // A raised frame: white top/left, then dark right/bottom drawn afterwards.
    Surface s(40, 30, kBack);
    const LONG L = 5, T = 25, R = 30, B = 4;
    GpiSetAttrMode(s.hps(), AM_PRESERVE);
    GpiSetColor(s.hps(), CLR_WHITE);
    const POINTL white[4] = {{R, T}, {L, T}, {L, T}, {L, B}};
    GpiPolyLineDisjoint(s.hps(), 4, white);
    GpiPop(s.hps(), 1);
    GpiSetColor(s.hps(), CLR_DARKGRAY);
    const POINTL dark[4] = {{R, T}, {R, B}, {R, B}, {L, B}};
    GpiPolyLineDisjoint(s.hps(), 4, dark);
    GpiPop(s.hps(), 1);
    GpiSetAttrMode(s.hps(), AM_NOPRESERVE);
    EXPECT_EQ(s.at(R, T), 0x808080u) << "upper right corner";
    EXPECT_EQ(s.at(L, B), 0x808080u) << "lower left corner";
    EXPECT_EQ(s.at(L, T), 0xFFFFFFu) << "upper left corner";
    EXPECT_EQ(s.at(R, B), 0x808080u) << "lower right corner";
    EXPECT_EQ(s.at(L + 1, B + 1), kBack) << "nothing inside is filled";
    EXPECT_EQ(GpiQueryColor(s.hps()), CLR_BLACK) << "both pops restore the starting colour";
}

TEST(GpiAttributes, PreserveAndPopRestoreEachAttribute) {
    Surface s(4, 4, kBack);
    const HPS hps = s.hps();
    EXPECT_EQ(GpiQueryColor(hps), CLR_BLACK);
    EXPECT_EQ(GpiQueryBackColor(hps), SYSCLR_WINDOW);
    GpiSetColor(hps, CLR_RED);
    GpiSetAttrMode(hps, AM_PRESERVE);
    GpiSetColor(hps, CLR_BLUE);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_WHITE);
    EXPECT_TRUE(GpiPop(hps, 1));
    EXPECT_EQ(GpiQueryColor(hps), CLR_BLUE);
    EXPECT_TRUE(GpiPop(hps, 2));
    EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
    EXPECT_EQ(GpiQueryBackColor(hps), SYSCLR_WINDOW);
    EXPECT_FALSE(GpiPop(hps, 1)) << "nothing left to pop";
    GpiSetAttrMode(hps, AM_NOPRESERVE);
    GpiSetColor(hps, CLR_YELLOW);
    EXPECT_FALSE(GpiPop(hps, 1)) << "changes without AM_PRESERVE are not saved";
    EXPECT_EQ(GpiQueryColor(hps), CLR_YELLOW);
}

TEST(GpiAttributes, NewSpaceStartsFromDefaults) {
    auto first = std::make_unique<Surface>(4, 4, kBack);
    GpiSetColor(first->hps(), CLR_RED);
    GpiSetBackMix(first->hps(), BM_OVERPAINT);
    const HPS old = first->hps();
    first.reset();
    EXPECT_FALSE(GpiSetColor(old, CLR_RED)) << "a destroyed space is gone";
    Surface second(4, 4, kBack);
    EXPECT_EQ(GpiQueryColor(second.hps()), CLR_BLACK);
}

TEST(GpiBitmap, NormalDrawsUnscaledFromLowerLeftCorner) {
    Surface s(20, 10, kBack);
    HBITMAP bitmap = pm::createBitmap(smallPicture());
    LONG w = 0, h = 0;
    ASSERT_TRUE(GpiQueryBitmapSize(bitmap, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    RECTL dest{5, 4, 15, 9}; // larger than the bitmap: DBM_NORMAL does not scale
    ASSERT_TRUE(WinDrawBitmap(s.hps(), bitmap, nullptr, &dest, 0, 0, DBM_NORMAL));
    EXPECT_EQ(s.at(5, 5), 0xFF0000u);
    EXPECT_EQ(s.at(6, 5), 0x00FF00u);
    EXPECT_EQ(s.at(7, 5), 0x0000FFu);
    EXPECT_EQ(s.at(5, 4), 0xFFFFFFu);
    EXPECT_EQ(s.at(6, 4), 0x000000u);
    EXPECT_EQ(s.at(7, 4), 0xFFFF00u);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 20, 10}, kBack), 6);
    GpiDeleteBitmap(bitmap);
}

TEST(GpiBitmap, ClippedToTargetAndFramebuffer) {
    Surface s(10, 10, kBack, {RECTL{6, 0, 10, 10}});
    HBITMAP bitmap = pm::createBitmap(smallPicture());
    RECTL dest{5, 0, 8, 2};
    WinDrawBitmap(s.hps(), bitmap, nullptr, &dest, 0, 0, DBM_NORMAL);
    EXPECT_EQ(s.at(5, 1), kBack) << "left column clipped";
    EXPECT_EQ(s.at(6, 1), 0x00FF00u);
    EXPECT_EQ(s.at(7, 0), 0xFFFF00u);
    RECTL off{8, -1, 11, 1}; // runs past the right and bottom edges
    WinDrawBitmap(s.hps(), bitmap, nullptr, &off, 0, 0, DBM_NORMAL);
    EXPECT_EQ(s.at(8, 0), 0xFF0000u) << "top row of the bitmap lands on row 0";
    EXPECT_EQ(s.at(9, 0), 0x00FF00u);
    GpiDeleteBitmap(bitmap);
}

TEST(GpiBitmap, SourceRectangleAndStretch) {
    Surface s(12, 12, kBack);
    HBITMAP bitmap = pm::createBitmap(smallPicture());
    RECTL source{1, 0, 3, 1}; // bottom row, columns 1 and 2: black, yellow
    RECTL dest{0, 0, 5, 5};
    WinDrawBitmap(s.hps(), bitmap, &source, &dest, 0, 0, DBM_NORMAL);
    EXPECT_EQ(s.at(0, 0), 0x000000u);
    EXPECT_EQ(s.at(1, 0), 0xFFFF00u);
    EXPECT_EQ(s.countOther(RECTL{0, 0, 12, 12}, kBack), 2);

    RECTL big{6, 6, 12, 10}; // 3 x 2 to 6 x 4: each pixel a 2 x 2 block
    WinDrawBitmap(s.hps(), bitmap, nullptr, &big, 0, 0, DBM_STRETCH);
    EXPECT_EQ(s.countOther(RECTL{6, 8, 8, 10}, 0xFF0000), 0);
    EXPECT_EQ(s.countOther(RECTL{10, 6, 12, 8}, 0xFFFF00), 0);
    EXPECT_EQ(s.countOther(RECTL{8, 6, 10, 8}, 0x000000), 0);
    GpiDeleteBitmap(bitmap);
    EXPECT_FALSE(WinDrawBitmap(s.hps(), bitmap, nullptr, &dest, 0, 0, DBM_NORMAL));
}

TEST(GpiBitmap, MissingResourceLoadsNoBitmap) {
    Surface s(4, 4, kBack);
    EXPECT_EQ(GpiLoadBitmap(s.hps(), NULLHANDLE, 64999, 0, 0), NULLHANDLE);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 64999), NULLHANDLE);
}

} // namespace
