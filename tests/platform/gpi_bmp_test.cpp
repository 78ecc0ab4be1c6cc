// Decoding BMP files: bit depths, header forms, row order, and damaged data.
#include "gpi/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Writes a BMP by the book: pixels given top row first as palette indices (bpp <= 8) or
// 0xRRGGBB values, stored bottom-up unless topDown (40-byte header only).
Bytes makeBmp(int width, int height, int bpp, const std::vector<uint32_t>& pixels,
              const std::vector<uint32_t>& palette, bool shortHeader, bool topDown = false) {
    const int infoSize = shortHeader ? 12 : 40;
    const int entry = shortHeader ? 3 : 4;
    const int stride = (width * bpp + 31) / 32 * 4;
    const uint32_t offset = 14 + infoSize + uint32_t(palette.size()) * entry;
    Bytes b{'B', 'M'};
    put32(b, offset + stride * height);
    put32(b, 0);
    put32(b, offset);
    put32(b, infoSize);
    if (shortHeader) {
        put16(b, width);
        put16(b, height);
        put16(b, 1);
        put16(b, bpp);
    } else {
        put32(b, width);
        put32(b, uint32_t(topDown ? -height : height));
        put16(b, 1);
        put16(b, bpp);
        put32(b, 0);
        put32(b, stride * height);
        put32(b, 2835);
        put32(b, 2835);
        put32(b, uint32_t(palette.size()));
        put32(b, 0);
    }
    for (uint32_t c : palette) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        if (entry == 4) b.push_back(0);
    }
    for (int i = 0; i < height; ++i) {
        const int row = topDown ? i : height - 1 - i;
        Bytes line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixels[size_t(row) * width + x];
            if (bpp == 24) {
                line[x * 3] = uint8_t(v);
                line[x * 3 + 1] = uint8_t(v >> 8);
                line[x * 3 + 2] = uint8_t(v >> 16);
            } else if (bpp == 32) {
                for (int k = 0; k < 4; ++k) line[x * 4 + k] = uint8_t(v >> (8 * k));
            } else {
                const int bit = x * bpp;
                line[bit / 8] |= uint8_t(v << (8 - bpp - bit % 8));
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

const std::vector<uint32_t> kPalette16 = {
    0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// 5 x 3 picture of palette indices: odd width makes the rows need padding.
const std::vector<uint32_t> kIndices = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void expectPixels(const pm::Image& image, int width, int height, const std::vector<uint32_t>& rgb) {
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(image.at(x, y) & 0xFFFFFF, rgb[size_t(y) * width + x]) << x << "," << y;
}

std::vector<uint32_t> throughPalette(const std::vector<uint32_t>& indices) {
    std::vector<uint32_t> out;
    for (uint32_t i : indices) out.push_back(kPalette16[i]);
    return out;
}

TEST(BmpDecode, PalettedDepthsAndHeaderForms) {
    struct Case {
        int bpp;
        bool shortHeader;
    } cases[] = {{4, true}, {4, false}, {8, true}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bpp, short header " << c.shortHeader);
        std::vector<uint32_t> palette = kPalette16;
        if (c.bpp == 8) palette.resize(256, 0x010203);
        const Bytes file = makeBmp(5, 3, c.bpp, kIndices, palette, c.shortHeader);
        auto image = pm::decodeBmp(file.data(), file.size());
        ASSERT_TRUE(image.has_value());
        EXPECT_FALSE(image->hasAlpha);
        expectPixels(*image, 5, 3, throughPalette(kIndices));
    }
}

TEST(BmpDecode, OneBitUsesBothPaletteEntries) {
    const std::vector<uint32_t> bits = {1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    const Bytes file = makeBmp(9, 2, 1, bits, {0x102030, 0xA0B0C0}, false);
    auto image = pm::decodeBmp(file.data(), file.size());
    ASSERT_TRUE(image.has_value());
    std::vector<uint32_t> rgb;
    for (uint32_t b : bits) rgb.push_back(b ? 0xA0B0C0 : 0x102030);
    expectPixels(*image, 9, 2, rgb);
}

TEST(BmpDecode, TrueColourBottomUpAndTopDown) {
    const std::vector<uint32_t> rgb = {0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const Bytes file = makeBmp(3, 2, 24, rgb, {}, false, topDown);
        auto image = pm::decodeBmp(file.data(), file.size());
        ASSERT_TRUE(image.has_value());
        expectPixels(*image, 3, 2, rgb);
    }
}

TEST(BmpDecode, ThirtyTwoBitWithAndWithoutAlpha) {
    const Bytes opaque = makeBmp(2, 1, 32, {0x00112233, 0x00445566}, {}, false);
    auto a = pm::decodeBmp(opaque.data(), opaque.size());
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->hasAlpha) << "an all-zero fourth byte is no alpha channel";
    EXPECT_EQ(a->at(0, 0), 0xFF112233u);
    const Bytes translucent = makeBmp(2, 1, 32, {0x80112233, 0xFF445566}, {}, false);
    auto b = pm::decodeBmp(translucent.data(), translucent.size());
    ASSERT_TRUE(b.has_value());
    EXPECT_TRUE(b->hasAlpha);
    EXPECT_EQ(b->at(0, 0), 0x80112233u);
}

TEST(BmpDecode, FirstPictureOfABitmapArray) {
    Bytes inner = makeBmp(5, 3, 4, kIndices, kPalette16, true);
    // The array header comes first; the picture's pixel offset counts from the array's start.
    Bytes file{'B', 'A'};
    put32(file, 14 + uint32_t(inner.size()));
    put32(file, 0);
    put16(file, 0);
    put16(file, 0);
    const uint32_t offset = inner[10] | inner[11] << 8;
    inner[10] = uint8_t(offset + 14);
    inner[11] = uint8_t((offset + 14) >> 8);
    file.insert(file.end(), inner.begin(), inner.end());
    auto image = pm::decodeBmp(file.data(), file.size());
    ASSERT_TRUE(image.has_value());
    expectPixels(*image, 5, 3, throughPalette(kIndices));
}

TEST(BmpDecode, EveryTruncationIsRejectedWithoutCrashing) {
    const Bytes file = makeBmp(5, 3, 8, kIndices, std::vector<uint32_t>(256, 0x445566), false);
    ASSERT_TRUE(pm::decodeBmp(file.data(), file.size()).has_value());
    for (size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(pm::decodeBmp(file.data(), length).has_value()) << "length " << length;
}

TEST(BmpDecode, GarbledHeadersAreRejected) {
    const Bytes good = makeBmp(5, 3, 4, kIndices, kPalette16, false);
    struct Patch {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } patches[] = {
        {"signature", 0, {'X', 'M'}},
        {"info header size", 14, {20, 0, 0, 0}},
        {"zero width", 18, {0, 0, 0, 0}},
        {"huge width", 18, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"huge height", 22, {0x00, 0x00, 0x00, 0x80}},
        {"bit depth 7", 28, {7, 0}},
        {"compressed", 30, {1, 0, 0, 0}},
        {"pixel offset past the end", 10, {0xFF, 0xFF, 0, 0}},
    };
    for (const Patch& p : patches) {
        Bytes bad = good;
        std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + long(p.at));
        EXPECT_FALSE(pm::decodeBmp(bad.data(), bad.size()).has_value()) << p.what;
    }
    EXPECT_FALSE(pm::decodeBmp(nullptr, 100).has_value());
}

TEST(BmpDecode, PaletteIndexBeyondColoursUsedIsBlack) {
    // Only two colours in the table, but the pixel asks for entry 9.
    const Bytes file = makeBmp(2, 1, 4, {1, 9}, {0xFFFFFF, 0x00FF00}, false);
    auto image = pm::decodeBmp(file.data(), file.size());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->at(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image->at(1, 0) & 0xFFFFFF, 0x000000u);
}

} // namespace
