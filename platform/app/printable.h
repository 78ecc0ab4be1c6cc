// Outside text (an argument, an environment variable, a path) made safe to print in a message.
#pragma once

#include <string>
#include <string_view>

namespace zarp2::app {

// `text` with each control character (C0, DEL, C1), line or paragraph separator, direction
// override and byte that is not part of well-formed UTF-8 written as \xNN, so that a message
// stays on one line and cannot drive the terminal it is printed on. Other UTF-8 text, a path's
// backslashes among it, is printed as it is: a folder named in Greek reads as Greek.
std::string printable(std::string_view text);

} // namespace zarp2::app
