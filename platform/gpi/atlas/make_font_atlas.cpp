// Writes the glyph atlas: the text font as FreeType renders it here (every code page 437
// character and the font's metrics), as C++ data for builds that have no FreeType.
#include "gpi/font.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

std::string atlasSource(pm::Font& font) {
    FONTMETRICS m;
    font.metrics(m);
    std::ostringstream out;
    out << "// The glyph atlas of the text font, written by make_font_atlas; do not edit.\n"
        << "// " << m.szFacename << ", line height " << m.lMaxBaselineExt << " pixels.\n\n";
    out << "constexpr AtlasMetrics atlasMetrics = {" << quoted(m.szFamilyname) << ", "
        << quoted(m.szFacename) << ", " << m.lEmHeight << ", " << m.lXHeight << ", "
        << m.lMaxAscender << ", " << m.lMaxDescender << ", " << m.lLowerCaseAscent << ", "
        << m.lLowerCaseDescent << ", " << m.lInternalLeading << ", " << m.lExternalLeading << ", "
        << m.lAveCharWidth << ", " << m.lMaxCharInc << ", " << m.lEmInc << ", " << m.lMaxBaselineExt
        << "};\n\n";
    // left, top, width, rows, advance, offset of the coverage map in atlasCoverage
    out << "constexpr AtlasGlyph atlasGlyphs[256] = {\n";
    std::ostringstream coverage;
    size_t offset = 0;
    int column = 0;
    for (int c = 0; c < 256; ++c) {
        const pm::Font::Glyph& g = font.glyph(static_cast<unsigned char>(c));
        out << "    {" << g.left << ", " << g.top << ", " << g.width << ", " << g.rows << ", "
            << g.advance << ", " << offset << "},\n";
        for (uint8_t v : g.coverage) {
            coverage << (column == 0 ? "    " : " ") << int(v) << ",";
            if (++column == 24) {
                coverage << "\n";
                column = 0;
            }
        }
        offset += g.coverage.size();
    }
    if (column) coverage << "\n";
    out << "};\n\n";
    out << "constexpr unsigned char atlasCoverage[" << (offset ? offset : 1) << "] = {\n"
        << (offset ? coverage.str() : "    0,\n") << "};\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_font_atlas OUTPUT.inc\n";
        return 2;
    }
    std::string error;
    std::unique_ptr<pm::Font> font = pm::Font::openDefault(error);
    if (!font) {
        std::cerr << "make_font_atlas: " << error << "\n";
        return 1;
    }
    const std::string text = atlasSource(*font);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "make_font_atlas: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
