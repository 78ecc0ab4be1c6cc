// Regions, rectangle fills and one-pixel lines.
#include "graphics.h"

#include <cstdlib>

namespace pm {
namespace {

// Both end points are drawn; one pixel wide.
void drawLine(Canvas& canvas, POINTL from, POINTL to, uint32_t rgb) {
    const LONG dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const LONG sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    LONG error = dx + dy;
    for (POINTL p = from;;) {
        canvas.plot(p.x, p.y, rgb);
        if (p.x == to.x && p.y == to.y) break;
        const LONG twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

} // namespace
} // namespace pm

HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* rects) {
    if (!pm::findSpace(hps) || count < 0 || (count > 0 && !rects)) return NULLHANDLE;
    auto region = std::make_unique<std::vector<RECTL>>();
    for (LONG i = 0; i < count; ++i)
        if (rects[i].xLeft < rects[i].xRight && rects[i].yBottom < rects[i].yTop)
            region->push_back(rects[i]);
    return pm::Graphics::instance().regions.add(std::move(region));
}

LONG GpiPaintRegion(HPS hps, HRGN region) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    const std::vector<RECTL>* rects = pm::Graphics::instance().regions.find(region);
    if (!ps || !rects) return 0;
    // The rectangles of a region may overlap; painting is opaque, so overlap does no harm.
    const uint32_t rgb = pm::colorToRgb(ps->color);
    for (const RECTL& r : *rects) ps->canvas.fill(r, rgb);
    return 1;
}

BOOL GpiDestroyRegion(HPS, HRGN region) { return pm::Graphics::instance().regions.remove(region); }

LONG GpiLine(HPS hps, const POINTL* point) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || !point) return 0;
    pm::drawLine(ps->canvas, ps->position, *point, pm::colorToRgb(ps->color));
    ps->position = *point;
    return 1;
}

LONG GpiPolyLineDisjoint(HPS hps, LONG count, const POINTL* points) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || count < 0 || (count > 0 && !points)) return 0;
    const uint32_t rgb = pm::colorToRgb(ps->color);
    for (LONG i = 0; i + 1 < count; i += 2) pm::drawLine(ps->canvas, points[i], points[i + 1], rgb);
    if (count > 0) ps->position = points[count - 1];
    return 1;
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || !rect) return FALSE;
    ps->canvas.fill(*rect, pm::colorToRgb(color));
    return TRUE;
}
