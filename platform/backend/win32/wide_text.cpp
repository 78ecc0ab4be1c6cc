// UTF-8 to UTF-16 for window titles, without windows.h: the conversion is the standard one.
#include "backend/win32/wide_text.h"

#include "backend/utf8.h"

namespace pm::win32 {

std::wstring widen(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t length = 0;
        uint32_t c = leadingCodePoint(rest, length);
        if (length == 0) {
            // Not UTF-8: the byte is a Latin-1 character.
            c = static_cast<unsigned char>(rest.front());
            length = 1;
        }
        rest.remove_prefix(length);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

} // namespace pm::win32
