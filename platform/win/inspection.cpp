// The window system's read-only view for drivers, taken from the window manager's records.
#include "win/inspection.h"

#include "win/surfaces.h"
#include "win/window_manager.h"

namespace pm::inspect {

namespace {
struct TopLevel {
    WindowManager& wm;
    Window& top;
};

std::optional<TopLevel> topLevelOf(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* top = wm ? wm->topLevelOf(hwnd) : nullptr;
    if (!top) return std::nullopt;
    return TopLevel{*wm, *top};
}
} // namespace

Backend* backend() {
    WindowManager* wm = windowManager();
    return wm ? &wm->backend() : nullptr;
}

std::vector<HWND> topLevelWindows() {
    WindowManager* wm = windowManager();
    return wm ? wm->topLevelWindows() : std::vector<HWND>{};
}

std::vector<HWND> children(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* w = wm ? wm->find(hwnd) : nullptr;
    return w ? w->children : std::vector<HWND>{};
}

std::optional<WindowFacts> facts(HWND hwnd) {
    WindowManager* wm = windowManager();
    Window* w = wm ? wm->find(hwnd) : nullptr;
    if (!w) return std::nullopt;
    WindowFacts f;
    f.id = w->id;
    f.text = w->text;
    f.shown = wm->isVisible(hwnd);
    f.dialog = w->frame && !w->frame->standard;
    f.width = w->cx;
    f.height = w->cy;
    return f;
}

std::optional<SurfacePlace> surfacePlace(HWND hwnd) {
    auto t = topLevelOf(hwnd);
    if (!t) return std::nullopt;
    const Window& w = t->top;
    const SurfaceBox box = surfaceBox(t->wm.backend(), w);
    SurfacePlace place;
    place.surface = w.surface;
    place.x = box.x;
    place.y = box.y;
    place.hidden = hostHiddenInsets(t->wm.backend(), w);
    return place;
}

std::optional<SurfacePoint> surfacePoint(HWND hwnd, int x, int y) {
    auto t = topLevelOf(hwnd);
    if (!t) return std::nullopt;
    const POINTL origin = t->wm.originInTopLevel(hwnd);
    const FrameInsets hidden = hostHiddenInsets(t->wm.backend(), t->top);
    SurfacePoint p;
    p.surface = t->top.surface;
    p.x = origin.x + x - hidden.left;
    p.y = (t->top.cy - 1 - (origin.y + y)) - hidden.top;
    return p;
}

const Framebuffer* picture(HWND hwnd) {
    auto t = topLevelOf(hwnd);
    return t ? &t->top.framebuffer : nullptr;
}

std::optional<uint32_t> pixel(HWND hwnd, int x, int y) {
    auto t = topLevelOf(hwnd);
    if (!t) return std::nullopt;
    const POINTL origin = t->wm.originInTopLevel(hwnd);
    const Framebuffer& fb = t->top.framebuffer;
    return fb.at(origin.x + x, fb.height() - 1 - (origin.y + y));
}

} // namespace pm::inspect
