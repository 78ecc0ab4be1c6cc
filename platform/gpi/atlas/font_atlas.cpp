// The text font where there is no FreeType (the browser build): the glyphs and metrics that the
// desktop build renders, read from the glyph atlas compiled into the program.
#include "gpi/font.h"

#include <cstdio>

namespace pm {
namespace {

struct AtlasMetrics {
    const char* family;
    const char* face;
    LONG emHeight, xHeight, maxAscender, maxDescender, lowerCaseAscent, lowerCaseDescent,
        internalLeading, externalLeading, aveCharWidth, maxCharInc, emInc, maxBaselineExt;
};

struct AtlasGlyph {
    int left, top, width, rows, advance;
    unsigned offset;
};

#include "gpi/atlas/font_atlas_data.inc"

} // namespace

struct Font::Library {};

Font::Font() : library_(std::make_unique<Library>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::openDefault(std::string& error) {
    (void)error;
    std::unique_ptr<Font> font(new Font());
    font->pixelSize_ = int(atlasMetrics.emHeight);
    font->ascender_ = int(atlasMetrics.maxAscender);
    font->descender_ = int(atlasMetrics.maxDescender);
    font->family_ = atlasMetrics.family;
    return font;
}

// The atlas holds the default font at its one size; there are no font files to open.
std::unique_ptr<Font> Font::openFile(const std::string& path, int lineHeight, std::string& error) {
    (void)lineHeight;
    error = "cannot open " + path + ": this build has only its built-in font";
    return nullptr;
}

const Font::Glyph& Font::glyph(unsigned char c) {
    std::unique_ptr<Glyph>& slot = cache_[c];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    const AtlasGlyph& a = atlasGlyphs[c];
    slot->left = a.left;
    slot->top = a.top;
    slot->width = a.width;
    slot->rows = a.rows;
    slot->advance = a.advance;
    const unsigned char* first = atlasCoverage + a.offset;
    slot->coverage.assign(first, first + size_t(a.width) * size_t(a.rows));
    return *slot;
}

void Font::metrics(FONTMETRICS& out) {
    out = FONTMETRICS{};
    std::snprintf(out.szFamilyname, sizeof out.szFamilyname, "%s", atlasMetrics.family);
    std::snprintf(out.szFacename, sizeof out.szFacename, "%s", atlasMetrics.face);
    out.lEmHeight = atlasMetrics.emHeight;
    out.lXHeight = atlasMetrics.xHeight;
    out.lMaxAscender = atlasMetrics.maxAscender;
    out.lMaxDescender = atlasMetrics.maxDescender;
    out.lLowerCaseAscent = atlasMetrics.lowerCaseAscent;
    out.lLowerCaseDescent = atlasMetrics.lowerCaseDescent;
    out.lInternalLeading = atlasMetrics.internalLeading;
    out.lExternalLeading = atlasMetrics.externalLeading;
    out.lAveCharWidth = atlasMetrics.aveCharWidth;
    out.lMaxCharInc = atlasMetrics.maxCharInc;
    out.lEmInc = atlasMetrics.emInc;
    out.lMaxBaselineExt = atlasMetrics.maxBaselineExt;
}

} // namespace pm
