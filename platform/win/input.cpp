// Input from the back end: pointer and keyboard events become messages for the window they are
// for; the other events (close, move, resize, activation) act on the top-level window at once.
#include "win/frame.h"
#include "win/menu.h"
#include "win/surfaces.h"
#include "win/window_manager.h"

#include <algorithm>

namespace pm {

namespace {
bool isModifierKey(uint32_t vk) { return vk == VK_ALT || vk == VK_SHIFT || vk == VK_CTRL; }

USHORT keyFlags(const BackendEvent& e) {
    USHORT fs = 0;
    if (e.virtualKey) fs |= KC_VIRTUALKEY;
    if (e.character) fs |= KC_CHAR;
    if (e.modifiers & ModShift) fs |= KC_SHIFT;
    if (e.modifiers & ModCtrl) fs |= KC_CTRL;
    if (e.modifiers & ModAlt) fs |= KC_ALT;
    return fs;
}
// The shown dialog that keeps a disabled top-level window from taking input: the topmost one
// whose owner lies in that window. NULLHANDLE when there is none.
HWND blockingDialogOf(WindowManager& wm, HWND disabledTop) {
    std::vector<HWND> tops = wm.topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = wm.find(*it);
        if (!w || *it == disabledTop || !w->frame || !wm.isVisible(*it)) continue;
        Window* ownerTop = wm.topLevelOf(w->owner);
        if (ownerTop && ownerTop->handle == disabledTop && wm.isEnabledForInput(*it)) return *it;
    }
    return NULLHANDLE;
}
} // namespace

// A click on, or the activation of, a window that a modal dialog keeps disabled brings that
// dialog back to the top, so it is never lost behind its owner.
void WindowManager::raiseBlockingDialog(HWND disabledTop) {
    HWND dialog = blockingDialogOf(*this, disabledTop);
    if (!dialog) return;
    raise(dialog);
    activate(dialog);
}

