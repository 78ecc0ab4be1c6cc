// Why no window could be opened: the displays the environment names, and what is wrong with them.
#include "backend/sdl/display_message.h"

#include "app/printable.h"

#include <cstdlib>

namespace pm::sdl {
namespace {

bool set(const char* value) { return value && *value; }

std::string waylandName(const DisplayNames& names) {
    return set(names.wayland) ? zarp2::app::printable(names.wayland) : std::string("wayland-0");
}

} // namespace

DisplayNames displayNamesFromEnvironment() {
    return DisplayNames{std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("XDG_RUNTIME_DIR")};
}

bool waylandReachable(const DisplayNames& names) {
    return (set(names.wayland) && names.wayland[0] == '/') ||
           (set(names.runtime) && names.runtime[0] == '/');
}

std::string noDisplayReason(const DisplayNames& names) {
    using zarp2::app::printable;
    const std::string x = set(names.x) ? "the X display " + printable(names.x) : std::string();
    if (!set(names.wayland)) {
        if (!x.empty()) return x + " does not answer";
        return "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    const std::string wayland = "the Wayland display " + waylandName(names);
    const std::string why = waylandReachable(names) ? ""
                            : set(names.runtime)    ? " (XDG_RUNTIME_DIR is not an absolute path)"
                                                    : " (XDG_RUNTIME_DIR is not set)";
    if (!x.empty()) return "neither " + x + " nor " + wayland + " answers" + why;
    return wayland + " does not answer" + why;
}

std::string seatlessReason(const DisplayNames& names) {
    return "the Wayland display " + waylandName(names) +
           " has no input seat (no keyboard, no pointer)";
}

} // namespace pm::sdl
