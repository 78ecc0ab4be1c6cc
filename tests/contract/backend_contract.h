// What every display back end must do, as one suite run against each of them: surfaces made,
// moved, resized and presented; the user's input in order; time; the end of the session.
// A back end's test program gives its world (a BackendUnderTest) as a Target and instantiates
// the suite with it:
//   INSTANTIATE_TEST_SUITE_P(Screens, BackendContract, ::testing::Values(&MY_TARGET), targetName);
#pragma once

#include "backend/backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace contract {

// A back end with the outside world it lives in: the user's hands and eyes. Each back end has
// one; the suite below is written against this alone.
class BackendUnderTest {
public:
    virtual ~BackendUnderTest() = default;
    virtual pm::Backend& backend() = 0;
    // What the user sees at (x, y) of the surface placed at `where` (its title names it) once
    // `expected` has had time to be shown (an observable wait with a deadline), or nothing if
    // the screen cannot be read.
    virtual std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y,
                                         uint32_t expected) = 0;
    // The user clicks the left button at (x, y) of the surface placed at `where`.
    virtual void click(pm::SurfaceId id, const pm::SurfaceSpec& where, int x, int y) = 0;
    // The user presses and releases F2 on the surface.
    virtual void typeF2(pm::SurfaceId id) = 0;
    // The user resizes and moves the surface (its title is `where.title`).
    virtual void resize(pm::SurfaceId id, const pm::SurfaceSpec& where, int width, int height) = 0;
    virtual void move(pm::SurfaceId id, const pm::SurfaceSpec& where, int x, int y) = 0;
    // The session ends (the desktop logs out); a reason to skip when this host cannot ask.
    virtual std::optional<std::string> endSession() = 0;
    // Why the user cannot resize or move a surface on this back end (a page, where the
    // program's own frames do it), or nothing when they can.
    virtual std::optional<std::string> noWindowSystem() { return std::nullopt; }
    // Lets at least ms milliseconds pass on the back end's clock. Real time passes while the
    // back end waits, and its clock shows when enough has; a back end on a virtual clock moves
    // it instead.
    virtual void letTimePass(int ms) {
        const uint32_t start = backend().now();
        pm::BackendEvent ignored;
        for (int i = 0; i < 1000 && backend().now() - start < static_cast<uint32_t>(ms); ++i)
            backend().waitEvent(ignored, ms);
    }
};

// A back end the suite runs on: its name, and its world or the reason it cannot be made here.
struct Target {
    const char* name;
    std::function<std::unique_ptr<BackendUnderTest>(std::string& skip)> make;
};

// The suite's fixture: the back end in its world, and the steps its tests share.
class BackendContract : public ::testing::TestWithParam<const Target*> {
protected:
    void SetUp() override {
        std::string skip;
        world_ = GetParam()->make(skip);
        if (!world_) GTEST_SKIP() << skip;
    }
    void TearDown() override { world_.reset(); }

    pm::Backend& backend() { return world_->backend(); }

    // A surface made and shown with one picture: a plain field with a white mark at (mx, my).
    // A back end that places windows as a window manager does (the page centres a new frame)
    // says where with a Moved event; the tests then look there.
    pm::SurfaceId showSurface(const pm::SurfaceSpec& wanted, uint32_t field, int mx, int my) {
        pm::SurfaceId id = backend().createSurface(wanted);
        EXPECT_NE(id, 0u);
        titles_[id] = wanted.title;
        backend().showSurface(id, true);
        backend().raiseSurface(id);
        present(id, wanted, field, mx, my);
        drain();
        return id;
    }
    // The surface titled as `wanted` is, where the back end last said it put it.
    pm::SurfaceSpec placed(const pm::SurfaceSpec& wanted) const {
        pm::SurfaceSpec where = wanted;
        for (const auto& [id, title] : titles_)
            if (title == wanted.title)
                if (auto it = positions_.find(id); it != positions_.end()) {
                    where.x = it->second.first;
                    where.y = it->second.second;
                }
        return where;
    }
    // The program puts the surface at the place and size of `wanted`.
    void place(pm::SurfaceId id, const pm::SurfaceSpec& wanted) {
        backend().placeSurface(id, wanted.x, wanted.y, wanted.width, wanted.height);
        positions_[id] = {wanted.x, wanted.y};
        drain();
    }
    void click(pm::SurfaceId id, const pm::SurfaceSpec& wanted, int x, int y) {
        world_->click(id, placed(wanted), x, y);
    }
    void present(pm::SurfaceId id, const pm::SurfaceSpec& wanted, uint32_t field, int mx, int my) {
        pm::Framebuffer picture(wanted.width, wanted.height, field);
        picture.set(mx, my, 0xFFFFFF);
        backend().present(id, picture);
    }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& wanted, int x, int y, uint32_t expected) {
        return world_->seen(placed(wanted), x, y, expected);
    }
    // Every event the tests take passes here: where a surface was put is kept.
    bool nextEvent(pm::BackendEvent& e, int timeoutMs) {
        if (!backend().waitEvent(e, timeoutMs)) return false;
        if (e.type == pm::BackendEvent::Type::Moved) positions_[e.surface] = {e.x, e.y};
        return true;
    }
    // Events until one that `done` accepts; empty if it did not come in a generous number of
    // waits (the test then fails on what is missing).
    std::vector<pm::BackendEvent>
    eventsUntil(const std::function<bool(const pm::BackendEvent&)>& done) {
        std::vector<pm::BackendEvent> events;
        for (int quiet = 0; quiet < 100;) {
            pm::BackendEvent e;
            if (!nextEvent(e, 50)) {
                ++quiet;
                continue;
            }
            events.push_back(e);
            if (done(e)) return events;
        }
        return {};
    }
    void drain() {
        pm::BackendEvent e;
        while (nextEvent(e, 0)) {}
    }

    static pm::SurfaceSpec surfaceAt(const char* title, int x, int y, int width, int height) {
        pm::SurfaceSpec s;
        s.kind = pm::SurfaceKind::Frame;
        s.title = title;
        s.x = x;
        s.y = y;
        s.width = width;
        s.height = height;
        s.resizable = true;
        return s;
    }

    std::unique_ptr<BackendUnderTest> world_;
    std::map<pm::SurfaceId, std::string> titles_;
    std::map<pm::SurfaceId, std::pair<int, int>> positions_;
};

inline std::string targetName(const ::testing::TestParamInfo<const Target*>& info) {
    return info.param->name;
}

} // namespace contract

using contract::BackendContract;
using contract::targetName;
