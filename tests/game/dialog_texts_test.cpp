// Every one-line text of every dialog template shows whole: the ink drawn inside the static's
// box is the ink of the same text drawn with room to spare, pixel for pixel.
#include "testing/headless_driver.h"
#include "gpi/paint_target.h"
#include "gpi/text.h"
#include "pm.h"
#include "resources/game_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uint32_t kBackground = pm::colorToRgb(SYSCLR_DIALOGBACKGROUND);

// The pixels of a picture's bounding box of everything that is not background.
struct Ink {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Ink&) const = default;
};

template <typename PixelAt>
Ink cropInk(int width, int height, PixelAt pixelAt) {
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (pixelAt(x, y) != kBackground) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1;
    ink.height = top - bottom + 1;
    for (int y = bottom; y <= top; y++)
        for (int x = left; x <= right; x++) ink.pixels.push_back(pixelAt(x, y));
    return ink;
}

// The text drawn in black on the dialog's face, top-aligned in a box with room all round.
Ink freeInk(const std::string& text, ULONG flags) {
    const int width = pm::textWidth(text, true) + 40;
    const int height = 4 * pm::fontLineHeight();
    pm::Framebuffer picture(width, height, kBackground);
    pm::PaintTarget target;
    target.framebuffer = &picture;
    target.clip.push_back(RECTL{0, 0, width, height});
    HPS ps = pm::createPresentationSpace(target);
    const RECTL box{0, 0, width, height - pm::fontLineHeight()};
    WinDrawText(ps, -1, text.c_str(), &box, CLR_BLACK, SYSCLR_DIALOGBACKGROUND,
                DT_CENTER | (flags & DT_MNEMONIC));
    pm::destroyPresentationSpace(ps);
    return cropInk(width, height, [&](int x, int y) { return picture.at(x, height - 1 - y); });
}

// A text static whose text takes one line in its box's width.
bool isOneLineText(const DLGITEMTEMPLATE& item) {
    if (std::string(item.className) != WC_STATIC || (item.classStyle & 0xFFu) != SS_TEXT)
        return false;
    if (!(item.classStyle & DT_WORDBREAK)) return true;
    return pm::textWidth(std::string(item.text, item.textLength), true) <= 2 * item.cx;
}

struct NamedTemplate {
    ULONG id;
    const DLGTEMPLATE* dialog;
};

TEST(DialogTexts, EveryOneLineStaticShowsItsTextWhole) {
    const NamedTemplate templates[] = {
        {IDD_INSTRUCTIONS, &instructionsDialog},
        {IDD_OPTIONS, &optionsDialog},
        {IDD_RED_WINS, &redWinsDialog},
        {IDD_NOBODY_WINS, &nobodyWinsDialog},
        {IDD_COMPUTER_PASSES, &computerPassesDialog},
        {IDD_BLUE_WINS, &blueWinsDialog},
        {IDD_SPLASH, &splashDialog},
        {IDD_WARNING, &warningDialog},
        {IDD_ABOUT, &aboutDialog},
    };
    pm::HeadlessDriver driver;
    int checked = 0;
    driver.run([&]() -> int {
        HAB hab = WinInitialize(0);
        HMQ queue = WinCreateMsgQueue(hab, 0);
        for (const NamedTemplate& t : templates) {
            HWND dialog =
                WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, t.id, nullptr);
            EXPECT_NE(dialog, NULLHANDLE) << "template " << t.id;
            WinShowWindow(dialog, TRUE);
            WinUpdateWindow(dialog);
            for (USHORT i = 0; i < t.dialog->controlCount; i++) {
                const DLGITEMTEMPLATE& item = t.dialog->controls[i];
                if (!isOneLineText(item)) continue;
                const std::string text(item.text, item.textLength);
                SCOPED_TRACE("template " + std::to_string(t.id) + ", \"" + text + "\"");
                HWND control = WinWindowFromID(dialog, item.id);
                if (control == NULLHANDLE) {
                    ADD_FAILURE() << "no control " << item.id;
                    continue;
                }
                RECTL box{};
                WinQueryWindowRect(control, &box);
                const Ink shown = cropInk(box.xRight, box.yTop, [&](int x, int y) {
                    return driver.pixel(control, x, y);
                });
                const Ink whole = freeInk(text, item.classStyle);
                EXPECT_GT(whole.height, 0);
                EXPECT_EQ(shown.width, whole.width);
                EXPECT_EQ(shown.height, whole.height) << "box " << box.yTop << " px high";
                EXPECT_TRUE(shown == whole) << "the ink inside the box differs";
                checked++;
            }
            WinDestroyWindow(dialog);
        }
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
        return 0;
    });
    EXPECT_EQ(driver.error(), "");
    EXPECT_GE(checked, 12) << "one-line statics found in the templates";
}

// The middle of a control's ink, in its dialog's pixels from the left.
double inkMiddle(const pm::HeadlessDriver& driver, HWND control) {
    RECTL box{};
    WinQueryWindowRect(control, &box);
    LONG left = box.xRight, right = -1;
    for (LONG y = 0; y < box.yTop; y++)
        for (LONG x = 0; x < box.xRight; x++)
            if (driver.pixel(control, x, y) != kBackground) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    POINTL origin{0, 0};
    WinMapWindowPoints(control, WinQueryWindow(control, QW_PARENT), &origin, 1);
    return origin.x + (left + right) / 2.0;
}

TEST(DialogTexts, TheAboutBoxCaptionsStandCentredOverTheirNames) {
    struct Block {
        USHORT caption;
        std::vector<USHORT> names;
    };
    const Block blocks[] = {{103, {105, 107}}, {108, {109}}, {110, {111}}, {112, {113}}};
    pm::HeadlessDriver driver;
    driver.run([&]() -> int {
        HAB hab = WinInitialize(0);
        HMQ queue = WinCreateMsgQueue(hab, 0);
        HWND about =
            WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, IDD_ABOUT, nullptr);
        WinShowWindow(about, TRUE);
        WinUpdateWindow(about);
        for (const Block& block : blocks) {
            const double caption = inkMiddle(driver, WinWindowFromID(about, block.caption));
            for (USHORT name : block.names)
                EXPECT_NEAR(caption, inkMiddle(driver, WinWindowFromID(about, name)), 2.0)
                    << "caption " << block.caption << " over " << name;
        }
        WinDestroyWindow(about);
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
        return 0;
    });
    EXPECT_EQ(driver.error(), "");
}

} // namespace