void WindowManager::takeBackendEvent(const BackendEvent& event) {
    using T = BackendEvent::Type;
    HWND top = windowFromSurface(event.surface);
    Window* w = find(top);
    switch (event.type) {
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp:
    case T::KeyDown:
    case T::KeyUp: {
        POINTL desktop{};
        if (w)
            desktop = mapPoint(top, HWND_DESKTOP, surfaceToWindow(*backend_, *w, event.x, event.y));
        input_.push_back(QueuedInput{event, desktop, hostFocusChanges_});
        return;
    }
    case T::CloseRequest:
        ++hostFocusChanges_;
        // A disabled window (the owner of a modal dialog) ignores its close box.
        if (w && isEnabledForInput(top))
            post(top, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROMSHORT(CMDSRC_OTHER));
        return;
    case T::Moved:
        if (w) {
            FrameInsets hidden = hostHiddenInsets(*backend_, *w);
            LONG x = event.x - hidden.left;
            LONG y = backend_->screenHeight() - (event.y - hidden.top) - w->cy;
            hostPlacing_ = top;
            setPosition(top, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
            hostPlacing_ = NULLHANDLE;
        }
        return;
    case T::Resized:
        if (w) {
            FrameInsets hidden = hostHiddenInsets(*backend_, *w);
            LONG cx = event.width + hidden.left + hidden.right;
            LONG cy = event.height + hidden.top + hidden.bottom;
            // Keep the top edge where it is: window positions count from the bottom.
            LONG y = w->y + w->cy - cy;
            hostPlacing_ = top;
            setPosition(top, NULLHANDLE, w->x, y, cx, cy, SWP_MOVE | SWP_SIZE);
            hostPlacing_ = NULLHANDLE;
        }
        return;
    case T::FocusGained:
        ++hostFocusChanges_;
        if (w && isEnabledForInput(top))
            activate(top);
        else if (w)
            raiseBlockingDialog(top);
        return;
    case T::Exposed:
        if (w) w->pictureChanged = true;
        return;
    case T::Quit:
        post(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
        return;
    case T::FocusLost:
        ++hostFocusChanges_;
        return;
    case T::None:
        return;
    }
}

// The deepest shown child of hwnd under the point (hwnd coordinates), topmost first.
static HWND hitTest(WindowManager& wm, HWND hwnd, POINTL p) {
    Window* w = wm.find(hwnd);
    if (!w) return NULLHANDLE;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = wm.find(*it);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (contains(RECTL{c->x, c->y, c->x + c->cx, c->y + c->cy}, p.x, p.y))
            return hitTest(wm, c->handle, POINTL{p.x - c->x, p.y - c->y});
    }
    return hwnd;
}

// Moves the frame being dragged so that the grabbed point lies under p (desktop coordinates),
// keeping its title bar within reach on the screen.
void WindowManager::dragFrameTo(POINTL p) {
    Window* w = find(frameDrag_.hwnd);
    if (!w) return;
    constexpr LONG kKeptOnScreen = 32;
    const LONG screenW = backend_->screenWidth(), screenH = backend_->screenHeight();
    LONG x = frameDrag_.x + (p.x - frameDrag_.grab.x);
    LONG y = frameDrag_.y + (p.y - frameDrag_.grab.y);
    x = std::clamp<LONG>(x, kKeptOnScreen - w->cx, screenW - kKeptOnScreen);
    // y + cy is the frame's top edge: never above the screen, never below its title bar.
    y = std::clamp<LONG>(y, frameInsets(*w).top - w->cy, screenH - w->cy);
    if (x != w->x || y != w->y) setPosition(w->handle, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}

bool WindowManager::nextInputMessage(QMSG& qmsg) {
    using T = BackendEvent::Type;
    while (!input_.empty()) {
        BackendEvent e = input_.front().event;
        const POINTL desktop = input_.front().desktop;
        const uint32_t focusChanges = input_.front().focusChanges;
        input_.pop_front();
        qmsg = QMSG{};
        qmsg.time = now();

        if (e.type == T::KeyDown || e.type == T::KeyUp) {
            bool lonelyAltRelease = false;
            if (e.type == T::KeyDown) {
                altAlone_ = e.virtualKey == VK_ALT;
                altPressedAt_ = focusChanges;
                if (isModifierKey(e.virtualKey)) continue;
            } else {
                lonelyAltRelease =
                    e.virtualKey == VK_ALT && altAlone_ && altPressedAt_ == focusChanges;
                altAlone_ = false;
                if (!lonelyAltRelease) continue;
            }
            HWND target = find(focus_) ? focus_ : active_;
            if (!find(target) || !isEnabledForInput(target)) continue;
            Window* top = topLevelOf(target);
            if (!top || !isEnabledForInput(top->handle)) continue;
            // While its menu is in use the keyboard belongs to the menu bar, as if the bar held
            // the focus: the window with the focus must not take the menu's arrows and Enter.
            if (top->frame && find(top->frame->menu) && menuBarInUse(top->frame->menu))
                target = top->frame->menu;
            USHORT fs = keyFlags(e);
            if (lonelyAltRelease) fs = KC_KEYUP | KC_VIRTUALKEY;
            qmsg.hwnd = target;
            qmsg.msg = WM_CHAR;
            qmsg.mp1 = MPFROM2SHORT(fs, 1);
            qmsg.mp2 = MPFROM2SHORT(e.character, e.virtualKey);
            if (!lonelyAltRelease) translateAccelerator(qmsg);
            return true;
        }

        if (e.type == T::MouseDown) altAlone_ = false; // any button
        HWND topHandle = windowFromSurface(e.surface);
        Window* top = find(topHandle);
        if (!top) continue;
        if (e.type == T::MouseDown && e.button != 1) continue;
        if (e.type == T::MouseUp && e.button != 1) continue;
        POINTL inTop = surfaceToWindow(*backend_, *top, e.x, e.y);
        if (frameDrag_.hwnd) {
            // The frame follows the pointer until the button is released.
            if (e.type == T::MouseUp || !find(frameDrag_.hwnd)) {
                frameDrag_ = {};
            } else if (e.type == T::MouseMove) {
                dragFrameTo(desktop);
            }
            continue;
        }
        HWND target = find(capture_) ? capture_ : hitTest(*this, topHandle, inTop);
        if (!find(target)) continue;
        if (e.type != T::MouseMove) {
            // Windows that are disabled, or inside a disabled frame, take no clicks; a click on
            // the owner of a modal dialog brings the dialog to the top.
            if (!isEnabledForInput(target)) {
                if (e.type == T::MouseDown && !isEnabledForInput(topHandle))
                    raiseBlockingDialog(topHandle);
                continue;
            }
            // A click makes its window the active one, unless that window cannot take input
            // at all: a menu's pull-down is disabled for that reason, and its clicks belong to
            // the menu bar holding the capture, in the frame that stays active.
            if (e.type == T::MouseDown && active_ != topHandle && isEnabledForInput(topHandle))
                activate(topHandle);
        }
        if (target == topHandle && top->frame && e.type == T::MouseDown && !find(capture_)) {
            // The frame's own decorations: the close box, or a double click on the system-menu
            // symbol, closes the window.
            bool onSystemMenu = contains(systemMenuRect(topHandle), inTop.x, inTop.y);
            bool doubleClick = onSystemMenu && lastSystemMenuClick_.hwnd == topHandle &&
                               now() - lastSystemMenuClick_.time <= kDoubleClickMs;
            lastSystemMenuClick_ = {onSystemMenu && !doubleClick ? topHandle : NULLHANDLE, now()};
            if (contains(closeBoxRect(topHandle), inTop.x, inTop.y) || doubleClick) {
                post(topHandle, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROMSHORT(CMDSRC_MENU));
                continue;
            }
            if (onSystemMenu) continue;
            if (contains(titleBarRect(topHandle), inTop.x, inTop.y)) {
                // Without a host window manager the platform moves frames by their title bars.
                if (!backend_->hostDecorations()) frameDrag_ = {topHandle, desktop, top->x, top->y};
                continue;
            }
        }
        POINTL p = mapPoint(topHandle, target, inTop);
        qmsg.hwnd = target;
        qmsg.msg = e.type == T::MouseMove   ? WM_MOUSEMOVE
                   : e.type == T::MouseDown ? WM_BUTTON1DOWN
                                            : WM_BUTTON1UP;
        qmsg.mp1 = MPFROM2SHORT(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y));
        qmsg.mp2 = MPFROM2SHORT(0, keyFlags(BackendEvent{.modifiers = e.modifiers}));
        qmsg.ptl = mapPoint(topHandle, HWND_DESKTOP, inTop);
        return true;
    }
    return false;
}

} // namespace pm
