// The browser's screen: surfaces composed in stacking order on the desktop, cut at the screen's
// edges, and enlarged by whole pixels for high-density displays.
#include "backend/web/compositor.h"

#include <gtest/gtest.h>

namespace {

using pm::Framebuffer;
using pm::web::Compositor;
using pm::web::kDesktopColour;
using pm::web::PlacedPicture;

uint32_t rgbAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    EXPECT_EQ(rgba[i + 3], 0xFF) << "pixel " << x << "," << y << " is not opaque";
    return uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
}

TEST(WebCompositor, LaterSurfacesCoverEarlierOnesOnTheDesktop) {
    Compositor c;
    c.setScreen(20, 10, 1);
    Framebuffer below(8, 6, 0x112233), above(4, 4, 0xAABBCC);
    const auto& rgba = c.compose({PlacedPicture{2, 1, &below}, PlacedPicture{6, 3, &above}});
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    for (Probe p : {Probe{0, 0, kDesktopColour}, Probe{2, 1, 0x112233}, Probe{5, 6, 0x112233},
                    Probe{10, 1, kDesktopColour}, Probe{6, 3, 0xAABBCC}, Probe{9, 6, 0xAABBCC},
                    Probe{9, 7, kDesktopColour}, Probe{10, 5, kDesktopColour}})
        EXPECT_EQ(rgbAt(rgba, 20, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(WebCompositor, SurfacesPartlyOffTheScreenAreCut) {
    Compositor c;
    c.setScreen(10, 10, 1);
    Framebuffer picture(6, 6, 0x00FF00);
    // Off every edge at once, and one wholly outside: nothing is written outside the screen.
    const auto& rgba = c.compose({PlacedPicture{-3, -3, &picture}, PlacedPicture{7, 7, &picture},
                                  PlacedPicture{40, -40, &picture}});
    EXPECT_EQ(rgbAt(rgba, 10, 0, 0), 0x00FF00u);
    EXPECT_EQ(rgbAt(rgba, 10, 2, 2), 0x00FF00u);
    EXPECT_EQ(rgbAt(rgba, 10, 3, 3), kDesktopColour);
    EXPECT_EQ(rgbAt(rgba, 10, 9, 9), 0x00FF00u);
    EXPECT_EQ(rgbAt(rgba, 10, 6, 6), kDesktopColour);
    EXPECT_EQ(rgba.size(), 10u * 10u * 4u);
}

TEST(WebCompositor, EachPixelBecomesAWholeBlockAtTwoAndThreeTimes) {
    for (int scale : {2, 3}) {
        Compositor c;
        c.setScreen(4, 3, scale);
        ASSERT_EQ(c.pixelWidth(), 4 * scale);
        ASSERT_EQ(c.pixelHeight(), 3 * scale);
        Framebuffer picture(2, 1, 0);
        picture.set(0, 0, 0xFF0000);
        picture.set(1, 0, 0x0000FF);
        const auto& rgba = c.compose({PlacedPicture{1, 1, &picture}});
        for (int y = 0; y < 3 * scale; ++y)
            for (int x = 0; x < 4 * scale; ++x) {
                const int lx = x / scale, ly = y / scale;
                const uint32_t expected = ly != 1 || lx == 0 || lx == 3 ? kDesktopColour
                                          : lx == 1                     ? 0xFF0000u
                                                                        : 0x0000FFu;
                ASSERT_EQ(rgbAt(rgba, 4 * scale, x, y), expected)
                    << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST(WebCompositor, ASecondPictureStartsFromTheBareDesktop) {
    Compositor c;
    c.setScreen(6, 6, 1);
    Framebuffer picture(3, 3, 0xFFFFFF);
    c.compose({PlacedPicture{0, 0, &picture}});
    const auto& rgba = c.compose({PlacedPicture{3, 3, &picture}}); // the window moved
    EXPECT_EQ(rgbAt(rgba, 6, 1, 1), kDesktopColour);
    EXPECT_EQ(rgbAt(rgba, 6, 4, 4), 0xFFFFFFu);
}

} // namespace
