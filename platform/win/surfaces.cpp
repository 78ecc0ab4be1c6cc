// Top-level windows on the back end: one surface each, placed on the screen and presented.
#include "win/surfaces.h"

#include "win/frame.h"
#include "win/window_manager.h"

#include <algorithm>

namespace pm {

FrameInsets hostHiddenInsets(Backend& backend, const Window& w) {
    if (!backend.hostDecorations() || !w.frame) return {};
    return frameInsets(w);
}

SurfaceBox surfaceBox(Backend& backend, const Window& w) {
    FrameInsets hidden = hostHiddenInsets(backend, w);
    auto side = [](int length) { return std::clamp(length, 1, Framebuffer::kMaxSide); };
    return {w.x + hidden.left, backend.screenHeight() - (w.y + w.cy) + hidden.top,
            side(w.cx - hidden.left - hidden.right), side(w.cy - hidden.top - hidden.bottom)};
}

void WindowManager::createSurface(Window& w) {
    SurfaceSpec request;
    if (w.frame && !(w.frame->flags & FCF_TITLEBAR))
        request.kind = SurfaceKind::Untitled;
    else if (w.frame)
        request.kind = isDialogFrame(w) ? SurfaceKind::Dialog : SurfaceKind::Frame;
    else
        request.kind = SurfaceKind::Popup;
    request.title = w.text;
    const SurfaceBox place = surfaceBox(*backend_, w);
    request.x = place.x;
    request.y = place.y;
    request.width = place.width;
    request.height = place.height;
    request.resizable = w.frame && (w.frame->flags & FCF_SIZEBORDER);
    if (Window* ownerTop = topLevelOf(w.owner)) request.owner = ownerTop->surface;
    w.surface = backend_->createSurface(request);
    if (w.surface && w.frame && w.frame->icon.width() > 0)
        backend_->setIcon(w.surface, w.frame->icon);
    tellDragArea(w);
}

void WindowManager::tellDragArea(Window& w) {
    if (!w.surface || !w.frame || backend_->hostDecorations()) return;
    const RECTL bar = titleBarRect(w.handle);
    if (isEmpty(bar)) {
        backend_->setDragArea(w.surface, 0, 0, 0, 0);
        return;
    }
    const RECTL menu = systemMenuRect(w.handle), close = closeBoxRect(w.handle);
    const LONG left = isEmpty(menu) ? bar.xLeft : menu.xRight;
    const LONG right = isEmpty(close) ? bar.xRight : close.xLeft;
    backend_->setDragArea(w.surface, left, w.cy - bar.yTop, std::max<LONG>(0, right - left),
                          bar.yTop - bar.yBottom);
}

void WindowManager::placeSurface(Window& w) {
    if (!w.surface) return;
    if (hostPlacing_ == w.handle) {
        hostPlacing_ = NULLHANDLE; // once: what the window does about its new size is its own
        w.pictureChanged = true;
        return;
    }
    const SurfaceBox place = surfaceBox(*backend_, w);
    backend_->placeSurface(w.surface, place.x, place.y, place.width, place.height);
    tellDragArea(w);
    w.pictureChanged = true;
}

HWND WindowManager::windowFromSurface(SurfaceId surface) const {
    if (!surface) return NULLHANDLE;
    for (HWND h : topLevels_) {
        auto it = windows_.find(h);
        if (it != windows_.end() && it->second->surface == surface) return h;
    }
    return NULLHANDLE;
}

void WindowManager::presentChanged(bool finishedOnly) {
    for (HWND h : topLevels_) {
        Window* w = find(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (w->surface && !w->pictureChanged) continue; // nothing new to show
        if (finishedOnly && waitsForPaint(h)) continue;
        if (!w->surface) {
            // Made with its first picture, at its size by then: the window appears only once it
            // has something to show, and the host never sees the sizes it went through.
            createSurface(*w);
            if (!w->surface) continue;
            backend_->showSurface(w->surface, true);
            // The window was made active before it had a surface (as a dialog is, before it
            // shows): the host hears of it now.
            if (h == active_) backend_->raiseSurface(w->surface);
            w->surfaceShown = true;
            w->pictureChanged = true;
        }
        if (!w->pictureChanged) continue;
        w->pictureChanged = false;
        FrameInsets hidden = hostHiddenInsets(*backend_, *w);
        if (hidden.left == 0 && hidden.top == 0 && hidden.right == 0 && hidden.bottom == 0) {
            backend_->present(w->surface, w->framebuffer);
            continue;
        }
        // The host draws title bar and border: show the part inside them.
        int width = std::max(1, w->framebuffer.width() - hidden.left - hidden.right);
        int height = std::max(1, w->framebuffer.height() - hidden.top - hidden.bottom);
        Framebuffer inner(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inner.set(x, y, w->framebuffer.at(x + hidden.left, y + hidden.top));
        backend_->present(w->surface, inner);
    }
}

// Surface positions to window positions: the inverse of placeSurface. A window taller than its
// picture can be shows the bottom of itself, so a pointer lands on what it is seen over.
POINTL surfaceToWindow(Backend& backend, const Window& w, int surfaceX, int surfaceY) {
    FrameInsets hidden = hostHiddenInsets(backend, w);
    int x = surfaceX + hidden.left;
    int yFromTop = surfaceY + hidden.top;
    LONG shownHeight = static_cast<LONG>(w.cy);
    if (w.framebuffer.height() > 0)
        shownHeight = std::min<LONG>(shownHeight, w.framebuffer.height());
    return POINTL{x, shownHeight - 1 - yFromTop};
}

} // namespace pm
