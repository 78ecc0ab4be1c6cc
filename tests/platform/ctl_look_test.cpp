// The controls' looks, probed at a few pixels each: bevels, the default button's border, marks
// of check boxes and radio buttons, greyed text, the focus mark, group frames, coloured text
// and pictures.
#include "dlg_fixture.h"
#include "gpi/paint_target.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dlgtest;

namespace {

const uint32_t kFace = pm::colorToRgb(SYSCLR_BUTTONMIDDLE);
const uint32_t kLight = pm::colorToRgb(SYSCLR_BUTTONLIGHT);
const uint32_t kShadow = pm::colorToRgb(SYSCLR_BUTTONDARK);
const uint32_t kDialogFace = pm::colorToRgb(SYSCLR_DIALOGBACKGROUND);
const uint32_t kBlack = 0x000000;

class ControlLook : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        ASSERT_NE(kLight, kShadow);
        ASSERT_NE(kFace, kBlack);
    }

    // Runs the test dialog; look() runs once everything has been painted.
    void inspect(const std::function<void()>& prepare, const std::function<void()>& look) {
        driver.then([&] { prepare(); }).then([&] {
            look();
            driver.clickControl(world().dialog, DID_OK);
        });
        driver.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(driver.error(), "");
    }

    HWND control(USHORT id) const { return WinWindowFromID(world().dialog, id); }
    uint32_t at(USHORT id, int x, int y) const { return driver.pixel(control(id), x, y); }
    RECTL size(USHORT id) const {
        RECTL r{};
        WinQueryWindowRect(control(id), &r);
        return r;
    }
    // How many pixels of the control have the colour.
    int count(USHORT id, uint32_t rgb) const {
        const RECTL r = size(id);
        int n = 0;
        for (int y = 0; y < r.yTop; ++y)
            for (int x = 0; x < r.xRight; ++x) n += at(id, x, y) == rgb;
        return n;
    }

    // Dark (text) pixels inside the control, margin pixels away from its edges.
    int ink(USHORT id, int margin) const {
        const RECTL r = size(id);
        int n = 0;
        for (int y = margin; y < r.yTop - margin; ++y)
            for (int x = margin; x < r.xRight - margin; ++x) {
                const uint32_t p = at(id, x, y);
                n += ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
            }
        return n;
    }

    pm::HeadlessDriver driver;
};

TEST_F(ControlLook, PushButtonsAreBevelledAndTheDefaultHasAThickerBorder) {
    inspect([] {},
            [&] {
                const LONG midGo = size(kGo).yTop / 2, topGo = size(kGo).yTop,
                           rightGo = size(kGo).xRight;
                struct Probe {
                    USHORT id;
                    int x, y;
                    uint32_t rgb;
                    const char* what;
                };
                const LONG midNest = size(kNest).yTop / 2, topNest = size(kNest).yTop;
                const Probe probes[] = {
                    {kGo, 0, midGo, kBlack, "default: outer border"},
                    {kGo, 1, midGo, kBlack, "default: second border pixel"},
                    {kGo, 2, midGo, kLight, "default: light bevel on the left"},
                    {kGo, 6, topGo - 3, kLight, "default: light bevel along the top"},
                    {kGo, rightGo - 3, midGo, kShadow, "default: dark bevel on the right"},
                    {kGo, 6, 2, kShadow, "default: dark bevel along the bottom"},
                    {kGo, 5, 5, kFace, "default: face"},
                    {kNest, 0, midNest, kBlack, "plain: outer border"},
                    {kNest, 1, midNest, kLight, "plain: bevel right inside the border"},
                    {kNest, 6, topNest - 2, kLight, "plain: light bevel along the top"},
                    {kNest, 6, 1, kShadow, "plain: dark bevel along the bottom"},
                };
                for (const Probe& p : probes)
                    EXPECT_EQ(at(p.id, p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;
                EXPECT_GT(ink(kGo, 4), 20) << "the label is drawn in black";
            });
}

TEST_F(ControlLook, PressedButtonSinks) {
    uint32_t pressedTopLeft = 0, pressedFace = 0;
    driver.then([&] {
        driver.mouseMove(control(kNest), 10, 5);
        driver.mouseDown(control(kNest), 10, 5);
    });
    driver.then([&] {
        // Pressed, it has the focus and with it the default button's two-pixel border.
        const LONG top = size(kNest).yTop;
        pressedTopLeft = at(kNest, 6, top - 3);
        pressedFace = at(kNest, 3, top - 4);
        driver.mouseUp(control(kNest), 500, 5); // let go outside: nothing happens
    });
    inspect([] {}, [] {});
    EXPECT_EQ(pressedTopLeft, kShadow) << "the top edge turns dark while held";
    EXPECT_EQ(pressedFace, kFace);
}

TEST_F(ControlLook, TheDefaultButtonsBorderGoesWithTheFocusedPushButton) {
    struct Case {
        USHORT focus;
        bool goThick, nestThick; // the border's second pixel is black
    };
    const Case cases[] = {
        {kCheck, true, false},  // not a push button: the default keeps it
        {kNest, false, true},   // Enter presses Nest now
        {kRadioA, true, false}, // and back
        {kGo, true, false},
        {DID_OK, false, false}, // the library's OK button: Enter presses it, it has its own face
    };
    std::vector<std::pair<bool, bool>> seen;
    driver.then([&] {});
    for (const Case& c : cases) {
        driver.then([&] { WinSetFocus(HWND_DESKTOP, control(c.focus)); });
        driver.then([&] {
            seen.emplace_back(at(kGo, 1, size(kGo).yTop / 2) == kBlack,
                              at(kNest, 1, size(kNest).yTop / 2) == kBlack);
        });
    }
    inspect([] {}, [] {});
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].goThick) << "Go, focus on " << cases[i].focus;
        EXPECT_EQ(seen[i].second, cases[i].nestThick) << "Nest, focus on " << cases[i].focus;
    }
}

