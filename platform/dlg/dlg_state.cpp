// The dialog manager's data in the dialog window's record, and the dialog's class procedure.
#include "dlg/dlg_state.h"

namespace pm::dlg {

namespace {
Window* windowOf(HWND hwnd) {
    WindowManager* wm = windowManager();
    return wm ? wm->find(hwnd) : nullptr;
}
} // namespace

DialogState* attachDialogState(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w) return nullptr;
    return &w->dialog.emplace();
}

DialogState* dialogState(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w && w->dialog ? &*w->dialog : nullptr;
}

PFNWP classProcedure(HWND dialog) {
    Window* w = windowOf(dialog);
    return (w && w->windowClass) ? w->windowClass->proc : nullptr;
}

} // namespace pm::dlg
