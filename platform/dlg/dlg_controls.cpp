// Walking a dialog's children in template order, and telling its kinds of control apart.
#include "dlg/dlg_controls.h"

#include "borctl.h"
#include "win/window_manager.h"

namespace pm::dlg {

namespace {

// The frame's own parts carry ids from FID_SYSMENU upwards; controls of templates stay below.
constexpr ULONG kFirstFrameId = 0x8000;

std::string className(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* w = wm ? wm->find(hwnd) : nullptr;
    return (w && w->windowClass) ? w->windowClass->name : std::string();
}

} // namespace

std::vector<HWND> controlsInOrder(HWND dialog) {
    // The dialog manager places each control below the ones before it, so the z-order from the
    // top is the template order.
    std::vector<HWND> result;
    for (HWND child = WinQueryWindow(dialog, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT))
        if (WinQueryWindowUShort(child, QWS_ID) < kFirstFrameId) result.push_back(child);
    return result;
}

HWND controlHolding(HWND dialog, HWND window) {
    for (HWND w = window; w && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT))
        if (WinQueryWindow(w, QW_PARENT) == dialog) return w;
    return NULLHANDLE;
}

bool isShownInDialog(HWND control) {
    // The control's own flag: the dialog itself may still be hidden (during WM_INITDLG).
    return (WinQueryWindowULong(control, QWL_STYLE) & WS_VISIBLE) != 0;
}

bool canTakeTab(HWND control) {
    return (WinQueryWindowULong(control, QWL_STYLE) & WS_TABSTOP) && isShownInDialog(control) &&
           WinIsWindowEnabled(control);
}

HWND firstTabStop(HWND dialog) {
    for (HWND control : controlsInOrder(dialog))
        if (canTakeTab(control)) return control;
    return NULLHANDLE;
}

bool isPushButton(HWND control) {
    const std::string name = className(control);
    if (name == WC_BORBTN) return true;
    if (name != WC_BUTTON) return false;
    const ULONG kind = WinQueryWindowULong(control, QWL_STYLE) & 0x0Fu;
    return kind == BS_PUSHBUTTON;
}

HWND defaultPushButton(HWND dialog) {
    for (HWND control : controlsInOrder(dialog))
        if (isPushButton(control) && (WinQueryWindowULong(control, QWL_STYLE) & BS_DEFAULT) &&
            isShownInDialog(control) && WinIsWindowEnabled(control))
            return control;
    return NULLHANDLE;
}

} // namespace pm::dlg
