// A framebuffer with a presentation space on it, for drawing tests without windows.
#pragma once

#include "gpi/graphics.h"
#include "gpi/paint_target.h"
#include "pmgpi.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gpitest {

class Surface {
public:
    Surface(int width, int height, uint32_t fill, std::vector<RECTL> clip = {})
        : framebuffer_(width, height, fill) {
        pm::PaintTarget target;
        target.framebuffer = &framebuffer_;
        target.clip = clip.empty() ? std::vector<RECTL>{RECTL{0, 0, width, height}} : clip;
        hps_ = pm::createPresentationSpace(target);
    }
    ~Surface() { pm::destroyPresentationSpace(hps_); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HPS hps() const { return hps_; }
    // The pixel at window coordinates (origin lower left, y up).
    uint32_t at(int x, int y) const { return framebuffer_.at(x, framebuffer_.height() - 1 - y); }
    int width() const { return framebuffer_.width(); }
    int height() const { return framebuffer_.height(); }
    pm::Framebuffer& framebuffer() { return framebuffer_; }

    // Number of pixels in the window rectangle that differ from colour.
    int countOther(const RECTL& r, uint32_t colour) const {
        int n = 0;
        for (int y = r.yBottom; y < r.yTop; ++y)
            for (int x = r.xLeft; x < r.xRight; ++x) n += at(x, y) != colour;
        return n;
    }

private:
    pm::Framebuffer framebuffer_;
    HPS hps_ = NULLHANDLE;
};

} // namespace gpitest
