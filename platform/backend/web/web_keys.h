// Keys of the browser (KeyboardEvent.key) in the platform's terms: the same virtual keys and
// characters as on the desktop.
#pragma once

#include <cstdint>
#include <string_view>

namespace pm::web {

// modifiers are the back end's ModShift/ModCtrl/ModAlt bits.
uint32_t virtualKeyOf(std::string_view key, std::string_view code, uint32_t modifiers);
uint32_t characterOf(std::string_view key, uint32_t modifiers);

} // namespace pm::web
