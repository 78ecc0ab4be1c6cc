// Every dialog template of the program laid out as made: each control inside its dialog and
// its group frame, no two tab stops over one another, and every text room enough in the font.
#include "testing/headless_driver.h"
#include "ctl/ctl_marks.h"
#include "gpi/text.h"
#include "pm.h"
#include "pmres.h"
#include "resources/game_resources.h"
#include "win/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern const RESOURCETABLE programResources;

namespace {

// A control as shown: its box in its dialog's pixels and what its template says of it.
struct Placed {
    const DLGITEMTEMPLATE* item;
    HWND window;
    RECTL box;
    std::string name() const {
        return std::string(item->className) + " " + std::to_string(item->id) + " \"" +
               std::string(item->text ? item->text : "", item->text ? item->textLength : 0) + "\"";
    }
};

bool isClass(const DLGITEMTEMPLATE& item, PCSZ className) {
    return std::strcmp(item.className, className) == 0;
}

bool overlap(const RECTL& a, const RECTL& b) {
    return a.xLeft < b.xRight && b.xLeft < a.xRight && a.yBottom < b.yTop && b.yBottom < a.yTop;
}

bool contains(const RECTL& outer, const RECTL& inner) {
    return inner.xLeft >= outer.xLeft && inner.yBottom >= outer.yBottom &&
           inner.xRight <= outer.xRight && inner.yTop <= outer.yTop;
}

std::string describe(const RECTL& r) {
    return "(" + std::to_string(r.xLeft) + "," + std::to_string(r.yBottom) + ")-(" +
           std::to_string(r.xRight) + "," + std::to_string(r.yTop) + ")";
}

// The label shown on a custom push button: OK and Cancel name themselves and carry a glyph.
constexpr int kButtonGlyph = 11 + 5;
constexpr int kButtonBevel = 3;
constexpr int kFrameTitleRoom = 2 * 8 + 6;
// A check box's or radio button's label stands this far right of the control's left edge.
constexpr int kMarkRoom = pm::ctl::kMarkSize + 6;

// What is wrong with the room a control gives its text, or "".
std::string textRoom(const Placed& control) {
    const DLGITEMTEMPLATE& item = *control.item;
    const std::string text(item.text ? item.text : "", item.text ? item.textLength : 0);
    const LONG width = control.box.xRight - control.box.xLeft;
    const LONG height = control.box.yTop - control.box.yBottom;
    LONG needed = 0;
    if (isClass(item, WC_STATIC) && (item.classStyle & 0xFFu) == SS_TEXT) {
        const bool mnemonic = item.classStyle & DT_MNEMONIC;
        if (item.classStyle & DT_WORDBREAK) {
            // Wrapped to the box's width, every line shown: each line but the last a whole
            // line high, the last as high as its ink.
            HPS hps = WinGetPS(control.window);
            RECTL extent{0, 0, width, 1000};
            WinDrawText(hps, -1, text.c_str(), &extent, 0, 0,
                        (item.classStyle & (DT_MNEMONIC | DT_WORDBREAK)) | DT_QUERYEXTENT);
            WinReleasePS(hps);
            const LONG lines = (extent.yTop - extent.yBottom) / pm::fontLineHeight();
            const pm::TextInk ink = pm::textInk(text, mnemonic);
            const LONG tall = (lines - 1) * pm::fontLineHeight() + ink.above + ink.below;
            if (tall > height)
                return "its " + std::to_string(lines) + " lines need " + std::to_string(tall) +
                       " pixels, the control is " + std::to_string(height) + " high";
            return "";
        }
        needed = pm::textWidth(text, mnemonic);
    } else if (isClass(item, WC_BORRADIO) || isClass(item, WC_BORCHECK)) {
        needed = kMarkRoom + pm::textWidth(text, true);
    } else if (isClass(item, WC_BORBTN)) {
        const std::string shown = item.id == DID_OK       ? "OK"
                                  : item.id == DID_CANCEL ? "Cancel"
                                                          : text;
        const bool glyph = item.id == DID_OK || item.id == DID_CANCEL;
        needed = 2 * kButtonBevel + pm::textWidth(shown, true) + (glyph ? kButtonGlyph : 0);
    } else if (isClass(item, WC_BUTTON)) {
        needed = 2 * kButtonBevel + pm::textWidth(text, true);
    } else if (isClass(item, WC_BORSHADE) && !text.empty()) {
        // A frame's title stands on its top edge 8 pixels in, 3 pixels clear either side of
        // its text, and leaves as much of the edge at the right.
        needed = kFrameTitleRoom + pm::textWidth(text, false);
    } else {
        return "";
    }
    if (needed > width)
        return "its text needs " + std::to_string(needed) + " pixels, the control is " +
               std::to_string(width) + " wide";
    return "";
}

TEST(DialogLayout, EveryTemplateKeepsItsControlsInPlaceAndTheirTextsWhole) {
    pm::HeadlessDriver driver;
    int dialogs = 0;
    driver.run([&]() -> int {
        HAB hab = WinInitialize(0);
        HMQ queue = WinCreateMsgQueue(hab, 0);
        for (ULONG r = 0; r < programResources.count; r++) {
            const RESOURCE& resource = programResources.items[r];
            if (resource.type != RT_DIALOG) continue;
            const DLGTEMPLATE& dialogTemplate = *static_cast<const DLGTEMPLATE*>(resource.data);
            SCOPED_TRACE("template " + std::to_string(resource.id));
            HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE,
                                     resource.id, nullptr);
            if (dialog == NULLHANDLE) {
                ADD_FAILURE() << "not loaded";
                continue;
            }
            dialogs++;
            const RECTL area = pm::frameClientArea(dialog);
            std::vector<Placed> controls;
            for (USHORT i = 0; i < dialogTemplate.controlCount; i++) {
                const DLGITEMTEMPLATE& item = dialogTemplate.controls[i];
                HWND control = WinWindowFromID(dialog, item.id);
                if (control == NULLHANDLE) {
                    ADD_FAILURE() << "no window for control " << item.id;
                    continue;
                }
                RECTL box{};
                WinQueryWindowRect(control, &box);
                WinMapWindowPoints(control, dialog, reinterpret_cast<PPOINTL>(&box), 2);
                controls.push_back({&item, control, box});
            }
            for (const Placed& c : controls) {
                EXPECT_TRUE(contains(area, c.box))
                    << c.name() << " at " << describe(c.box) << " leaves the dialog's area "
                    << describe(area);
                if (std::string why = textRoom(c); !why.empty())
                    ADD_FAILURE() << c.name() << ": " << why;
            }
            // A control that reaches into a group frame stands wholly inside it, and every
            // radio button stands in one.
            for (const Placed& frame : controls) {
                if (!isClass(*frame.item, WC_BORSHADE)) continue;
                for (const Placed& c : controls) {
                    if (&c == &frame || isClass(*c.item, WC_BORSHADE) || !overlap(c.box, frame.box))
                        continue;
                    EXPECT_TRUE(contains(frame.box, c.box))
                        << c.name() << " at " << describe(c.box) << " crosses the edge of "
                        << frame.name() << " at " << describe(frame.box);
                }
            }
            for (const Placed& c : controls) {
                if (!isClass(*c.item, WC_BORRADIO)) continue;
                bool framed = false;
                for (const Placed& frame : controls)
                    framed |= isClass(*frame.item, WC_BORSHADE) && contains(frame.box, c.box);
                EXPECT_TRUE(framed) << c.name() << " stands in no group frame";
            }
            // The user tabs from control to control: none may hide another.
            for (size_t a = 0; a < controls.size(); a++)
                for (size_t b = a + 1; b < controls.size(); b++) {
                    if (!(controls[a].item->style & WS_TABSTOP) ||
                        !(controls[b].item->style & WS_TABSTOP))
                        continue;
                    EXPECT_FALSE(overlap(controls[a].box, controls[b].box))
                        << controls[a].name() << " and " << controls[b].name() << " overlap";
                }
            WinDestroyWindow(dialog);
        }
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
        return 0;
    });
    EXPECT_EQ(driver.error(), "");
    EXPECT_EQ(dialogs, 9) << "dialog templates in the program's resources";
}

} // namespace
