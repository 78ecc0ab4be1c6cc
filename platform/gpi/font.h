// The text font: a FreeType face found through fontconfig (in the browser build, the glyph
// atlas rendered from it), sized to a 16-pixel line height, with a cache of rendered glyphs.
#pragma once

#include "pmgpi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The line height (ascender plus descender) that the default font is sized to.
constexpr int defaultLineHeight = 16;

class Font {
public:
    struct Glyph {
        int left = 0; // from the pen position to the first column of the coverage map
        int top = 0;  // from the baseline up to the first row of the coverage map
        int width = 0;
        int rows = 0;
        int advance = 0;               // whole pixels
        std::vector<uint8_t> coverage; // rows x width, 0..255, row 0 at the top
    };

    // The system's sans-serif face (fontconfig), sized for defaultLineHeight.
    static std::unique_ptr<Font> openDefault(std::string& error);
    static std::unique_ptr<Font> openFile(const std::string& path, int lineHeight,
                                          std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int ascender() const { return ascender_; }
    int descender() const { return descender_; }

    // Text is in code page 437, one byte a character.
    const Glyph& glyph(unsigned char c);
    // The advance of the text: its glyphs' advances added up.
    int width(std::string_view text) {
        int total = 0;
        for (char c : text) total += glyph(static_cast<unsigned char>(c)).advance;
        return total;
    }
    void metrics(FONTMETRICS& out);

private:
    struct Library;
    Font();
    std::unique_ptr<Library> library_;
    int pixelSize_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    std::string family_;
    std::string style_;
    std::array<std::unique_ptr<Glyph>, 256> cache_{};
};

} // namespace pm
