// The headless back end: surfaces and their pictures in memory, input from a queue that a test
// fills, and a virtual clock that moves only when told to.
#pragma once

#include "backend/backend.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pm {

struct HeadlessSurface {
    SurfaceSpec request;
    bool visible = false;
    int raisedCount = 0;
    Framebuffer presented; // the last picture shown
    int presentCount = 0;  // pictures shown so far
    Framebuffer icon;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int screenWidth = 1024, int screenHeight = 768)
        : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    SurfaceId createSurface(const SurfaceSpec& request) override;
    void destroySurface(SurfaceId id) override { surfaces_.erase(id); }
    void showSurface(SurfaceId id, bool visible) override;
    void placeSurface(SurfaceId id, int x, int y, int width, int height) override;
    void setTitle(SurfaceId id, const std::string& title) override;
    void setIcon(SurfaceId id, const Framebuffer& icon) override;
    void raiseSurface(SurfaceId id) override;
    void present(SurfaceId id, const Framebuffer& picture) override;
    // Hands out queued events. When none is queued and the caller would wait, time passes
    // towards a pending advance first; once it has passed, the idle handler runs (the test's
    // next step).
    bool waitEvent(BackendEvent& event, int timeoutMs) override;
    uint32_t now() const override { return clock_; }
    void beep() override { ++beeps_; }

    // A screen reader that a test listens with: off until switched on, then every description of
    // the windows and every announcement is kept in order.
    struct Announcement {
        std::string text;
        bool status = false;
    };
    void setDescribing(bool on) { describing_ = on; }
    bool describesWindows() const override { return describing_; }
    void describeWindows(const std::string& description) override {
        descriptions_.push_back(description);
    }
    void announce(const std::string& text, bool status) override {
        announcements_.push_back({text, status});
    }
    const std::vector<std::string>& descriptions() const { return descriptions_; }
    const std::vector<Announcement>& announcements() const { return announcements_; }

    void queueEvent(const BackendEvent& event) { events_.push_back(event); }
    // Lets ms of virtual time pass while the program keeps running (timers fire on the way).
    void advance(uint32_t ms) { advanceTarget_ = (advanceTarget_ ? *advanceTarget_ : clock_) + ms; }
    // Moves the clock at once, the program not running meanwhile: timers that fell due fire
    // at the next retrieval, after what is already waiting.
    void jump(uint32_t ms) { clock_ += ms; }
    void setIdleHandler(std::function<void()> handler) { idle_ = std::move(handler); }
    const HeadlessSurface* surface(SurfaceId id) const;
    int beeps() const { return beeps_; }

private:
    int screenWidth_;
    int screenHeight_;
    SurfaceId lastId_ = 0;
    std::map<SurfaceId, HeadlessSurface> surfaces_;
    std::deque<BackendEvent> events_;
    uint32_t clock_ = 0;
    std::optional<uint32_t> advanceTarget_;
    std::function<void()> idle_;
    int beeps_ = 0;
    bool describing_ = false;
    std::vector<std::string> descriptions_;
    std::vector<Announcement> announcements_;
};

} // namespace pm
