// Clipped pixel drawing in window coordinates onto a top-level framebuffer.
#include "canvas.h"

#include <algorithm>

namespace pm {

DeviceRect intersect(const DeviceRect& a, const DeviceRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

std::vector<DeviceRect> subtract(const DeviceRect& a, const DeviceRect& b) {
    DeviceRect overlap = intersect(a, b);
    if (overlap.empty()) return {a};
    std::vector<DeviceRect> parts;
    auto add = [&parts](DeviceRect r) {
        if (!r.empty()) parts.push_back(r);
    };
    add({a.x0, a.y0, a.x1, overlap.y0});             // above the overlap
    add({a.x0, overlap.y1, a.x1, a.y1});             // below it
    add({a.x0, overlap.y0, overlap.x0, overlap.y1}); // left of it
    add({overlap.x1, overlap.y0, a.x1, overlap.y1}); // right of it
    return parts;
}

Canvas::Canvas(const PaintTarget& target)
    : framebuffer_(target.framebuffer), originX_(target.originX), originY_(target.originY) {
    if (!framebuffer_) return;
    height_ = framebuffer_->height();
    const DeviceRect screen{0, 0, framebuffer_->width(), framebuffer_->height()};
    for (const RECTL& r : target.clip) {
        std::vector<DeviceRect> pieces{intersect(toDevice(r), screen)};
        for (const DeviceRect& taken : clip_) {
            std::vector<DeviceRect> rest;
            for (const DeviceRect& p : pieces)
                for (const DeviceRect& q : subtract(p, taken)) rest.push_back(q);
            pieces.swap(rest);
        }
        for (const DeviceRect& p : pieces)
            if (!p.empty()) clip_.push_back(p);
    }
}

DeviceRect Canvas::toDevice(const RECTL& rect) const {
    return {originX_ + rect.xLeft, height_ - (originY_ + rect.yTop), originX_ + rect.xRight,
            height_ - (originY_ + rect.yBottom)};
}

bool Canvas::visible(int x, int y) const {
    for (const DeviceRect& c : clip_)
        if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) return true;
    return false;
}

Canvas Canvas::clippedTo(const RECTL& rect) const {
    Canvas inner = *this;
    inner.clip_.clear();
    const DeviceRect area = toDevice(rect);
    for (const DeviceRect& c : clip_) {
        const DeviceRect d = intersect(c, area);
        if (!d.empty()) inner.clip_.push_back(d);
    }
    return inner;
}

void Canvas::fill(const RECTL& rect, uint32_t rgb) {
    if (!framebuffer_) return;
    const DeviceRect area = toDevice(rect);
    const int stride = framebuffer_->width();
    for (const DeviceRect& c : clip_) {
        DeviceRect d = intersect(area, c);
        if (d.empty()) continue;
        for (int y = d.y0; y < d.y1; ++y) {
            uint32_t* row = framebuffer_->data() + static_cast<size_t>(y) * stride;
            std::fill(row + d.x0, row + d.x1, rgb);
        }
    }
}

void Canvas::plot(LONG x, LONG y, uint32_t rgb) {
    const int dx = deviceX(x), dy = deviceY(y);
    if (framebuffer_ && visible(dx, dy)) framebuffer_->set(dx, dy, rgb);
}

void Canvas::blend(LONG x, LONG y, uint32_t rgb, unsigned coverage) {
    blendDevice(deviceX(x), deviceY(y), rgb, coverage);
}

void Canvas::blendDevice(int dx, int dy, uint32_t rgb, unsigned coverage) {
    if (!framebuffer_ || coverage == 0 || !visible(dx, dy)) return;
    framebuffer_->set(dx, dy, mix(framebuffer_->at(dx, dy), rgb, coverage));
}

uint32_t mix(uint32_t under, uint32_t over, unsigned coverage) {
    if (coverage >= 255) return over & 0xFFFFFF;
    auto channel = [&](int shift) {
        const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        return ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace pm
