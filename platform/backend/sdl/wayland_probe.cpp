// Looking for an input seat on the Wayland display, with the Wayland client library.
#include "backend/sdl/wayland_probe.h"

#include <cstring>

#if defined(ZARP2_WAYLAND_PROBE)
#include <wayland-client.h>
#endif

namespace pm::sdl {

bool sdlWillTryWayland(const char* requestedDriver, const char* xDisplay) {
    if (requestedDriver && *requestedDriver)
        return std::strstr(requestedDriver, "wayland") != nullptr;
    return !(xDisplay && *xDisplay);
}

#if defined(ZARP2_WAYLAND_PROBE)
namespace {

void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* facts = static_cast<WaylandFacts*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) facts->seat = true;
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) facts->serverDecorations = true;
}
void onGlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kListener = {onGlobal, onGlobalRemoved};

} // namespace

WaylandFacts probeWaylandDisplay() {
    WaylandFacts facts;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return facts;
    facts.present = true;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry) {
        wl_registry_add_listener(registry, &kListener, &facts);
        // One round trip: the compositor announces every global it has before it answers.
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return facts;
}
#else
WaylandFacts probeWaylandDisplay() { return {}; }
#endif

} // namespace pm::sdl
