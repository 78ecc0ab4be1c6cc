// Outside text (an argument, an environment variable, a path) made safe to print in a message.
#pragma once

#include <string>
#include <string_view>

namespace zarp2::app {

// `text` with each control byte, DEL and byte above 127 written as \xNN and a backslash doubled,
// so that a message stays on one line and cannot drive the terminal it is printed on.
std::string printable(std::string_view text);

} // namespace zarp2::app
