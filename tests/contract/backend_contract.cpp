// The contract's tests, written against BackendUnderTest alone (tests/contract/
// backend_contract.h); each back end's test program instantiates them with its world.
#include "tests/contract/backend_contract.h"

#include "pmwin.h"

#include <vector>

namespace contract {
namespace {

using Type = pm::BackendEvent::Type;

TEST_P(BackendContract, SurfacesShowTheirOwnPicturesAndOneOutlivesTheOther) {
    const pm::SurfaceSpec first = surfaceAt("First", 40, 40, 200, 120);
    const pm::SurfaceSpec second = surfaceAt("Second", 400, 300, 160, 100);
    pm::SurfaceId a = showSurface(first, 0x0000C0, 5, 3);
    pm::SurfaceId b = showSurface(second, 0x00C000, 150, 90);
    ASSERT_NE(a, b);
    EXPECT_EQ(seen(first, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(first, 6, 3, 0x0000C0), 0x0000C0u);
    EXPECT_EQ(seen(second, 150, 90, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(second, 10, 10, 0x00C000), 0x00C000u);

    backend().destroySurface(a);
    present(b, second, 0xC00000, 20, 30);
    EXPECT_EQ(seen(second, 20, 30, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(second, 150, 90, 0xC00000), 0xC00000u) << "the new picture replaced the old";
}

TEST_P(BackendContract, APlacedSurfaceShowsItsPictureAtItsNewPlaceAndSize) {
    pm::SurfaceSpec where = surfaceAt("Placed", 30, 30, 200, 100);
    pm::SurfaceId id = showSurface(where, 0x000080, 5, 5);
    ASSERT_EQ(seen(where, 5, 5, 0xFFFFFF), 0xFFFFFFu);
    where.x = 100;
    where.y = 120;
    where.width = 300;
    where.height = 200;
    place(id, where);
    present(id, where, 0x008000, 290, 190);
    EXPECT_EQ(seen(where, 290, 190, 0xFFFFFF), 0xFFFFFFu) << "the far corner of the larger picture";
    EXPECT_EQ(seen(where, 0, 0, 0x008000), 0x008000u);
}

TEST_P(BackendContract, TheUsersClickAndKeyArriveInOrderForTheirSurface) {
    const pm::SurfaceSpec where = surfaceAt("Input", 50, 50, 200, 100);
    pm::SurfaceId id = showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    click(id, where, 37, 21);
    world_->typeF2(id);
    auto events = eventsUntil(
        [](const pm::BackendEvent& e) { return e.type == Type::KeyUp && e.virtualKey == VK_F2; });
    ASSERT_FALSE(events.empty()) << "the key's release never came";
    std::vector<Type> order;
    for (const pm::BackendEvent& e : events) {
        if (e.type == Type::MouseMove || e.type == Type::FocusGained || e.type == Type::Exposed ||
            e.type == Type::FocusLost)
            continue;
        order.push_back(e.type);
        EXPECT_EQ(e.surface, id);
        if (e.type == Type::MouseDown || e.type == Type::MouseUp) {
            EXPECT_EQ(e.button, 1);
            EXPECT_EQ(e.x, 37);
            EXPECT_EQ(e.y, 21);
        } else {
            EXPECT_EQ(e.virtualKey, uint32_t(VK_F2));
        }
    }
    EXPECT_EQ(order,
              (std::vector<Type>{Type::MouseDown, Type::MouseUp, Type::KeyDown, Type::KeyUp}));
}

TEST_P(BackendContract, TheUsersResizeAndMoveArriveInLogicalPixels) {
    const pm::SurfaceSpec where = surfaceAt("Sized", 60, 60, 200, 100);
    if (auto why = world_->noWindowSystem()) GTEST_SKIP() << *why;
    pm::SurfaceId id = showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    world_->resize(id, where, 320, 240);
    auto events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Resized; });
    ASSERT_FALSE(events.empty()) << "no resize arrived";
    EXPECT_EQ(events.back().surface, id);
    EXPECT_EQ(events.back().width, 320);
    EXPECT_EQ(events.back().height, 240);
    world_->move(id, where, 90, 70);
    events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Moved; });
    ASSERT_FALSE(events.empty()) << "no move arrived";
    EXPECT_EQ(events.back().surface, id);
    EXPECT_EQ(events.back().x, 90);
    EXPECT_EQ(events.back().y, 70);
}

TEST_P(BackendContract, TheClockMovesOnAndAPollWithNothingWaitingAnswersAtOnce) {
    const pm::SurfaceSpec where = surfaceAt("Clock", 20, 20, 100, 60);
    showSurface(where, 0x404040, 5, 3);
    drain();
    const uint32_t start = backend().now();
    world_->letTimePass(120);
    const uint32_t later = backend().now();
    EXPECT_GE(later - start, 120u);
    EXPECT_LT(later - start, 60000u) << "the clock jumped";
    pm::BackendEvent e;
    EXPECT_FALSE(backend().waitEvent(e, 0));
    EXPECT_GE(backend().now(), later) << "the clock went back";
}

TEST_P(BackendContract, TheSessionsEndIsOneQuit) {
    const pm::SurfaceSpec where = surfaceAt("Ending", 20, 20, 100, 60);
    showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    if (auto why = world_->endSession()) GTEST_SKIP() << *why;
    auto events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Quit; });
    ASSERT_FALSE(events.empty()) << "no quit came";
    drain();
    pm::BackendEvent e;
    int more = 0;
    while (backend().waitEvent(e, 0)) more += e.type == Type::Quit;
    EXPECT_EQ(more, 0) << "one end, one quit";
}

} // namespace
} // namespace contract
