// Decoding uncompressed BMP files (and the first entry of a bitmap array) into images.
#include "image.h"

namespace pm {
namespace {

// Reads little-endian fields with bounds checks; a read past the end marks the reader failed.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool has(size_t offset, size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    uint32_t u8(size_t at) { return has(at, 1) ? data_[at] : fail(); }
    uint32_t u16(size_t at) { return has(at, 2) ? data_[at] | data_[at + 1] << 8 : fail(); }
    uint32_t u32(size_t at) {
        return has(at, 4) ? uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8 |
                                uint32_t(data_[at + 2]) << 16 | uint32_t(data_[at + 3]) << 24
                          : fail();
    }
    bool failed() const { return failed_; }
    const uint8_t* data() const { return data_; }

private:
    uint32_t fail() {
        failed_ = true;
        return 0;
    }
    const uint8_t* data_;
    size_t size_;
    bool failed_ = false;
};

constexpr int64_t maxSide = 16384;
constexpr int64_t maxPixels = 64 * 1024 * 1024;

std::optional<Image> decodeAt(Reader& in, size_t size, size_t fileHeader) {
    if (in.u8(fileHeader) != 'B' || in.u8(fileHeader + 1) != 'M') return std::nullopt;
    const size_t pixelOffset = in.u32(fileHeader + 10);
    const size_t info = fileHeader + 14;
    const uint32_t infoSize = in.u32(info);
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0, colorsUsed = 0;
    size_t paletteEntry = 4;
    if (infoSize == 12) {
        width = in.u16(info + 4);
        height = in.u16(info + 6);
        bpp = in.u16(info + 10);
        paletteEntry = 3;
    } else if (infoSize >= 40) {
        width = int32_t(in.u32(info + 4));
        height = int32_t(in.u32(info + 8));
        bpp = in.u16(info + 14);
        compression = in.u32(info + 16);
        colorsUsed = in.u32(info + 32);
    } else {
        return std::nullopt;
    }
    if (in.failed() || compression != 0) return std::nullopt;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        width * height > maxPixels)
        return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        const uint32_t count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        const size_t start = info + infoSize;
        if (!in.has(start, size_t(count) * paletteEntry)) return std::nullopt;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = start + i * paletteEntry;
            palette.push_back(0xFF000000u | in.u8(e + 2) << 16 | in.u8(e + 1) << 8 | in.u8(e));
        }
    }

    const size_t stride = size_t((width * bpp + 31) / 32) * 4;
    if (!in.has(pixelOffset, stride * size_t(height))) return std::nullopt;
    (void)size;

    Image image;
    image.width = int(width);
    image.height = int(height);
    image.pixels.resize(size_t(width * height));
    bool anyAlpha = false;
    const uint8_t* base = in.data() + pixelOffset;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = base + stride * size_t(topDown ? row : height - 1 - row);
        uint32_t* dst = image.pixels.data() + size_t(row * width);
        for (int64_t x = 0; x < width; ++x) {
            uint32_t pixel = 0xFF000000u;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = size_t(x) * bpp;
                const unsigned shift = 8 - bpp - bit % 8;
                const unsigned index = (src[bit / 8] >> shift) & ((1u << bpp) - 1);
                pixel = index < palette.size() ? palette[index] : 0xFF000000u;
                break;
            }
            case 16: {
                const unsigned v = src[x * 2] | src[x * 2 + 1] << 8;
                auto expand = [](unsigned five) { return (five << 3) | (five >> 2); };
                pixel |= expand((v >> 10) & 31) << 16 | expand((v >> 5) & 31) << 8 | expand(v & 31);
                break;
            }
            case 24:
                pixel |= uint32_t(src[x * 3 + 2]) << 16 | src[x * 3 + 1] << 8 | src[x * 3];
                break;
            case 32:
                pixel = uint32_t(src[x * 4 + 3]) << 24 | uint32_t(src[x * 4 + 2]) << 16 |
                        src[x * 4 + 1] << 8 | src[x * 4];
                anyAlpha = anyAlpha || src[x * 4 + 3] != 0;
                break;
            }
            dst[x] = pixel;
        }
    }
    // A 32-bit picture whose fourth byte is zero throughout has no alpha channel at all.
    image.hasAlpha = bpp == 32 && anyAlpha;
    if (!image.hasAlpha)
        for (uint32_t& p : image.pixels) p |= 0xFF000000u;
    return image;
}

} // namespace

std::optional<Image> decodeBmp(const void* data, size_t size) {
    if (!data || size < 2) return std::nullopt;
    Reader in(static_cast<const uint8_t*>(data), size);
    // A bitmap array starts with a 14-byte array header followed by the first file header; its
    // offsets count from the start of the whole array.
    if (in.u8(0) == 'B' && in.u8(1) == 'A') return decodeAt(in, size, 14);
    return decodeAt(in, size, 0);
}

Image scaleImage(const Image& image, int width, int height) {
    Image out;
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const int sy = int(int64_t(y) * image.height / height);
        for (int x = 0; x < width; ++x)
            out.pixels[size_t(y) * width + x] = image.at(int(int64_t(x) * image.width / width), sy);
    }
    return out;
}

} // namespace pm
