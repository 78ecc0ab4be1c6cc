// Invalid regions, the visible part of a window, and presentation spaces for painting.
#include "gpi/paint_target.h"
#include "win/window_manager.h"

namespace pm {

namespace {
bool clipsChildren(const Window& w) {
    return (w.style & WS_CLIPCHILDREN) ||
           (w.windowClass && (w.windowClass->style & CS_CLIPCHILDREN));
}
bool clipsSiblings(const Window& w) {
    return (w.style & WS_CLIPSIBLINGS) ||
           (w.windowClass && (w.windowClass->style & CS_CLIPSIBLINGS));
}
RECTL ownRect(const Window& w) { return RECTL{0, 0, w.cx, w.cy}; }
} // namespace

void WindowManager::invalidate(HWND hwnd, const RECTL* rect, bool includeChildren) {
    if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP) {
        for (HWND top : topLevels_) invalidate(top, nullptr, true);
        return;
    }
    Window* w = find(hwnd);
    if (!w) return;
    RECTL area = rect ? intersect(*rect, ownRect(*w)) : ownRect(*w);
    if (isEmpty(area)) return;
    unite(w->invalid, area);
    if (!includeChildren && clipsChildren(*w)) return;
    // A parent that does not clip its children paints over them, so they are painted again.
    for (HWND child : std::vector<HWND>(w->children)) {
        Window* c = find(child);
        if (!c) continue;
        RECTL inChild = offset(area, -c->x, -c->y);
        invalidate(child, &inChild, includeChildren);
    }
}

void WindowManager::validate(HWND hwnd, const RECTL* rect, bool includeChildren) {
    Window* w = find(hwnd);
    if (!w) return;
    RECTL area = rect ? *rect : ownRect(*w);
    w->invalid = subtract(w->invalid, area);
    if (!includeChildren) return;
    for (HWND child : w->children) {
        Window* c = find(child);
        if (!c) continue;
        RECTL inChild = offset(area, -c->x, -c->y);
        validate(child, &inChild, true);
    }
}

void WindowManager::paintCandidates(HWND hwnd, HWND& found) {
    Window* w = find(hwnd);
    if (!w || found || !(w->style & WS_VISIBLE)) return;
    if (!w->invalid.empty()) {
        found = hwnd;
        return;
    }
    for (HWND child : w->children) paintCandidates(child, found);
}

bool WindowManager::waitsForPaint(HWND hwnd) {
    HWND found = NULLHANDLE;
    paintCandidates(hwnd, found);
    return found != NULLHANDLE;
}

bool WindowManager::nextPaintMessage(QMSG& qmsg, HWND filter) {
    HWND found = NULLHANDLE;
    if (filter) {
        if (isVisible(filter)) paintCandidates(filter, found);
    } else {
        for (HWND top : topLevels_) paintCandidates(top, found);
    }
    if (!found) return false;
    qmsg = QMSG{};
    qmsg.hwnd = found;
    qmsg.msg = WM_PAINT;
    qmsg.time = now();
    return true;
}

void WindowManager::updateWindow(HWND hwnd) {
    // Paints the window and its children now, parents first.
    for (int guard = 0; guard < 64; ++guard) {
        HWND found = NULLHANDLE;
        if (isVisible(hwnd)) paintCandidates(hwnd, found);
        if (!found) return;
        QMSG q{};
        q.hwnd = found;
        q.msg = WM_PAINT;
        dispatch(q);
    }
}

RectList WindowManager::visibleRegion(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !isVisible(hwnd)) return {};
    RectList region{ownRect(*w)};
    // Each ancestor cuts the window to its own area; clipping siblings above cut holes.
    LONG ox = 0, oy = 0; // origin of the current window in hwnd's coordinates
    for (Window* a = w; a && a->parent != HWND_DESKTOP;) {
        Window* p = find(a->parent);
        if (!p) break;
        ox -= a->x;
        oy -= a->y;
        region = intersect(region, RECTL{ox, oy, ox + p->cx, oy + p->cy});
        if (clipsSiblings(*a)) {
            auto self = std::find(p->children.begin(), p->children.end(), a->handle);
            for (auto it = self == p->children.end() ? self : self + 1; it != p->children.end();
                 ++it) {
                Window* s = find(*it);
                if (!s || !(s->style & WS_VISIBLE)) continue;
                region = subtract(
                    region, RECTL{ox + s->x, oy + s->y, ox + s->x + s->cx, oy + s->y + s->cy});
            }
        }
        a = p;
    }
    if (clipsChildren(*w)) {
        for (HWND child : w->children) {
            Window* c = find(child);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            region = subtract(region, RECTL{c->x, c->y, c->x + c->cx, c->y + c->cy});
        }
    }
    return region;
}

static PaintTarget targetFor(WindowManager& wm, Window& w, RectList clip) {
    PaintTarget target;
    Window* top = wm.topLevelOf(w.handle);
    target.framebuffer = &top->framebuffer;
    POINTL origin = wm.originInTopLevel(w.handle);
    target.originX = origin.x;
    target.originY = origin.y;
    target.clip = std::move(clip);
    top->pictureChanged = true;
    return target;
}

HPS WindowManager::beginPaint(HWND hwnd, RECTL* update) {
    Window* w = find(hwnd);
    if (!w) return NULLHANDLE;
    RectList invalid = std::move(w->invalid);
    w->invalid.clear();
    if (update) *update = boundingBox(invalid);
    HPS hps =
        createPresentationSpace(targetFor(*this, *w, intersect(visibleRegion(hwnd), invalid)));
    if (hps) paintSpaces_[hps] = hwnd;
    return hps;
}

HPS WindowManager::getPS(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return NULLHANDLE;
    HPS hps = createPresentationSpace(targetFor(*this, *w, visibleRegion(hwnd)));
    if (hps) paintSpaces_[hps] = hwnd;
    return hps;
}

bool WindowManager::releasePS(HPS hps) {
    auto it = paintSpaces_.find(hps);
    if (it == paintSpaces_.end()) return false;
    paintSpaces_.erase(it);
    destroyPresentationSpace(hps);
    return true;
}

} // namespace pm
