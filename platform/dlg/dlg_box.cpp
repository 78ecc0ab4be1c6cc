// Creating dialogs from their templates and running them modally: WinLoadDlg, WinProcessDlg,
// WinDlgBox and WinDismissDlg.
//
// Coordinates: dialog units are 2 x 2 pixels. A template's frame size is the dialog window's
// outer size, border included, below the title bar; a dialog with a title bar is taller by the
// title bar's height. Each control's position is measured from the dialog window's lower-left
// corner (the outer corner of the border), like any child of a window, so the template's
// layout keeps its distances from the bottom and left edges and stays clear of the title bar.
#include "dlg/dlg_controls.h"
#include "dlg/dlg_layout.h"
#include "dlg/dlg_state.h"
#include "dlg/dlg_template.h"

#include <algorithm>

namespace pm::dlg {

namespace {

// The top-level window that holds hwnd (a frame or a dialog), or null.
HWND topLevelOf(HWND hwnd) {
    HWND w = hwnd;
    while (w && w != HWND_DESKTOP) {
        const HWND parent = WinQueryWindow(w, QW_PARENT);
        if (!parent || parent == HWND_DESKTOP) return w;
        w = parent;
    }
    return NULLHANDLE;
}

HWND createControl(HWND dialog, const DialogItemSpec& item, const DialogPlacement& place) {
    const PRESPARAMLIST params{item.presParams.data(), static_cast<ULONG>(item.presParams.size())};
    // Each control goes below the ones before it: the first in the template lies on top, and
    // group frames, listed last, lie behind the controls they surround.
    return WinCreateWindow(dialog, item.className.c_str(), item.text.c_str(), item.windowStyle(),
                           item.x - place.shiftX, item.y - place.shiftY, item.cx, item.cy, dialog,
                           HWND_BOTTOM, item.id, nullptr,
                           item.presParams.empty() ? nullptr : const_cast<PRESPARAMLIST*>(&params));
}

} // namespace

HWND loadDialog(HWND parent, HWND owner, PFNWP proc, const DialogSpec& desc, PVOID params) {
    if (!parent) parent = HWND_DESKTOP;
    const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    const DialogPlacement place = placeDialog(parent, topLevelOf(owner), desc.frame);

    FRAMECDATA frameData{};
    frameData.createFlags = desc.frame.frameFlags;
    // The dialog stays hidden until its procedure has seen WM_INITDLG.
    const ULONG style = (desc.frame.windowStyle() | FS_DLGBORDER) & ~WS_VISIBLE;
    const HWND dialog = WinCreateWindow(
        parent, desc.frame.className.c_str(), desc.frame.text.c_str(), style, place.x, place.y,
        place.cx, place.cy, owner, HWND_TOP, desc.frame.id, &frameData, nullptr);
    if (!dialog) return NULLHANDLE;
    DialogState* state = attachDialogState(dialog);
    if (!state) {
        WinDestroyWindow(dialog);
        return NULLHANDLE;
    }
    state->focusBefore = focusBefore;
    WinSubclassWindow(dialog, proc ? proc : WinDefDlgProc);

    for (const DialogItemSpec& item : desc.controls) createControl(dialog, item, place);

    HWND focusTarget = desc.focusId ? WinWindowFromID(dialog, desc.focusId) : NULLHANDLE;
    if (!focusTarget) focusTarget = firstTabStop(dialog);
    const MRESULT placedFocus =
        WinSendMsg(dialog, WM_INITDLG, MPFROMHWND(focusTarget), reinterpret_cast<MPARAM>(params));
    if (!WinIsWindow(NULLHANDLE, dialog)) return NULLHANDLE;
    // Answering FALSE leaves the focus to the dialog manager; TRUE means the procedure placed
    // it (on the dialog window itself, as often as not).
    if (!placedFocus) WinSetFocus(HWND_DESKTOP, focusTarget ? focusTarget : dialog);
    if (desc.frame.style & WS_VISIBLE) WinShowWindow(dialog, TRUE);
    return dialog;
}

} // namespace pm::dlg

using namespace pm;

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE resources, ULONG id, PVOID params) {
    const auto desc = loadDialogTemplate(resources, id);
    if (!desc) return NULLHANDLE;
    return dlg::loadDialog(parent, owner, proc, *desc, params);
}

HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* dialogTemplate,
                  PVOID params) {
    if (!dialogTemplate) return NULLHANDLE;
    return dlg::loadDialog(parent, owner, proc, parseDialogTemplate(*dialogTemplate), params);
}

ULONG WinProcessDlg(HWND dialog) {
    dlg::DialogState* state = dlg::dialogState(dialog);
    if (!state) return DID_ERROR;
    const HWND focusBefore = state->focusBefore;

    // The owner's frame takes no input while the dialog is up.
    const HWND ownerFrame = dlg::topLevelOf(WinQueryWindow(dialog, QW_OWNER));
    const bool disableOwner = ownerFrame && ownerFrame != dialog && WinIsWindowEnabled(ownerFrame);
    if (disableOwner) WinEnableWindow(ownerFrame, FALSE);
    if (!state->dismissed) WinShowWindow(dialog, TRUE);

    // The nested loop dispatches to every window, so the owner still paints and hears what is
    // posted to it. It ends at dismissal, when the dialog goes away, or at WM_QUIT, which is
    // put back for the loop outside.
    QMSG qmsg{};
    ULONG result = DID_ERROR;
    for (;;) {
        state = dlg::dialogState(dialog);
        if (!state) break;
        if (state->dismissed) {
            result = state->result;
            break;
        }
        if (!WinGetMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0)) {
            WinPostMsg(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
            break;
        }
        WinDispatchMsg(NULLHANDLE, &qmsg);
    }

    if (disableOwner && WinIsWindow(NULLHANDLE, ownerFrame)) WinEnableWindow(ownerFrame, TRUE);
    if (focusBefore && WinIsWindow(NULLHANDLE, focusBefore) &&
        dlg::controlHolding(dialog, focusBefore) == NULLHANDLE && focusBefore != dialog)
        WinSetFocus(HWND_DESKTOP, focusBefore);
    else if (ownerFrame && WinIsWindow(NULLHANDLE, ownerFrame))
        WinSetFocus(HWND_DESKTOP, ownerFrame);
    return result;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE resources, ULONG id, PVOID params) {
    const HWND dialog = WinLoadDlg(parent, owner, proc, resources, id, params);
    if (!dialog) return DID_ERROR;
    const ULONG result = WinProcessDlg(dialog);
    if (WinIsWindow(NULLHANDLE, dialog)) WinDestroyWindow(dialog);
    return result;
}

BOOL WinDismissDlg(HWND dialog, ULONG result) {
    dlg::DialogState* state = dlg::dialogState(dialog);
    if (!state) return FALSE;
    state->dismissed = true;
    state->result = result;
    WinShowWindow(dialog, FALSE);
    return TRUE;
}
