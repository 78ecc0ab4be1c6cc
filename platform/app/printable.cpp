// Outside text made safe to print: controls, invalid UTF-8 and direction overrides as \xNN.
#include "app/printable.h"

#include <cstdint>

namespace zarp2::app {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or 0
// where the bytes there are not one (a stray continuation, a short, overlong or surrogate form).
std::size_t utf8Sequence(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Characters that move the cursor, end a line or reorder what follows on a terminal.
bool unsafe(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

std::string printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = static_cast<unsigned char>(text[0]);
        std::size_t length = code < 0x80 ? 1 : utf8Sequence(text, code);
        if (length == 0 || unsafe(code)) {
            // Each byte of it escaped; a sequence that is not UTF-8 loses only its first byte.
            const std::size_t escaped = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < escaped; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            }
            length = escaped;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace zarp2::app
