// Pressing, tracking and reporting of push buttons, check boxes and radio buttons.
#include "ctl/ctl_button.h"

#include "ctl/ctl_draw.h"
#include "dlg/dlg_controls.h"
#include "dlg/dlg_keyboard.h"
#include "gpi/text.h"
#include "win/accessible.h"

namespace pm::ctl {

namespace {

constexpr LONG kStateWord = 0;
constexpr ULONG kChecked = 1u;
constexpr ULONG kPressed = 2u;    // drawn pressed
constexpr ULONG kTracking = 4u;   // the mouse button went down on the control and is still held
constexpr ULONG kEmphasised = 8u; // last drawn as the button Enter presses

ULONG state(HWND hwnd) { return WinQueryWindowULong(hwnd, kStateWord); }

void setState(HWND hwnd, ULONG value) {
    if (value != state(hwnd)) {
        WinSetWindowULong(hwnd, kStateWord, value);
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

void setFlag(HWND hwnd, ULONG flag, bool on) {
    setState(hwnd, on ? (state(hwnd) | flag) : (state(hwnd) & ~flag));
}

bool inside(HWND hwnd, MPARAM mp1) {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return x >= rect.xLeft && x < rect.xRight && y >= rect.yBottom && y < rect.yTop;
}

// A push button posts WM_COMMAND; a check box or radio button sends WM_CONTROL (BN_CLICKED).
void activate(HWND hwnd, ButtonKind kind, bool autoCheck, bool byMouse) {
    if (!WinIsWindowEnabled(hwnd)) return;
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const HWND target = notifyTarget(hwnd);
    if (kind == ButtonKind::Push) {
        WinPostMsg(target, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, byMouse));
        return;
    }
    if (autoCheck) {
        if (kind == ButtonKind::Check) {
            setFlag(hwnd, kChecked, !(state(hwnd) & kChecked));
        } else {
            // An auto radio button checks itself and unchecks its siblings of the same kind.
            for (HWND sib = WinQueryWindow(WinQueryWindow(hwnd, QW_PARENT), QW_TOP); sib;
                 sib = WinQueryWindow(sib, QW_NEXT))
                if (sib != hwnd &&
                    WinQueryWindowULong(sib, QWL_STYLE) == WinQueryWindowULong(hwnd, QWL_STYLE))
                    WinSendMsg(sib, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
            setFlag(hwnd, kChecked, true);
        }
    }
    WinSendMsg(target, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
}

// After a change of focus, default or enabled state: the push buttons beside hwnd whose
// emphasis no longer matches the button Enter presses are drawn again.
void refreshEmphasis(HWND hwnd) {
    const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    const HWND enter = dlg::enterButton(parent);
    for (HWND sibling = WinQueryWindow(parent, QW_TOP); sibling;
         sibling = WinQueryWindow(sibling, QW_NEXT)) {
        if (!dlg::isPushButton(sibling)) continue;
        const bool drawn = (state(sibling) & kEmphasised) != 0;
        if (drawn != (sibling == enter)) WinInvalidateRect(sibling, nullptr, FALSE);
    }
}

void paint(HWND hwnd, ButtonKind kind, ButtonPainter painter) {
    RECTL update{0, 0, 0, 0};
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    const ULONG s = state(hwnd);
    ButtonLook look;
    look.pressed = (s & kPressed) != 0;
    look.checked = (s & kChecked) != 0;
    look.focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
    look.enabled = WinIsWindowEnabled(hwnd) != FALSE;
    // The default button's emphasis goes where Enter goes: to the focused push button, and back
    // to the default one when the focus leaves the push buttons.
    look.isDefault =
        kind == ButtonKind::Push && dlg::enterButton(WinQueryWindow(hwnd, QW_PARENT)) == hwnd;
    WinSetWindowULong(hwnd, kStateWord, look.isDefault ? (s | kEmphasised) : (s & ~kEmphasised));
    painter(hwnd, hps, rect, look);
    WinEndPaint(hps);
}

} // namespace

HWND notifyTarget(HWND hwnd) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner ? owner : WinQueryWindow(hwnd, QW_PARENT);
}

MRESULT passiveControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CHAR:
        return WinSendMsg(notifyTarget(hwnd), WM_CHAR, mp1, mp2);
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ButtonKind kind, bool autoCheck,
                   ButtonPainter painter) {
    switch (msg) {
    case WM_CREATE:
        WinSetWindowULong(hwnd, kStateWord, 0);
        return 0;
    case WM_PAINT:
        paint(hwnd, kind, painter);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (!WinIsWindowEnabled(hwnd)) return TRUE;
        WinSetFocus(HWND_DESKTOP, hwnd);
        WinSetCapture(HWND_DESKTOP, hwnd);
        setState(hwnd, state(hwnd) | kPressed | kTracking);
        return TRUE;
    case WM_MOUSEMOVE:
        if (state(hwnd) & kTracking) setFlag(hwnd, kPressed, inside(hwnd, mp1));
        return TRUE;
    case WM_BUTTON1UP: {
        if (!(state(hwnd) & kTracking)) return TRUE;
        const bool released = inside(hwnd, mp1);
        setState(hwnd, state(hwnd) & ~(kPressed | kTracking));
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        if (released) activate(hwnd, kind, autoCheck, true);
        return TRUE;
    }
    case WM_CHAR: {
        const USHORT flags = SHORT1FROMMP(mp1);
        const USHORT vk = SHORT2FROMMP(mp2);
        const bool space = ((flags & KC_VIRTUALKEY) && vk == VK_SPACE) ||
                           ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
        if (space && !(flags & (KC_CTRL | KC_ALT))) {
            if (!(flags & KC_KEYUP)) activate(hwnd, kind, autoCheck, false);
            return TRUE;
        }
        // Every other key is the dialog's business (Tab, Enter, Esc, ...).
        return WinSendMsg(notifyTarget(hwnd), WM_CHAR, mp1, mp2);
    }
    case BM_CLICK:
        activate(hwnd, kind, autoCheck, false);
        return 0;
    case BM_QUERYCHECK:
        return (state(hwnd) & kChecked) ? 1 : 0;
    case WM_QUERYACCESSFACTS: {
        auto* facts = reinterpret_cast<AccessFacts*>(mp1);
        if (!facts) return FALSE;
        facts->role = kind == ButtonKind::Push    ? AccessRole::PushButton
                      : kind == ButtonKind::Check ? AccessRole::CheckBox
                                                  : AccessRole::RadioButton;
        facts->name = parseMnemonic(windowText(hwnd).text).shown;
        facts->checked = (state(hwnd) & kChecked) != 0;
        facts->isDefault =
            kind == ButtonKind::Push && dlg::enterButton(WinQueryWindow(hwnd, QW_PARENT)) == hwnd;
        return TRUE;
    }
    case BM_SETCHECK: {
        const MRESULT previous = (state(hwnd) & kChecked) ? 1 : 0;
        if (kind != ButtonKind::Push) setFlag(hwnd, kChecked, SHORT1FROMMP(mp1) != 0);
        return previous;
    }
    case BM_SETDEFAULT: {
        const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        WinSetWindowULong(hwnd, QWL_STYLE,
                          SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        if (kind == ButtonKind::Push) refreshEmphasis(hwnd);
        return TRUE;
    }
    case WM_SETFOCUS:
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        if (kind == ButtonKind::Push) refreshEmphasis(hwnd);
        return 0;
    case WM_DESTROY:
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::ctl
