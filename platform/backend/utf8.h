// Decoding of the UTF-8 text that the display back ends receive for key presses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pm {

// The Unicode code point that text starts with; its length in bytes goes to length. 0 (and
// length 0) when text is empty or does not start with a well-formed UTF-8 character.
uint32_t leadingCodePoint(std::string_view text, size_t& length);

} // namespace pm
