// The window calls of the platform API: classes, windows, their words and texts, positions.
#include "win/window_manager.h"

#include <algorithm>
#include <cstring>

using pm::Window;
using pm::windowManager;

namespace {
Window* windowOf(HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    return wm ? wm->find(hwnd) : nullptr;
}
} // namespace

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowBytes) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !className) return FALSE;
    return wm->registerClass(pm::WindowClass{className, proc, classStyle, windowBytes}) ? TRUE
                                                                                        : FALSE;
}

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND behind, ULONG id, PVOID ctlData, PVOID presParams) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return NULLHANDLE;
    return wm->createWindow(parent, className, text, style, x, y, cx, cy, owner, behind, id,
                            ctlData, presParams);
}

BOOL WinDestroyWindow(HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->destroyWindow(hwnd) ? TRUE : FALSE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags) {
    if (!windowOf(hwnd)) return FALSE;
    windowManager()->setPosition(hwnd, behind, x, y, cx, cy, flags);
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    if (!windowOf(hwnd)) return FALSE;
    windowManager()->setVisible(hwnd, show != FALSE);
    return TRUE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
    if (!windowOf(hwnd)) return FALSE;
    windowManager()->setEnabled(hwnd, enable != FALSE);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    pm::WindowManager* wm = windowManager();
    return wm && wm->isVisible(hwnd) ? TRUE : FALSE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return windowOf(hwnd) ? TRUE : FALSE; }

HWND WinQueryWindow(HWND hwnd, LONG relation) {
    pm::WindowManager* wm = windowManager();
    Window* w = windowOf(hwnd);
    if (!w) return NULLHANDLE;
    auto siblings = [&]() -> std::vector<HWND> {
        if (w->parent == HWND_DESKTOP) return wm->topLevelWindows();
        Window* p = wm->find(w->parent);
        return p ? p->children : std::vector<HWND>{};
    };
    switch (relation) {
    case QW_PARENT:
        return w->parent;
    case QW_OWNER:
        return w->owner;
    case QW_TOP:
        return w->children.empty() ? NULLHANDLE : w->children.back();
    case QW_BOTTOM:
        return w->children.empty() ? NULLHANDLE : w->children.front();
    case QW_NEXT: // the next window below in the z-order
    case QW_PREV: {
        std::vector<HWND> list = siblings();
        auto it = std::find(list.begin(), list.end(), hwnd);
        if (it == list.end()) return NULLHANDLE;
        if (relation == QW_NEXT) return it == list.begin() ? NULLHANDLE : *(it - 1);
        return it + 1 == list.end() ? NULLHANDLE : *(it + 1);
    }
    default:
        return NULLHANDLE;
    }
}

HWND WinWindowFromID(HWND parent, ULONG id) {
    pm::WindowManager* wm = windowManager();
    if (!wm) return NULLHANDLE;
    std::vector<HWND> list;
    if (parent == HWND_DESKTOP || parent == NULLHANDLE)
        list = wm->topLevelWindows();
    else if (Window* p = wm->find(parent))
        list = p->children;
    for (HWND h : list)
        if (Window* c = wm->find(h); c && c->id == id) return h;
    return NULLHANDLE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect) {
    Window* w = windowOf(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PRECTL rect) {
    Window* w = windowOf(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
    return TRUE;
}

BOOL WinMapWindowPoints(HWND from, HWND to, PPOINTL points, LONG count) {
    pm::WindowManager* wm = windowManager();
    if (!wm || !points) return FALSE;
    for (LONG i = 0; i < count; ++i) points[i] = wm->mapPoint(from, to, points[i]);
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
    Window* w = windowOf(hwnd);
    if (!w) return FALSE;
    w->text = text ? text : "";
    if (w->parent == HWND_DESKTOP && w->surface)
        windowManager()->backend().setTitle(w->surface, w->text);
    windowManager()->invalidate(hwnd, nullptr, false);
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG bufferLength, PSZ buffer) {
    Window* w = windowOf(hwnd);
    if (!w || !buffer || bufferLength <= 0) return 0;
    size_t n = std::min(w->text.size(), static_cast<size_t>(bufferLength - 1));
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    if (index == QWL_STYLE) return w->style;
    if (index == QWS_ID) return w->id;
    if (index < 0 || static_cast<size_t>(index) + sizeof(ULONG) > w->words.size()) return 0;
    ULONG v;
    std::memcpy(&v, w->words.data() + index, sizeof v);
    return v;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
    Window* w = windowOf(hwnd);
    if (!w) return FALSE;
    if (index == QWL_STYLE) {
        // Visibility and enabling change through their own calls, so their messages are sent.
        ULONG keep = WS_VISIBLE | WS_DISABLED;
        w->style = (value & ~keep) | (w->style & keep);
        pm::windowManager()->setVisible(hwnd, (value & WS_VISIBLE) != 0);
        pm::windowManager()->setEnabled(hwnd, (value & WS_DISABLED) == 0);
        return TRUE;
    }
    if (index == QWS_ID) {
        w->id = value;
        return TRUE;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(ULONG) > w->words.size()) return FALSE;
    std::memcpy(w->words.data() + index, &value, sizeof value);
    return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    if (index == QWS_ID) return static_cast<USHORT>(w->id);
    if (index < 0 || static_cast<size_t>(index) + sizeof(USHORT) > w->words.size()) return 0;
    USHORT v;
    std::memcpy(&v, w->words.data() + index, sizeof v);
    return v;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    Window* w = windowOf(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + sizeof(PVOID) > w->words.size())
        return nullptr;
    PVOID p;
    std::memcpy(&p, w->words.data() + index, sizeof p);
    return p;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    Window* w = windowOf(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + sizeof(PVOID) > w->words.size())
        return FALSE;
    std::memcpy(w->words.data() + index, &p, sizeof p);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id, ULONG defaultValue) {
    Window* w = windowOf(hwnd);
    if (!w) return defaultValue;
    for (const PRESPARAM& p : w->presParams)
        if (p.id == id) return p.value;
    return defaultValue;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
    Window* w = windowOf(hwnd);
    if (!w || !proc) return nullptr;
    PFNWP old = w->proc;
    w->proc = proc;
    return old;
}
