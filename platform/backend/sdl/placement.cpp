// Keeping a window's title bar and contents on the screen.
#include "backend/sdl/placement.h"

#include <algorithm>

namespace pm::sdl {
namespace {

// One axis: the far edge pulled in first, then the near edge, so the near edge wins.
int keepSpanInside(int start, int length, int before, int after, int areaStart, int areaLength) {
    int lowest = areaStart + before;
    int highest = areaStart + areaLength - after - length;
    return std::max(lowest, std::min(start, highest));
}

} // namespace

void keepInside(const Area& usable, const Borders& borders, int width, int height, int& x, int& y) {
    if (usable.width <= 0 || usable.height <= 0) return; // nothing known about the screen
    x = keepSpanInside(x, width, borders.left, borders.right, usable.x, usable.width);
    y = keepSpanInside(y, height, borders.top, borders.bottom, usable.y, usable.height);
}

} // namespace pm::sdl
