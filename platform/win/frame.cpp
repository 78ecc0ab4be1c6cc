// The standard frame window: layout of menu bar and client, its decorations, and the messages
// it passes on to its client.
#include "win/frame.h"

#include "gpi/paint_target.h"
#include "pmgpi.h"
#include "win/hooks.h"
#include "win/window_manager.h"

namespace pm {

namespace {
constexpr LONG kTitleColorActive = SYSCLR_ACTIVETITLE;
constexpr LONG kTitleColorInactive = SYSCLR_INACTIVETITLE;

void fill(HPS hps, LONG l, LONG b, LONG r, LONG t, LONG color) {
    RECTL rect{l, b, r, t};
    if (!isEmpty(rect)) WinFillRect(hps, &rect, color);
}

// A raised bevel: light top and left edges, dark bottom and right edges, one pixel wide.
void bevel(HPS hps, const RECTL& r, LONG light, LONG dark) {
    fill(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, light);
    fill(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, light);
    fill(hps, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1, dark);
    fill(hps, r.xRight - 1, r.yBottom, r.xRight, r.yTop, dark);
}

Window* frameWindow(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* w = wm ? wm->find(hwnd) : nullptr;
    return w && w->frame ? w : nullptr;
}

// The frame's parts are its children with the frame ids.
HWND menuOf(HWND frame) { return WinWindowFromID(frame, FID_MENU); }
HWND clientOf(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }
} // namespace

bool isDialogFrame(const Window& frame) {
    return frame.frame && (frame.frame->flags & FCF_DLGBORDER) && !frame.frame->standard;
}

FrameInsets frameInsets(const Window& frame) {
    FrameInsets in;
    if (!frame.frame) return in;
    ULONG flags = frame.frame->flags;
    int border = (flags & (FCF_SIZEBORDER | FCF_DLGBORDER)) ? kFrameBorder
                 : (flags & FCF_BORDER)                     ? kThinBorder
                                                            : 0;
    in.left = in.right = in.bottom = in.top = border;
    if (flags & FCF_TITLEBAR) in.top += kTitleBarHeight;
    return in;
}

RECTL frameInterior(HWND frame) {
    Window* w = frameWindow(frame);
    if (!w) return RECTL{0, 0, 0, 0};
    FrameInsets in = frameInsets(*w);
    RECTL r{in.left, in.bottom, w->cx - in.right, w->cy - in.top};
    if (isEmpty(r)) return RECTL{in.left, in.bottom, in.left, in.bottom};
    return r;
}

RECTL frameClientArea(HWND frame) {
    RECTL r = frameInterior(frame);
    Window* w = frameWindow(frame);
    if (!w) return r;
    if (Window* menu = windowManager()->find(menuOf(frame)); menu && (menu->style & WS_VISIBLE))
        r.yTop = std::max<LONG>(r.yBottom, r.yTop - menuBarHeight());
    return r;
}

void layoutFrame(HWND frame) {
    WindowManager* wm = windowManager();
    Window* w = frameWindow(frame);
    if (!w) return;
    RECTL inside = frameInterior(frame);
    if (Window* menu = wm->find(menuOf(frame))) {
        LONG height = menuBarHeight();
        wm->setPosition(menu->handle, NULLHANDLE, inside.xLeft, inside.yTop - height,
                        inside.xRight - inside.xLeft, height, SWP_MOVE | SWP_SIZE);
    }
    w = frameWindow(frame);
    if (!w) return;
    RECTL client = frameClientArea(frame);
    if (HWND c = clientOf(frame))
        wm->setPosition(c, NULLHANDLE, client.xLeft, client.yBottom, client.xRight - client.xLeft,
                        client.yTop - client.yBottom, SWP_MOVE | SWP_SIZE);
}

RECTL titleBarRect(HWND frame) {
    Window* w = frameWindow(frame);
    if (!w || !(w->frame->flags & FCF_TITLEBAR)) return RECTL{0, 0, 0, 0};
    FrameInsets in = frameInsets(*w);
    int border = in.left;
    return RECTL{border, w->cy - in.top, w->cx - border, w->cy - border};
}

RECTL closeBoxRect(HWND frame) {
    Window* w = frameWindow(frame);
    if (!w || !(w->frame->flags & FCF_SYSMENU)) return RECTL{0, 0, 0, 0};
    RECTL bar = titleBarRect(frame);
    if (isEmpty(bar)) return bar;
    LONG margin = (kTitleBarHeight - kCloseBoxSize) / 2;
    return RECTL{bar.xRight - margin - kCloseBoxSize, bar.yBottom + margin, bar.xRight - margin,
                 bar.yBottom + margin + kCloseBoxSize};
}

RECTL systemMenuRect(HWND frame) {
    Window* w = frameWindow(frame);
    if (!w || !(w->frame->flags & FCF_SYSMENU)) return RECTL{0, 0, 0, 0};
    RECTL bar = titleBarRect(frame);
    if (isEmpty(bar)) return bar;
    LONG margin = (kTitleBarHeight - 16) / 2;
    return RECTL{bar.xLeft + margin, bar.yBottom + margin, bar.xLeft + margin + 16,
                 bar.yBottom + margin + 16};
}

static void paintDecorations(HWND hwnd, HPS hps) {
    WindowManager* wm = windowManager();
    Window* w = frameWindow(hwnd);
    if (!w) return;
    FrameInsets in = frameInsets(*w);
    RECTL all{0, 0, w->cx, w->cy};
    // Border: a light grey band with a raised edge outside and a sunken edge inside.
    if (in.left > 0) {
        fill(hps, 0, 0, w->cx, in.bottom, SYSCLR_BUTTONMIDDLE);
        fill(hps, 0, w->cy - in.left, w->cx, w->cy, SYSCLR_BUTTONMIDDLE);
        fill(hps, 0, 0, in.left, w->cy, SYSCLR_BUTTONMIDDLE);
        fill(hps, w->cx - in.right, 0, w->cx, w->cy, SYSCLR_BUTTONMIDDLE);
        if (in.left >= 2) {
            bevel(hps, all, SYSCLR_BUTTONLIGHT, CLR_BLACK);
            RECTL inner{in.left - 1, in.bottom - 1, w->cx - in.right + 1, w->cy - in.left + 1};
            bevel(hps, inner, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
        } else {
            bevel(hps, all, CLR_BLACK, CLR_BLACK);
        }
    }
    RECTL bar = titleBarRect(hwnd);
    if (!isEmpty(bar)) {
        bool active = wm->activeWindow() == hwnd;
        WinFillRect(hps, &bar, active ? kTitleColorActive : kTitleColorInactive);
        RECTL textArea = bar;
        RECTL sys = systemMenuRect(hwnd);
        RECTL close = closeBoxRect(hwnd);
        if (!isEmpty(sys)) textArea.xLeft = sys.xRight + 2;
        if (!isEmpty(close)) textArea.xRight = close.xLeft - 2;
        const RECTL constArea = textArea;
        WinDrawText(hps, -1, w->text.c_str(), &constArea, SYSCLR_ACTIVETITLETEXT, 0,
                    DT_CENTER | DT_VCENTER);
        if (!isEmpty(close)) {
            fill(hps, close.xLeft, close.yBottom, close.xRight, close.yTop, SYSCLR_BUTTONMIDDLE);
            bevel(hps, close, SYSCLR_BUTTONLIGHT, CLR_BLACK);
            // The cross: two diagonals, two pixels thick.
            GpiSetColor(hps, CLR_BLACK);
            for (int t = 0; t < 2; ++t) {
                POINTL a{close.xLeft + 4 + t, close.yBottom + 4},
                    b{close.xRight - 5 + t, close.yTop - 5};
                GpiMove(hps, &a);
                GpiLine(hps, &b);
                POINTL c{close.xLeft + 4 + t, close.yTop - 5},
                    d{close.xRight - 5 + t, close.yBottom + 4};
                GpiMove(hps, &c);
                GpiLine(hps, &d);
            }
        }
        if (!isEmpty(sys)) {
            const Framebuffer& icon = w->frame->smallIcon;
            if (icon.width() > 0) {
                // The program's icon, drawn straight into the frame's picture.
                POINTL origin = wm->originInTopLevel(hwnd);
                Framebuffer& fb = wm->topLevelOf(hwnd)->framebuffer;
                for (int y = 0; y < icon.height(); ++y)
                    for (int x = 0; x < icon.width(); ++x) {
                        LONG wx = sys.xLeft + x, wy = sys.yTop - 1 - y;
                        fb.set(origin.x + wx, fb.height() - 1 - (origin.y + wy), icon.at(x, y));
                    }
            } else {
                fill(hps, sys.xLeft, sys.yBottom, sys.xRight, sys.yTop, SYSCLR_BUTTONMIDDLE);
                bevel(hps, sys, SYSCLR_BUTTONLIGHT, CLR_BLACK);
                fill(hps, sys.xLeft + 3, sys.yBottom + 7, sys.xRight - 3, sys.yBottom + 9,
                     CLR_BLACK);
            }
        }
    }
}

static void paintFrame(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* w = frameWindow(hwnd);
    if (!w) return;
    RectList invalid = w->invalid;
    HWND client = clientOf(hwnd);
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    paintDecorations(hwnd, hps);
    Window* c = wm->find(client);
    if (!c) {
        // A dialog or a frame without client shows its face colour inside.
        RECTL inside = frameInterior(hwnd);
        WinFillRect(hps, &inside, isDialogFrame(*w) ? SYSCLR_DIALOGBACKGROUND : SYSCLR_WINDOW);
    }
    WinEndPaint(hps);
    if (!c || !(c->style & WS_VISIBLE)) return;
    // The client's background: it may ask the frame to fill it with the window colour.
    RectList clip;
    for (const RECTL& r : invalid) clip.push_back(offset(r, -c->x, -c->y));
    PaintTarget target;
    Window* top = wm->topLevelOf(client);
    target.framebuffer = &top->framebuffer;
    POINTL origin = wm->originInTopLevel(client);
    target.originX = origin.x;
    target.originY = origin.y;
    target.clip = intersect(wm->visibleRegion(client), clip);
    if (target.clip.empty()) return;
    top->pictureChanged = true;
    HPS erase = createPresentationSpace(target);
    RECTL area{0, 0, c->cx, c->cy};
    if (wm->send(client, WM_ERASEBACKGROUND, static_cast<MPARAM>(erase),
                 reinterpret_cast<MPARAM>(&area)))
        WinFillRect(erase, &area, SYSCLR_WINDOW);
    destroyPresentationSpace(erase);
}

MRESULT frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    WindowManager* wm = windowManager();
    Window* w = frameWindow(hwnd);
    if (!w) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_SIZE:
        layoutFrame(hwnd);
        return 0;
    case WM_PAINT:
        paintFrame(hwnd);
        return 0;
    case WM_ACTIVATE: {
        // The title bar changes colour.
        RECTL bar = titleBarRect(hwnd);
        if (!isEmpty(bar)) wm->invalidate(hwnd, &bar, false);
        return 0;
    }
    case WM_COMMAND:
        if (HWND client = clientOf(hwnd)) return wm->send(client, msg, mp1, mp2);
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) {
            if (!wm->isEnabledForInput(hwnd)) return 0;
            return WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
        }
        return 0;
    case WM_CLOSE:
        if (HWND client = clientOf(hwnd)) return wm->send(client, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
        // Keys nobody below used go to the menu bar (F10, Alt, Alt+letter).
        // The menu bar passes on what it does not use to its parent, this frame: such a key
        // ends here.
        if (HWND menu = menuOf(hwnd); menu && !w->frame->offeringToMenu) {
            w->frame->offeringToMenu = true;
            MRESULT used = wm->send(menu, msg, mp1, mp2);
            if (Window* still = frameWindow(hwnd)) still->frame->offeringToMenu = false;
            return used;
        }
        return FALSE;
    case WM_ENABLE:
        // A frame disabled under an open menu (a modal dialog came up) closes the menu at once:
        // the dialog takes the keyboard and the mouse, and the bar must let go of the capture.
        if (!mp1)
            if (HWND menu = menuOf(hwnd)) wm->send(menu, WM_ENABLE, FALSE, MPVOID);
        return 0;
    case WM_ERASEBACKGROUND:
        return FALSE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm
