// Bitmaps and icons: loading from the program's resources, drawing, sizes.
#include "graphics.h"
#include "pmres.h"
#include "pmwin.h"
#include "res/resources.h"

#include <algorithm>

namespace pm {
namespace {

std::unique_ptr<Image> loadImage(ULONG type, ULONG id) {
    const RESOURCE* resource = findResource(type, id);
    if (!resource || !resource->data) return nullptr;
    std::optional<Image> image = decodeBmp(resource->data, resource->size);
    if (!image) return nullptr;
    return std::make_unique<Image>(std::move(*image));
}

// Draws the part [sx0, sx1) x [sy0, sy1) of the image (bottom-up bitmap coordinates) with its
// lower-left corner at window point (x, y), scaled to w x h window pixels.
void drawImage(Canvas& canvas, const Image& image, const RECTL& source, LONG x, LONG y, LONG w,
               LONG h) {
    const LONG sw = source.xRight - source.xLeft, sh = source.yTop - source.yBottom;
    if (!canvas.valid() || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
    const DeviceRect area = canvas.toDevice(RECTL{x, y, x + w, y + h});
    Framebuffer& fb = *canvas.framebuffer();
    for (const DeviceRect& clip : canvas.clip()) {
        const DeviceRect d = intersect(area, clip);
        for (int dy = d.y0; dy < d.y1; ++dy) {
            // Row offset from the top of the destination, mapped into the source from its top.
            const int64_t fromTop = dy - area.y0;
            const int sy = int(image.height - source.yTop + fromTop * sh / h);
            uint32_t* row = fb.data() + size_t(dy) * fb.width();
            for (int dx = d.x0; dx < d.x1; ++dx) {
                const int sx = int(source.xLeft + int64_t(dx - area.x0) * sw / w);
                const uint32_t pixel = image.at(sx, sy);
                if (!image.hasAlpha)
                    row[dx] = pixel & 0xFFFFFF;
                else
                    row[dx] = mix(row[dx], pixel, pixel >> 24);
            }
        }
    }
}

// The source rectangle limited to the image; the whole image when none is given.
RECTL sourceRect(const Image& image, const RECTL* source) {
    RECTL all{0, 0, image.width, image.height};
    if (!source) return all;
    return RECTL{std::max<LONG>(source->xLeft, 0), std::max<LONG>(source->yBottom, 0),
                 std::min<LONG>(source->xRight, image.width),
                 std::min<LONG>(source->yTop, image.height)};
}

} // namespace

HBITMAP createBitmap(Image image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        return NULLHANDLE;
    return Graphics::instance().bitmaps.add(std::make_unique<Image>(std::move(image)));
}

} // namespace pm

HBITMAP GpiLoadBitmap(HPS, HMODULE, ULONG id, LONG width, LONG height) {
    std::unique_ptr<pm::Image> image = pm::loadImage(RT_BITMAP, id);
    if (!image) return NULLHANDLE;
    if (width > 0 && height > 0 && (width != image->width || height != image->height))
        *image = pm::scaleImage(*image, width, height);
    return pm::Graphics::instance().bitmaps.add(std::move(image));
}

BOOL GpiDeleteBitmap(HBITMAP bitmap) { return pm::Graphics::instance().bitmaps.remove(bitmap); }

BOOL WinDrawBitmap(HPS hps, HBITMAP bitmap, const RECTL* source, const RECTL* destination, LONG,
                   LONG, ULONG flags) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    const pm::Image* image = pm::Graphics::instance().bitmaps.find(bitmap);
    if (!ps || !image || !destination) return FALSE;
    const RECTL from = pm::sourceRect(*image, source);
    LONG w = from.xRight - from.xLeft, h = from.yTop - from.yBottom;
    if (flags & DBM_STRETCH) {
        w = destination->xRight - destination->xLeft;
        h = destination->yTop - destination->yBottom;
    }
    pm::drawImage(ps->canvas, *image, from, destination->xLeft, destination->yBottom, w, h);
    return TRUE;
}

BOOL GpiQueryBitmapSize(HBITMAP bitmap, LONG* width, LONG* height) {
    const pm::Image* image = pm::Graphics::instance().bitmaps.find(bitmap);
    if (!image) image = pm::Graphics::instance().pointers.find(bitmap);
    if (!image) return FALSE;
    if (width) *width = image->width;
    if (height) *height = image->height;
    return TRUE;
}

HPOINTER WinLoadPointer(HWND, HMODULE, ULONG id) {
    std::unique_ptr<pm::Image> image = pm::loadImage(RT_POINTER, id);
    return image ? pm::Graphics::instance().pointers.add(std::move(image)) : NULLHANDLE;
}

BOOL WinDestroyPointer(HPOINTER icon) { return pm::Graphics::instance().pointers.remove(icon); }

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER icon, ULONG) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    const pm::Image* image = pm::Graphics::instance().pointers.find(icon);
    if (!ps || !image) return FALSE;
    pm::drawImage(ps->canvas, *image, RECTL{0, 0, image->width, image->height}, x, y, image->width,
                  image->height);
    return TRUE;
}
