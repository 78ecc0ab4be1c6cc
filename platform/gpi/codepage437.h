// Code page 437, the platform's one-byte text encoding: the Unicode code point of each byte,
// for the font and for whatever hands text on to the host in Unicode.
#pragma once

#include <string>
#include <string_view>

namespace pm {

// Unicode code points of the bytes 0x80..0xFF in code page 437.
inline constexpr char16_t kUpperHalf437[] =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof(kUpperHalf437) / sizeof(char16_t) == 129);

inline constexpr unsigned long codePoint437(unsigned char c) {
    return c < 0x80 ? c : kUpperHalf437[c - 0x80];
}

// The text in UTF-8.
inline std::string utf8From437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const unsigned long u = codePoint437(c);
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace pm
