// The standard button (WC_BUTTON): push buttons, the default push button with its thicker
// black border, and the check-box and radio-button styles.
#include "ctl/ctl_button.h"
#include "ctl/ctl_draw.h"
#include "ctl/ctl_marks.h"

namespace pm::ctl {

namespace {

void paintPushButton(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look) {
    fill(hps, rect, kFace);
    const int border = look.isDefault ? 2 : 1;
    bevel(hps, rect, border, kText, kText);
    const RECTL inner = inset(rect, border);
    if (look.pressed)
        bevel(hps, inner, 1, kShadow, kShadow);
    else
        bevel(hps, inner, 2, kLight, kShadow);
    const int shift = look.pressed ? 1 : 0;
    const RECTL textRect{inner.xLeft + shift, inner.yBottom - shift, inner.xRight + shift,
                         inner.yTop - shift};
    label(hps, windowText(hwnd).text, textRect, DT_CENTER | DT_VCENTER | DT_MNEMONIC, look.enabled);
    if (look.focused) focusMark(hps, inset(inner, 3));
}

} // namespace

MRESULT standardButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const ULONG kindBits = WinQueryWindowULong(hwnd, QWL_STYLE) & 0x0Fu;
    switch (kindBits) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Check, kindBits == BS_AUTOCHECKBOX,
                          paintCheckBox);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Radio, kindBits == BS_AUTORADIOBUTTON,
                          paintRadioButton);
    default:
        return buttonProc(hwnd, msg, mp1, mp2, ButtonKind::Push, false, paintPushButton);
    }
}

} // namespace pm::ctl
