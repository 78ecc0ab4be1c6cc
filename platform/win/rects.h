// Rectangle arithmetic on lists of non-overlapping rectangles: clip and invalid regions.
#pragma once

#include "pmtypes.h"

#include <algorithm>
#include <vector>

namespace pm {

using RectList = std::vector<RECTL>;

inline bool isEmpty(const RECTL& r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }

inline RECTL intersect(const RECTL& a, const RECTL& b) {
    RECTL r{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom),
            std::min(a.xRight, b.xRight), std::min(a.yTop, b.yTop)};
    if (isEmpty(r)) return RECTL{0, 0, 0, 0};
    return r;
}

inline RECTL offset(RECTL r, LONG dx, LONG dy) {
    r.xLeft += dx;
    r.xRight += dx;
    r.yBottom += dy;
    r.yTop += dy;
    return r;
}

inline bool contains(const RECTL& r, LONG x, LONG y) {
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

// The parts of r outside hole, as up to four rectangles.
inline void subtractInto(const RECTL& r, const RECTL& hole, RectList& out) {
    RECTL h = intersect(r, hole);
    if (isEmpty(h)) {
        out.push_back(r);
        return;
    }
    if (h.yTop < r.yTop) out.push_back({r.xLeft, h.yTop, r.xRight, r.yTop});
    if (r.yBottom < h.yBottom) out.push_back({r.xLeft, r.yBottom, r.xRight, h.yBottom});
    if (r.xLeft < h.xLeft) out.push_back({r.xLeft, h.yBottom, h.xLeft, h.yTop});
    if (h.xRight < r.xRight) out.push_back({h.xRight, h.yBottom, r.xRight, h.yTop});
}

inline RectList subtract(const RectList& list, const RECTL& hole) {
    RectList out;
    for (const RECTL& r : list) subtractInto(r, hole, out);
    return out;
}

inline RectList intersect(const RectList& list, const RECTL& with) {
    RectList out;
    for (const RECTL& r : list) {
        RECTL i = intersect(r, with);
        if (!isEmpty(i)) out.push_back(i);
    }
    return out;
}

inline RectList intersect(const RectList& a, const RectList& b) {
    RectList out;
    for (const RECTL& r : b) {
        RectList part = intersect(a, r);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Adds r to the region without creating overlaps.
inline void unite(RectList& list, const RECTL& r) {
    if (isEmpty(r)) return;
    RectList pieces{r};
    for (const RECTL& existing : list) pieces = subtract(pieces, existing);
    list.insert(list.end(), pieces.begin(), pieces.end());
}

inline RECTL boundingBox(const RectList& list) {
    if (list.empty()) return RECTL{0, 0, 0, 0};
    RECTL b = list.front();
    for (const RECTL& r : list) {
        b.xLeft = std::min(b.xLeft, r.xLeft);
        b.yBottom = std::min(b.yBottom, r.yBottom);
        b.xRight = std::max(b.xRight, r.xRight);
        b.yTop = std::max(b.yTop, r.yTop);
    }
    return b;
}

} // namespace pm
