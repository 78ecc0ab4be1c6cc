// Text output shared by the text calls and the platform's own drawing (menus, controls).
#pragma once

#include "canvas.h"
#include "pmtypes.h"

#include <string>
#include <string_view>

namespace pm {

class Font;

// Starts the text service: finds and sizes the font. On failure error says why.
bool initText(std::string& error);

// A text with '~' mnemonic markers, split into what is shown and which shown character (if any)
// is underlined. "~~" shows one '~'.
struct MnemonicText {
    std::string shown;
    int underlined = -1; // index into shown, or -1
};
MnemonicText parseMnemonic(std::string_view text);
// The lower-case mnemonic letter of a text, or 0 when it has none.
char mnemonicLetter(std::string_view text);

// Pixel width of a text as shown (markers removed when mnemonic is set).
int textWidth(std::string_view text, bool mnemonic = false);
// How far a line's ink reaches from its baseline: rows above it (the baseline row included)
// and rows below it, the mnemonic's underline included.
struct TextInk {
    int above = 0;
    int below = 0;
};
TextInk textInk(std::string_view text, bool mnemonic = false);
int fontAscender();
int fontDescender();
int fontLineHeight();

// Draws one line with its baseline at window row y and its first pen position at x, in rgb;
// with mnemonic the marked letter is underlined. Answers the width drawn.
int drawTextLine(Canvas& canvas, LONG x, LONG y, std::string_view text, uint32_t rgb,
                 bool mnemonic = false);

} // namespace pm
