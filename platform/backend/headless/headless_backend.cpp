// The headless back end: in-memory surfaces, queued input and the virtual clock.
#include "backend/headless/headless_backend.h"

#include <algorithm>

namespace pm {

SurfaceId HeadlessBackend::createSurface(const SurfaceSpec& request) {
    SurfaceId id = ++lastId_;
    surfaces_[id].request = request;
    return id;
}

void HeadlessBackend::showSurface(SurfaceId id, bool visible) {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.visible = visible;
}

void HeadlessBackend::placeSurface(SurfaceId id, int x, int y, int width, int height) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return;
    it->second.request.x = x;
    it->second.request.y = y;
    it->second.request.width = width;
    it->second.request.height = height;
}

void HeadlessBackend::setTitle(SurfaceId id, const std::string& title) {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.request.title = title;
}

void HeadlessBackend::setIcon(SurfaceId id, const Framebuffer& icon) {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.icon = icon;
}

void HeadlessBackend::raiseSurface(SurfaceId id) {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) ++it->second.raisedCount;
}

void HeadlessBackend::present(SurfaceId id, const Framebuffer& picture) {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) {
        it->second.presented = picture;
        ++it->second.presentCount;
    }
}

const HeadlessSurface* HeadlessBackend::surface(SurfaceId id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

bool HeadlessBackend::waitEvent(BackendEvent& event, int timeoutMs) {
    auto takeQueued = [&] {
        if (events_.empty()) return false;
        event = events_.front();
        events_.pop_front();
        // A move or resize by the user is the host's own doing: its surface is there already.
        if (auto it = surfaces_.find(event.surface); it != surfaces_.end()) {
            if (event.type == BackendEvent::Type::Moved) {
                it->second.request.x = event.x;
                it->second.request.y = event.y;
            } else if (event.type == BackendEvent::Type::Resized) {
                it->second.request.width = event.width;
                it->second.request.height = event.height;
            }
        }
        return true;
    };
    if (takeQueued()) return true;
    if (timeoutMs == 0) return false; // a poll: nothing is waiting
    if (advanceTarget_ && static_cast<int32_t>(*advanceTarget_ - clock_) > 0) {
        uint32_t left = *advanceTarget_ - clock_;
        uint32_t step =
            timeoutMs < 0 ? left : std::min<uint32_t>(left, static_cast<uint32_t>(timeoutMs));
        clock_ += step;
        if (clock_ == *advanceTarget_) advanceTarget_.reset();
        return false;
    }
    advanceTarget_.reset();
    if (idle_) {
        idle_();
        return takeQueued();
    }
    // Nobody drives the program: time passes; with nothing to wait for, the session ends.
    if (timeoutMs > 0) {
        clock_ += static_cast<uint32_t>(timeoutMs);
        return false;
    }
    event = BackendEvent{};
    event.type = BackendEvent::Type::Quit;
    return true;
}

} // namespace pm
