// The back-end contract (tests/contract/) on the headless back end (the SDL one's world is in
// backend_contract_sdl_test.cpp).
#include "tests/contract/backend_contract.h"

#include "backend/headless/headless_backend.h"

#include "pmwin.h"

namespace {

using contract::BackendUnderTest;
using contract::Target;
using Type = pm::BackendEvent::Type;

// ---- In memory: the events a user would cause are queued, the clock is virtual ----

class HeadlessUnderTest : public BackendUnderTest {
public:
    pm::Backend& backend() override { return backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y, uint32_t) override {
        // The headless back end's screen is the last picture each surface presented.
        for (pm::SurfaceId id = 1; id <= 64; id++) {
            const pm::HeadlessSurface* s = backend_.surface(id);
            if (s && s->visible && s->presentCount && s->request.title == where.title)
                return s->presented.at(x, y) & 0xFFFFFF;
        }
        return std::nullopt;
    }
    void click(pm::SurfaceId id, const pm::SurfaceSpec&, int x, int y) override {
        for (Type t : {Type::MouseMove, Type::MouseDown, Type::MouseUp}) {
            pm::BackendEvent e;
            e.type = t;
            e.surface = id;
            e.x = x;
            e.y = y;
            e.button = t == Type::MouseMove ? 0 : 1;
            backend_.queueEvent(e);
        }
    }
    void typeF2(pm::SurfaceId id) override {
        for (Type t : {Type::KeyDown, Type::KeyUp}) {
            pm::BackendEvent e;
            e.type = t;
            e.surface = id;
            e.virtualKey = VK_F2;
            backend_.queueEvent(e);
        }
    }
    void resize(pm::SurfaceId id, const pm::SurfaceSpec&, int width, int height) override {
        pm::BackendEvent e;
        e.type = Type::Resized;
        e.surface = id;
        e.width = width;
        e.height = height;
        backend_.queueEvent(e);
    }
    void move(pm::SurfaceId id, const pm::SurfaceSpec&, int x, int y) override {
        pm::BackendEvent e;
        e.type = Type::Moved;
        e.surface = id;
        e.x = x;
        e.y = y;
        backend_.queueEvent(e);
    }
    std::optional<std::string> endSession() override {
        pm::BackendEvent e;
        e.type = Type::Quit;
        backend_.queueEvent(e);
        return std::nullopt;
    }
    void letTimePass(int ms) override {
        // The virtual clock moves while the program waits, as far as it is told to.
        const uint32_t start = backend_.now();
        backend_.advance(static_cast<uint32_t>(ms));
        pm::BackendEvent ignored;
        for (int i = 0; i < 100 && backend_.now() - start < static_cast<uint32_t>(ms); ++i)
            backend_.waitEvent(ignored, ms);
    }

private:
    pm::HeadlessBackend backend_;
};

// ---- The back ends the suite runs on: one line each ----

const Target HEADLESS{"Headless", [](std::string&) -> std::unique_ptr<BackendUnderTest> {
                          return std::make_unique<HeadlessUnderTest>();
                      }};
INSTANTIATE_TEST_SUITE_P(Memory, BackendContract, ::testing::Values(&HEADLESS), targetName);

} // namespace
