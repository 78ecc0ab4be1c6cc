// The menu bar window (WC_MENU) and its pull-downs: each pull-down is a popup window of its own
// above the frame, so closing it leaves the frame's picture exactly as it was.
#include "win/menu.h"

#include "gpi/text.h"
#include "win/menu_draw.h"
#include "win/window_manager.h"

#include <algorithm>
#include <memory>

namespace pm {
namespace {

constexpr const char* kPullDownClass = "#4.pulldown";

// What a menu bar window keeps: its frame, the menu state and the open pull-down's window.
struct MenuBar {
    explicit MenuBar(HWND frameWindow, const MENUTEMPLATE* menu)
        : frame(frameWindow), state(parseMenu(menu)) {}
    HWND frame;
    MenuState state;
    HWND pullDown = NULLHANDLE;
    int pullDownFor = -1; // the bar item whose pull-down is shown
    int pullDownLit = -1; // the row it shows highlighted
    bool haveCapture = false;
};

MenuBar* barOf(HWND hwnd) { return static_cast<MenuBar*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

POINTL pointFrom(MPARAM mp1) { return POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))}; }

void closePullDown(HWND hwnd, MenuBar& bar) {
    if (bar.pullDown) {
        const HWND pullDown = bar.pullDown;
        bar.pullDown = NULLHANDLE;
        bar.pullDownFor = bar.pullDownLit = -1;
        WinDestroyWindow(pullDown);
        // A host without a window manager of its own may have handed the keyboard to the
        // pull-down's surface; raising the frame gives it back.
        WinSetWindowPos(bar.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    }
    if (bar.haveCapture) {
        bar.haveCapture = false;
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
}

void openPullDown(HWND hwnd, MenuBar& bar) {
    const int index = bar.state.barIndex();
    const MenuItem& menu = bar.state.bar()[size_t(index)];
    const auto edges = MenuLayout::barItems(bar.state.bar());
    POINTL corner{edges[size_t(index)].first, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
    const LONG width = MenuLayout::pullDownWidth(menu), height = MenuLayout::pullDownHeight(menu);
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG x = std::max<LONG>(0, std::min<LONG>(corner.x, screen - width));
    const LONG y = std::max<LONG>(0, corner.y - height);
    // Named after its bar item, so that tools and tests can tell the pull-downs apart.
    const std::string title = parseMnemonic(menu.label()).shown;
    // Disabled, so that it never becomes the active window nor takes the focus from the
    // client: the bar holds the capture and answers the pull-down's mouse input itself.
    bar.pullDown = WinCreateWindow(HWND_DESKTOP, kPullDownClass, title.c_str(), WS_DISABLED, x, y,
                                   width, height, bar.frame, HWND_TOP, 0, &bar, nullptr);
    bar.pullDownFor = index;
    bar.pullDownLit = bar.state.itemIndex();
    if (bar.pullDown) WinShowWindow(bar.pullDown, TRUE);
    // The bar follows the mouse anywhere while a pull-down is open, to close it on a click
    // elsewhere.
    WinSetCapture(HWND_DESKTOP, hwnd);
    bar.haveCapture = true;
}

// Brings the windows in line with the menu state after every change.
void sync(HWND hwnd, MenuBar& bar) {
    const bool open = bar.state.mode() == MenuState::Mode::Open;
    if (!open || bar.pullDownFor != bar.state.barIndex()) closePullDown(hwnd, bar);
    if (open && !bar.pullDown) openPullDown(hwnd, bar);
    if (bar.pullDown && bar.pullDownLit != bar.state.itemIndex()) {
        bar.pullDownLit = bar.state.itemIndex();
        WinInvalidateRect(bar.pullDown, nullptr, FALSE);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void finish(HWND hwnd, MenuBar& bar, const MenuState::Result& result, bool mouse) {
    sync(hwnd, bar);
    if (result.command != MIT_NONE)
        WinPostMsg(bar.frame, WM_COMMAND, MPFROMSHORT(USHORT(result.command)),
                   MPFROM2SHORT(CMDSRC_MENU, mouse ? TRUE : FALSE));
}

// Which pull-down row lies under a point given in the bar's coordinates; -2 when the point is
// not on the pull-down at all.
int pullDownRowAt(HWND hwnd, const MenuBar& bar, POINTL p) {
    if (!bar.pullDown) return -2;
    WinMapWindowPoints(hwnd, bar.pullDown, &p, 1);
    RECTL r{};
    WinQueryWindowRect(bar.pullDown, &r);
    if (p.x < r.xLeft || p.x >= r.xRight || p.y < r.yBottom || p.y >= r.yTop) return -2;
    return MenuLayout::rowAt(bar.state.bar()[size_t(bar.pullDownFor)], r.yTop - 1 - p.y);
}

bool onBar(HWND hwnd, POINTL p) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop;
}

MRESULT onMouse(HWND hwnd, MenuBar& bar, ULONG msg, POINTL p) {
    const bool barHit = onBar(hwnd, p);
    const int row = pullDownRowAt(hwnd, bar, p);
    const int item = barHit ? MenuLayout::barItemAt(bar.state.bar(), p.x) : -1;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (barHit)
            finish(hwnd, bar, bar.state.pressBar(item), true);
        else if (row != -2) {
            bar.state.hoverItem(row);
            sync(hwnd, bar);
        } else {
            bar.state.cancel(); // a click anywhere else closes the menu
            sync(hwnd, bar);
        }
        return TRUE;
    case WM_BUTTON1UP:
        if (row >= 0) finish(hwnd, bar, bar.state.releaseOnItem(row), true);
        return TRUE;
    case WM_MOUSEMOVE:
        if (bar.state.mode() != MenuState::Mode::Open) break;
        if (barHit)
            bar.state.hoverBar(item);
        else if (row != -2)
            bar.state.hoverItem(row);
        sync(hwnd, bar);
        return TRUE;
    }
    return WinDefWindowProc(hwnd, msg, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), MPVOID);
}

MRESULT menuBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MenuBar* bar = barOf(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto made = std::make_unique<MenuBar>(WinQueryWindow(hwnd, QW_PARENT),
                                              reinterpret_cast<const MENUTEMPLATE*>(mp1));
        WinSetWindowPtr(hwnd, QWL_USER, made.release());
        return 0;
    }
    case WM_DESTROY:
        if (bar) {
            closePullDown(hwnd, *bar);
            WinSetWindowPtr(hwnd, QWL_USER, nullptr);
            delete bar;
        }
        return 0;
    case WM_PAINT: {
        RECTL update{};
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        RECTL all{};
        WinQueryWindowRect(hwnd, &all);
        if (bar) drawMenuBar(hps, all, bar->state);
        WinEndPaint(hps);
        return 0;
    }
    case WM_CHAR: {
        if (!bar) return FALSE;
        MenuKey key;
        key.flags = SHORT1FROMMP(mp1);
        key.character = SHORT1FROMMP(mp2);
        key.virtualKey = SHORT2FROMMP(mp2);
        const MenuState::Result result = bar->state.key(key);
        if (!result.used) return FALSE;
        finish(hwnd, *bar, result, false);
        return TRUE;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_MOUSEMOVE:
        if (bar) return onMouse(hwnd, *bar, msg, pointFrom(mp1));
        break;
    case WM_SIZE:
        // The frame was resized under an open menu: the pull-down would hang in the wrong place.
        if (bar && bar->state.mode() != MenuState::Mode::Idle) {
            bar->state.cancel();
            sync(hwnd, *bar);
        }
        break;
    case WM_SHOW:
    case WM_ENABLE:
        // A bar that disappears or is disabled takes its pull-down with it; so does a bar whose
        // frame is disabled (the frame passes its WM_ENABLE on).
        if (bar && !mp1 && bar->state.mode() != MenuState::Mode::Idle) {
            bar->state.cancel();
            sync(hwnd, *bar);
        }
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT pullDownProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        WinSetWindowPtr(hwnd, QWL_USER, reinterpret_cast<PVOID>(mp1));
        return 0;
    case WM_PAINT: {
        RECTL update{};
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        const auto* bar = static_cast<const MenuBar*>(WinQueryWindowPtr(hwnd, QWL_USER));
        RECTL all{};
        WinQueryWindowRect(hwnd, &all);
        if (bar && bar->pullDownFor >= 0)
            drawPullDown(hps, all.xRight, all.yTop, bar->state.bar()[size_t(bar->pullDownFor)],
                         bar->state.itemIndex());
        WinEndPaint(hps);
        return 0;
    }
    case WM_CHAR: {
        // Keys belong to the menu bar while its pull-down is open.
        const auto* bar = static_cast<const MenuBar*>(WinQueryWindowPtr(hwnd, QWL_USER));
        return bar ? WinSendMsg(WinWindowFromID(bar->frame, FID_MENU), msg, mp1, mp2) : FALSE;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_MOUSEMOVE: {
        // Should the mouse come here rather than to the capturing bar, the bar still decides.
        const auto* bar = static_cast<const MenuBar*>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (!bar) break;
        HWND barWindow = WinWindowFromID(bar->frame, FID_MENU);
        POINTL p = pointFrom(mp1);
        WinMapWindowPoints(hwnd, barWindow, &p, 1);
        return WinSendMsg(barWindow, msg, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), mp2);
    }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

void registerMenuClass() {
    WinRegisterClass(NULLHANDLE, WC_MENU, menuBarProc, 0, sizeof(void*));
    WinRegisterClass(NULLHANDLE, kPullDownClass, pullDownProc, 0, sizeof(void*));
}

HWND createMenuBar(HWND frame, const MENUTEMPLATE* menu) {
    RECTL r{};
    WinQueryWindowRect(frame, &r);
    return WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE, 0, 0, r.xRight, menuBarHeight(), frame,
                           HWND_TOP, FID_MENU, const_cast<MENUTEMPLATE*>(menu), nullptr);
}

bool menuBarInUse(HWND menuBar) {
    const MenuBar* bar = barOf(menuBar);
    return bar && bar->state.mode() != MenuState::Mode::Idle;
}

namespace {
// The bar's record, only for a window of the menu bar's class.
const MenuBar* checkedBarOf(HWND hwnd) {
    WindowManager* wm = windowManager();
    const Window* w = wm ? wm->find(hwnd) : nullptr;
    return w && w->windowClass && w->windowClass->name == WC_MENU ? barOf(hwnd) : nullptr;
}
} // namespace

const MenuState* menuStateOf(HWND menuBar) {
    const MenuBar* bar = checkedBarOf(menuBar);
    return bar ? &bar->state : nullptr;
}

HWND pullDownOf(HWND menuBar) {
    const MenuBar* bar = checkedBarOf(menuBar);
    return bar ? bar->pullDown : NULLHANDLE;
}

int menuBarHeight() { return 20; }

} // namespace pm
