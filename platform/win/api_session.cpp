// The queue, message, painting, focus, timer, accelerator and miscellaneous calls of the API,
// on the window manager that WinInitialize started.
#include "gpi/codepage437.h"
#include "win/window_manager.h"

using pm::windowManager;

namespace {
constexpr HMQ kQueue = 1;
} // namespace

HMQ WinCreateMsgQueue(HAB, LONG) { return windowManager() ? kQueue : NULLHANDLE; }
BOOL WinDestroyMsgQueue(HMQ hmq) { return windowManager() && hmq == kQueue ? TRUE : FALSE; }

BOOL WinGetMsg(HAB, PQMSG qmsg, HWND filter, ULONG first, ULONG last) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !qmsg) return FALSE;
    wm->getMessage(*qmsg, filter, first, last, true, true);
    return qmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB, PQMSG qmsg, HWND filter, ULONG first, ULONG last, ULONG remove) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !qmsg) return FALSE;
    return wm->getMessage(*qmsg, filter, first, last, remove == PM_REMOVE, false) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, PQMSG qmsg) {
    pm::WindowManager* wm = windowManager();
    return wm && qmsg ? wm->dispatch(*qmsg) : 0;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->post(hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->send(hwnd, msg, mp1, mp2) : 0;
}

BOOL WinInSendMsg(HAB) { return pm::currentMessageWasSent() ? TRUE : FALSE; }

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::WindowManager* wm = windowManager();
    pm::Window* w = wm ? wm->find(hwnd) : nullptr;
    if (!w) return 0;
    switch (msg) {
    case WM_PAINT: {
        // Nobody painted: the region is valid now all the same.
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinEndPaint(hps);
        return 0;
    }
    case WM_CHAR:
        // A key the window did not use goes up to its parent, and so on to the frame.
        if (w->parent != HWND_DESKTOP) return wm->send(w->parent, msg, mp1, mp2);
        return FALSE;
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) return wm->send(hwnd, WM_CLOSE, MPVOID, MPVOID);
        return 0;
    case WM_ERASEBACKGROUND:
        return FALSE;
    default:
        return 0;
    }
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return FALSE;
    if (hwnd != NULLHANDLE && hwnd != HWND_DESKTOP && !wm->find(hwnd)) return FALSE;
    wm->invalidate(hwnd, rect, includeChildren != FALSE);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !wm->find(hwnd)) return FALSE;
    wm->validate(hwnd, rect, includeChildren != FALSE);
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !wm->find(hwnd)) return FALSE;
    wm->updateWindow(hwnd);
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL update) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->beginPaint(hwnd, update) : NULLHANDLE;
}

BOOL WinEndPaint(HPS hps) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->releasePS(hps) ? TRUE : FALSE;
}

HPS WinGetPS(HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->getPS(hwnd) : NULLHANDLE;
}

BOOL WinReleasePS(HPS hps) { return WinEndPaint(hps); }

BOOL WinSetFocus(HWND, HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->setFocus(hwnd) ? TRUE : FALSE;
}

HWND WinQueryFocus(HWND) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->focus() : NULLHANDLE;
}

BOOL WinSetCapture(HWND, HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return FALSE;
    if (hwnd != NULLHANDLE && !wm->find(hwnd)) return FALSE;
    wm->setCapture(hwnd);
    return TRUE;
}

HWND WinQueryCapture(HWND) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->capture() : NULLHANDLE;
}

ULONG WinStartTimer(HAB, HWND hwnd, ULONG id, ULONG milliseconds) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->startTimer(hwnd, id, milliseconds) : 0;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG id) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->stopTimer(hwnd, id) ? TRUE : FALSE;
}

ULONG WinGetCurrentTime(HAB) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->now() : 0;
}

HACCEL WinLoadAccelTable(HAB, HMODULE, ULONG id) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->loadAccelTable(id) : NULLHANDLE;
}

HACCEL WinCreateAccelTable(HAB, const ACCELTABLE* table) {
    pm::WindowManager* wm = windowManager();
    return wm && table ? wm->createAccelTable(*table) : NULLHANDLE;
}

BOOL WinSetAccelTable(HAB, HACCEL table, HWND frame) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->setAccelTable(table, frame) ? TRUE : FALSE;
}

BOOL WinDestroyAccelTable(HACCEL table) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->destroyAccelTable(table) ? TRUE : FALSE;
}

BOOL WinAlarm(HWND, ULONG) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return FALSE;
    wm->backend().beep();
    return TRUE;
}

BOOL WinAnnounce(HWND hwnd, PCSZ text, ULONG kind) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !text || !wm->find(hwnd)) return FALSE;
    wm->backend().announce(pm::utf8From437(text), kind == AN_STATUS);
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG index) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return 0;
    switch (index) {
    case SV_CXSCREEN:
        return wm->backend().screenWidth();
    case SV_CYSCREEN:
        return wm->backend().screenHeight();
    default:
        return 0;
    }
}