TEST_F(ControlLook, LibraryButtonsReadOkAndCancelWithGlyphs) {
    inspect([] {},
            [&] {
                EXPECT_GT(count(DID_OK, pm::colorToRgb(CLR_DARKGREEN)), 5) << "the OK tick";
                EXPECT_EQ(count(DID_OK, pm::colorToRgb(CLR_RED)), 0);
                EXPECT_GT(count(DID_CANCEL, pm::colorToRgb(CLR_RED)), 5) << "the Cancel cross";
                // The Cancel button's template has no text, yet its face carries a word, longer than
                // the OK button's "OK" (whose template says "Sample", which is longer still).
                const RECTL r = size(DID_CANCEL);
                EXPECT_GT(ink(DID_OK, 4), 20);
                EXPECT_GT(ink(DID_CANCEL, 4), ink(DID_OK, 4) + 20);
                EXPECT_EQ(at(DID_OK, 1, r.yTop / 2), kLight);
                EXPECT_EQ(at(DID_OK, 2, r.yTop / 2), kLight) << "a bevel two pixels wide";
            });
}

TEST_F(ControlLook, MarksFollowTheCheckState) {
    struct Case {
        USHORT id;
        bool checked;
        uint32_t centre;
        const char* what;
    };
    // The indicator stands at the left, 13 pixels square, vertically centred in 20 pixels; the
    // probe is its middle (the tick passes through it as well).
    const Case cases[] = {
        {kCheck, false, kLight, "empty check box"},
        {kCheck, true, kBlack, "ticked check box"},
        {kRadioA, false, kLight, "empty radio button"},
        {kRadioA, true, kBlack, "radio button with its dot"},
        {kRadioOff, false, kFace, "disabled empty radio button"},
        {kRadioOff, true, kShadow, "disabled radio button with a grey dot"},
    };
    for (const Case& c : cases) {
        resetWorld();
        pm::HeadlessDriver local;
        uint32_t centre = 0;
        local
            .then([&] {
                WinSendDlgItemMsg(world().dialog, c.id, BM_SETCHECK, MPFROMSHORT(c.checked), 0);
            })
            .then([&] {
                centre = local.pixel(WinWindowFromID(world().dialog, c.id), 7, 8);
                local.clickControl(world().dialog, DID_OK);
            });
        local.run([&] {
            return withOwner([&](HWND client) {
                WinDlgBox(HWND_DESKTOP, client, TestDlgProc, NULLHANDLE, kTestDialog, nullptr);
            });
        });
        EXPECT_EQ(centre, c.centre) << c.what;
    }
}

TEST_F(ControlLook, DisabledLabelsAreGreyAndTheFocusIsMarked) {
    int checkBlackFocused = 0, checkBlackUnfocused = 0;
    driver.then([&] {
        checkBlackFocused = count(kCheck, kBlack);
        driver.key(VK_TAB);
    });
    inspect([] {},
            [&] {
                checkBlackUnfocused = count(kCheck, kBlack);
                // Radio B is disabled: its label has ink, none of it black.
                const RECTL r = size(kRadioOff);
                int ink = 0;
                for (int y = 0; y < r.yTop; ++y)
                    for (int x = 20; x < r.xRight; ++x) ink += at(kRadioOff, x, y) != kDialogFace;
                EXPECT_GT(ink, 20);
                EXPECT_EQ(count(kRadioOff, kBlack), 0);
            });
    // The dotted mark around the focused label adds black pixels.
    EXPECT_GT(checkBlackFocused, checkBlackUnfocused + 20);
}

TEST_F(ControlLook, GroupFrameIsEtchedAndTitledBehindTheControls) {
    inspect([] {},
            [&] {
                const RECTL r = size(kGroup);
                EXPECT_EQ(at(kGroup, 0, r.yTop / 3), kShadow) << "dark line of the groove";
                EXPECT_EQ(at(kGroup, 1, r.yTop / 3), kLight) << "light line of the groove";
                EXPECT_EQ(at(kGroup, r.xRight / 2, 1), kShadow);
                EXPECT_EQ(at(kGroup, r.xRight / 2, 0), kLight);
                EXPECT_EQ(at(kGroup, r.xRight / 2, r.yTop / 3), kDialogFace) << "the face inside";
                // The check box inside the frame still shows its white square.
                EXPECT_EQ(at(kCheck, 7, 8), kLight);
            });
}

TEST_F(ControlLook, StaticsTakeTheirColourAndPicturesSitInTheMiddle) {
    inspect([] {},
            [&] {
                EXPECT_GT(count(kLabel, 0xFF0000), 10) << "the label's foreground colour";
                EXPECT_EQ(count(kLabel, kBlack), 0);
                // The 8 x 4 picture in a 40 x 20 static: columns 16 to 23, rows 8 to 11 from the bottom.
                struct Probe {
                    int x, y;
                    uint32_t rgb;
                };
                const Probe probes[] = {{16, 8, 0xFF0000},    {23, 9, 0xFF0000},
                                        {16, 10, 0x0000FF},   {23, 11, 0x0000FF},
                                        {15, 9, kDialogFace}, {24, 9, kDialogFace},
                                        {20, 7, kDialogFace}, {20, 12, kDialogFace}};
                for (const Probe& p : probes)
                    EXPECT_EQ(at(kPicture, p.x, p.y), p.rgb) << p.x << "," << p.y;
            });
}

} // namespace
