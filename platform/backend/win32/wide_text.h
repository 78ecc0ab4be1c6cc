// The platform's UTF-8 text as Windows' UTF-16, and back.
#pragma once

#include <string>

namespace pm::win32 {

// Valid UTF-8 is converted as it is; text that is not UTF-8 is taken as Latin-1, so that a
// title never comes out empty.
std::wstring widen(const std::string& text);

} // namespace pm::win32
