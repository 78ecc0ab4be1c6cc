// The SDL back end's choice of the high-DPI factor and its unit conversions.
#include "backend/sdl/scale_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::sdl::DisplayFacts;

struct ScaleCase {
    const char* what;
    DisplayFacts facts;
    int expected;
};

class ChooseScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ChooseScale, FollowsTheFirstThingTheDesktopSays) {
    EXPECT_EQ(pm::sdl::chooseScale(GetParam().facts), GetParam().expected) << GetParam().what;
}

// Fields: override, drawable ratio, desktop dpi, physical dpi, screen width, screen height.
INSTANTIATE_TEST_SUITE_P(
    Display, ChooseScale,
    testing::Values(
        ScaleCase{"nothing known at all", {0, 1, 0, 0, 0, 0}, 1},
        ScaleCase{"a plain full-HD screen", {0, 1, 0, 96, 1920, 1080}, 1},
        ScaleCase{"the user's override beats a 4K screen", {1, 1, 0, 0, 3840, 2160}, 1},
        ScaleCase{"the user's override beats a 96 dpi desktop", {2, 1, 96, 96, 1920, 1080}, 2},
        ScaleCase{"an out-of-range override is limited", {40, 1, 0, 0, 1920, 1080}, 8},
        ScaleCase{"a high-DPI desktop's drawable ratio", {0, 2, 96, 96, 1920, 1080}, 2},
        ScaleCase{"the desktop's configured 192 dpi", {0, 1, 192, 96, 1920, 1080}, 2},
        ScaleCase{
            "the desktop's configured 96 dpi beats the 4K size", {0, 1, 96, 0, 3840, 2160}, 1},
        ScaleCase{"a physical 192 dpi on a full-HD screen", {0, 1, 0, 192, 1920, 1080}, 2},
        ScaleCase{"an uninformed 96 dpi leaves it to the 4K size", {0, 1, 0, 96, 3840, 2160}, 2},
        ScaleCase{"an uninformed 96.4 dpi also", {0, 1, 0, 96.4, 3840, 2160}, 2},
        ScaleCase{"a physical 100 dpi on a 4K screen is believed", {0, 1, 0, 100, 3840, 2160}, 1},
        ScaleCase{"only the size: 4K is 2x", {0, 1, 0, 0, 3840, 2160}, 2},
        ScaleCase{"only the size: 1440p is 1x", {0, 1, 0, 0, 2560, 1440}, 1},
        ScaleCase{"only the size: 8K is 4x", {0, 1, 0, 0, 7680, 4320}, 4},
        ScaleCase{"only the size: a wide but low screen", {0, 1, 0, 0, 5120, 1440}, 1},
        ScaleCase{"only the size: a tiny screen", {0, 1, 0, 0, 800, 600}, 1}));

TEST(ScaleFromDpi, RoundsToTheNearestFactorAndHalfwayDown) {
    struct {
        double dpi;
        int scale;
    } cases[] = {{96, 1},  {120, 1}, {144, 1}, {145, 2}, {192, 2}, {240, 2},
                 {241, 3}, {288, 3}, {48, 1},  {0, 1},   {-5, 1},  {5000, pm::sdl::maxScale}};
    for (auto c : cases) EXPECT_EQ(pm::sdl::scaleFromDpi(c.dpi), c.scale) << c.dpi << " dpi";
}

TEST(ParseScaleOverride, AcceptsOnlyWholeFactorsInRange) {
    struct {
        const char* text;
        int scale;
    } cases[] = {{"1", 1},  {"2", 2},  {" 3 ", 3}, {"8", 8}, {"0", 0},   {"9", 0},
                 {"-1", 0}, {"2x", 0}, {"1.5", 0}, {"", 0},  {"two", 0}, {nullptr, 0}};
    for (auto c : cases)
        EXPECT_EQ(pm::sdl::parseScaleOverride(c.text), c.scale) << (c.text ? c.text : "(unset)");
}

TEST(ParseXftDpi, FindsTheValueAmongOtherResources) {
    struct {
        std::string resources;
        double dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.hinting:\t1\nXft.dpi:\t144.5\nXft.rgba:\trgb\n", 144.5},
        {"Xft.dpi: 120", 120},
        {"Xft.dpi:\t192\r\n", 192},
        {"Xft.dpix:\t3\n", 0},
        {"*dpi:\t120\n", 0},
        {"Xft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t-96\n", 0},
        {"Xcursor.size:\t24\n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pm::sdl::parseXftDpi(c.resources), c.dpi) << c.resources;
}

TEST(FitScale, NeverMakesAWindowLargerThanTheScreen) {
    struct {
        int scale, width, height, screenWidth, screenHeight, expected;
    } cases[] = {
        {2, 548, 394, 1920, 1080, 2}, // the frame at 2x fits a full-HD screen
        {3, 548, 394, 1920, 1080, 2}, // at 3x it would be 1182 pixels high
        {2, 548, 394, 1024, 768, 1},
        {2, 548, 394, 1096, 788, 2}, // exactly the screen is still on it
        {2, 548, 394, 1095, 788, 1},
        {4, 2000, 100, 1920, 1080, 1}, // too wide even at 1x: 1x is the best there is
        {2, 548, 394, 0, 0, 2},        // unknown screen: keep the factor
    };
    for (auto c : cases)
        EXPECT_EQ(pm::sdl::fitScale(c.scale, c.width, c.height, c.screenWidth, c.screenHeight),
                  c.expected)
            << c.width << "x" << c.height << " at " << c.scale << "x on " << c.screenWidth << "x"
            << c.screenHeight;
}

TEST(UnitMapping, ConvertsWindowUnitsToLogicalPixelsAndBack) {
    struct {
        int pixelScale, ratio, windowUnits, logical;
    } toLogical[] = {
        {1, 1, 37, 37}, {2, 1, 0, 0},   {2, 1, 1, 0},   {2, 1, 2, 1},  {2, 1, 75, 37},
        {2, 1, -1, -1}, {3, 1, -4, -2}, {3, 1, -3, -1}, {1, 2, 5, 10}, {2, 2, 41, 41},
    };
    for (auto c : toLogical)
        EXPECT_EQ((pm::sdl::UnitMapping{c.pixelScale, c.ratio}.toLogical(c.windowUnits)), c.logical)
            << c.windowUnits << " units at " << c.pixelScale << "/" << c.ratio;

    struct {
        int pixelScale, ratio, logical, windowUnits;
    } toUnits[] = {
        {1, 1, 548, 548}, {2, 1, 548, 1096}, {3, 1, -2, -6}, {1, 2, 10, 5}, {2, 2, 9, 9}};
    for (auto c : toUnits)
        EXPECT_EQ((pm::sdl::UnitMapping{c.pixelScale, c.ratio}.toWindowUnits(c.logical)),
                  c.windowUnits)
            << c.logical << " logical at " << c.pixelScale << "/" << c.ratio;
}

} // namespace
