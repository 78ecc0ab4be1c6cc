// The text font: a FreeType face found through fontconfig, sized to a 16-pixel line height,
// with a cache of rendered glyphs.
#include "font.h"

#include "gpi/codepage437.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pm {
namespace {

unsigned long codePoint(unsigned char c) { return codePoint437(c); }

// The file of the best-matching scalable sans-serif face, or empty.
std::string findSansSerif() {
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return {};
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

} // namespace

struct Font::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font() : library_(std::make_unique<Library>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::openDefault(std::string& error) {
    const std::string path = findSansSerif();
    if (path.empty()) {
        error = "fontconfig finds no scalable sans-serif font";
        return nullptr;
    }
    return openFile(path, defaultLineHeight, error);
}

std::unique_ptr<Font> Font::openFile(const std::string& path, int lineHeight, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    Library& lib = *font->library_;
    if (FT_Init_FreeType(&lib.library) != 0) {
        error = "FreeType cannot start";
        return nullptr;
    }
    if (FT_New_Face(lib.library, path.c_str(), 0, &lib.face) != 0) {
        error = "cannot open " + path;
        return nullptr;
    }
    FT_Face face = lib.face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = path + " is not a scalable font";
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // The largest pixel size whose rounded ascender plus descender is the wanted line height;
    // the ascender takes up any remainder, so the line height is exact whatever the face.
    const double units = face->units_per_EM;
    const double ascent = face->ascender / units, descent = std::abs(face->descender) / units;
    int best = 1;
    for (int size = 1; size <= 4 * lineHeight; ++size)
        if (std::lround(ascent * size) + std::lround(descent * size) <= lineHeight) best = size;
    if (FT_Set_Pixel_Sizes(face, 0, best) != 0) {
        error = "cannot size " + path;
        return nullptr;
    }
    font->pixelSize_ = best;
    font->descender_ = int(std::lround(descent * best));
    font->ascender_ = lineHeight - font->descender_;
    font->family_ = face->family_name ? face->family_name : "";
    font->style_ = face->style_name ? face->style_name : "";
    return font;
}

const Font::Glyph& Font::glyph(unsigned char c) {
    std::unique_ptr<Glyph>& slot = cache_[c];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    FT_Face face = library_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_NORMAL) != 0) return *slot;
    slot->advance = int((face->glyph->advance.x + 32) >> 6);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return *slot;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    slot->left = face->glyph->bitmap_left;
    slot->top = face->glyph->bitmap_top;
    slot->width = int(bitmap.width);
    slot->rows = int(bitmap.rows);
    slot->coverage.resize(size_t(slot->width) * slot->rows);
    for (int y = 0; y < slot->rows; ++y)
        std::memcpy(slot->coverage.data() + size_t(y) * slot->width,
                    bitmap.buffer + ptrdiff_t(y) * bitmap.pitch, size_t(slot->width));
    return *slot;
}

void Font::metrics(FONTMETRICS& out) {
    out = FONTMETRICS{};
    std::snprintf(out.szFamilyname, sizeof out.szFamilyname, "%s", family_.c_str());
    std::snprintf(out.szFacename, sizeof out.szFacename, "%s%s%s", family_.c_str(),
                  style_.empty() || style_ == "Book" || style_ == "Regular" ? "" : " ",
                  style_ == "Book" || style_ == "Regular" ? "" : style_.c_str());
    FT_Face face = library_->face;
    const double scale = double(pixelSize_) / face->units_per_EM;
    out.lEmHeight = pixelSize_;
    out.lMaxAscender = ascender_;
    out.lMaxDescender = descender_;
    out.lMaxBaselineExt = ascender_ + descender_;
    out.lInternalLeading = std::max(0, out.lMaxBaselineExt - pixelSize_);
    out.lExternalLeading = 0;
    const Glyph& x = glyph('x');
    const Glyph& d = glyph('d');
    const Glyph& p = glyph('p');
    out.lXHeight = x.top;
    out.lLowerCaseAscent = d.top;
    out.lLowerCaseDescent = std::max(0, p.rows - p.top);
    int sum = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c) sum += glyph(c).advance;
    out.lAveCharWidth = (sum + 13) / 26;
    out.lMaxCharInc = LONG(std::lround(face->max_advance_width * scale));
    out.lEmInc = pixelSize_;
}

} // namespace pm
