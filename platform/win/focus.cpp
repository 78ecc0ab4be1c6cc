// The keyboard focus and the active top-level window.
#include "win/window_manager.h"

namespace pm {

namespace {
// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    bool& flag_;
};
} // namespace

bool WindowManager::setFocus(HWND hwnd) {
    // A window that asks for the focus while a focus change is being told about gets nothing:
    // two windows that each take the focus back cannot ping-pong.
    if (changingFocus_) return false;
    if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP) {
        if (!focus_) return true;
        FlagScope scope(changingFocus_);
        HWND old = focus_;
        focus_ = NULLHANDLE;
        send(old, WM_SETFOCUS, MPFROMHWND(NULLHANDLE), FALSE);
        return true;
    }
    Window* w = find(hwnd);
    if (!w) return false;
    // Focusing a frame gives the focus to its client.
    if (w->frame) {
        if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) hwnd = client;
    }
    if (!isEnabledForInput(hwnd)) return false;
    if (hwnd == focus_) return true;

    Window* top = topLevelOf(hwnd);
    HWND newActive = top ? top->handle : NULLHANDLE;
    HWND oldActive = active_;
    HWND old = focus_;
    {
        FlagScope scope(changingFocus_);
        focus_ = hwnd;
        if (newActive != oldActive) {
            altAlone_ = false;
            active_ = newActive;
            raise(newActive);
            if (find(oldActive)) send(oldActive, WM_ACTIVATE, FALSE, MPFROMHWND(newActive));
            if (find(newActive)) send(newActive, WM_ACTIVATE, TRUE, MPFROMHWND(oldActive));
        }
        if (find(old)) send(old, WM_SETFOCUS, MPFROMHWND(hwnd), FALSE);
        if (find(hwnd) && focus_ == hwnd) send(hwnd, WM_SETFOCUS, MPFROMHWND(old), TRUE);
    }
    return true;
}

void WindowManager::activate(HWND topLevel) {
    Window* w = find(topLevel);
    if (!w || w->parent != HWND_DESKTOP) return;
    if (active_ == topLevel) {
        raise(topLevel);
        return;
    }
    // The focus moves into the window being activated, which also makes it the active one.
    Window* focusTop = topLevelOf(focus_);
    if ((!focusTop || focusTop->handle != topLevel) && isEnabledForInput(topLevel) &&
        setFocus(topLevel) && active_ == topLevel)
        return;
    HWND old = active_;
    active_ = topLevel;
    altAlone_ = false;
    raise(topLevel);
    if (find(old)) send(old, WM_ACTIVATE, FALSE, MPFROMHWND(topLevel));
    if (find(topLevel)) send(topLevel, WM_ACTIVATE, TRUE, MPFROMHWND(old));
}

} // namespace pm
