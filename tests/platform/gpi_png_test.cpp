// Writing PNG files: chunk structure, checksums and the pixels after inflating.
#include "gpi/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(Png, RoundTripsThePixels) {
    pm::Framebuffer fb(7, 3, 0x102030);
    fb.set(0, 0, 0xFF0000);
    fb.set(6, 2, 0x00FF80);
    fb.set(3, 1, 0xABCDEF);
    const auto path = std::filesystem::temp_directory_path() / "zarp2_gpi_png_test.png";
    ASSERT_TRUE(pm::writePng(fb, path.string()));
    std::vector<unsigned char> file;
    {
        std::ifstream in(path, std::ios::binary); // closed before the removal, which Windows asks
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);

    ASSERT_GT(file.size(), 8u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature, signature + 8, file.begin()));
    std::vector<unsigned char> idat;
    std::vector<std::string> order;
    uint32_t width = 0, height = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = be32(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + at + 4, length + 4);
        EXPECT_EQ(be32(file, at + 8 + length), uint32_t(crc)) << type;
        if (type == "IHDR") {
            width = be32(file, at + 8);
            height = be32(file, at + 12);
            EXPECT_EQ(file[at + 16], 8) << "bit depth";
            EXPECT_EQ(file[at + 17], 2) << "colour type RGB";
        }
        if (type == "IDAT")
            idat.insert(idat.end(), file.begin() + long(at) + 8,
                        file.begin() + long(at) + 8 + length);
        order.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 3u);
    std::vector<unsigned char> raw(3 * (1 + 7 * 3));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), uLong(idat.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(raw[size_t(y) * 22], 0) << "filter byte";
        for (int x = 0; x < 7; ++x) {
            const unsigned char* p = &raw[size_t(y) * 22 + 1 + size_t(x) * 3];
            EXPECT_EQ(uint32_t(p[0]) << 16 | p[1] << 8 | p[2], fb.at(x, y)) << x << "," << y;
        }
    }
}

TEST(Png, UnwritablePathOrEmptyPictureFails) {
    pm::Framebuffer fb(2, 2);
    EXPECT_FALSE(pm::writePng(fb, "/nonexistent-dir/zarp2/x.png"));
    EXPECT_FALSE(pm::writePng(pm::Framebuffer(), "/tmp/zarp2_empty.png"));
}

} // namespace
