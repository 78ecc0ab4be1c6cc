// What the X server shows, read with xwd, and input sent to it with xdotool: the outside view of
// the tests in real windows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The whole screen as the X server has it, read with xwd (independent of SDL).
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB

    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

inline uint32_t shiftOut(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    return (pixel & mask) >> shift;
}

inline bool takeScreenshot(Screenshot& shot) {
    FILE* pipe = popen("xwd -root -silent", "r");
    if (!pipe) return false;
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    if (pclose(pipe) != 0 || data.size() < 100) return false;
    auto field = [&](int i) {
        const unsigned char* p = &data[static_cast<size_t>(i) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    uint32_t bytesPerPixel = field(11) / 8, bytesPerLine = field(12);
    uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    size_t offset = headerSize + static_cast<size_t>(colours) * 12;
    // The dump has packed 24-bit or 32-bit pixels, whichever the server's image format is.
    if (width == 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        bytesPerLine < width * bytesPerPixel ||
        offset + static_cast<size_t>(bytesPerLine) * height > data.size())
        return false;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &data[offset + y * bytesPerLine + x * bytesPerPixel];
            uint32_t v = 0;
            for (uint32_t b = 0; b < bytesPerPixel; ++b)
                v |= uint32_t(byteOrder == 0 ? p[b] : p[bytesPerPixel - 1 - b]) << (8 * b);
            shot.pixels[y * width + x] =
                shiftOut(v, redMask) << 16 | shiftOut(v, greenMask) << 8 | shiftOut(v, blueMask);
        }
    return true;
}

inline bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
