// The graphics service's one state: the handle tables of presentation spaces, bitmaps and
// regions, and the text font.
#pragma once

#include "canvas.h"
#include "image.h"
#include "pmgpi.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pm {

class Font;

// One saved attribute of the AM_PRESERVE stack.
enum class Attribute { Color, BackColor, BackMix };

struct PresentationSpace {
    explicit PresentationSpace(const PaintTarget& target) : canvas(target) {}
    Canvas canvas;
    LONG color = CLR_BLACK;
    LONG backColor = SYSCLR_WINDOW;
    LONG backMix = BM_LEAVEALONE;
    LONG attrMode = AM_NOPRESERVE;
    POINTL position{0, 0};
    std::vector<std::pair<Attribute, LONG>> saved;
};

// A table of objects behind 32-bit handles. Each kind of object gets its own tag in the top
// bits, so a handle of one kind passed as another is simply not found.
template <typename T>
class HandleTable {
public:
    explicit HandleTable(ULONG tag) : tag_(tag) {}
    ULONG add(std::unique_ptr<T> object) {
        next_ = next_ % 0x00FFFFFFu + 1;
        while (objects_.count(tag_ | next_)) next_ = next_ % 0x00FFFFFFu + 1;
        const ULONG handle = tag_ | next_;
        objects_[handle] = std::move(object);
        return handle;
    }
    T* find(ULONG handle) const {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second.get();
    }
    bool remove(ULONG handle) { return objects_.erase(handle) > 0; }
    size_t size() const { return objects_.size(); }

private:
    ULONG tag_;
    ULONG next_ = 0;
    std::unordered_map<ULONG, std::unique_ptr<T>> objects_;
};

class Graphics {
public:
    static Graphics& instance();

    HandleTable<PresentationSpace> spaces{0x50000000u};
    HandleTable<Image> bitmaps{0x60000000u};
    HandleTable<Image> pointers{0x68000000u};
    HandleTable<std::vector<RECTL>> regions{0x70000000u};

    // The text font, loaded on first use when initText was not called; null if none is usable.
    Font* font();
    bool loadFont(std::string& error);

private:
    Graphics();
    ~Graphics();
    std::unique_ptr<Font> font_;
    bool fontTried_ = false;
};

PresentationSpace* findSpace(HPS hps);
// A bitmap handle for a picture made in memory (GpiDeleteBitmap releases it).
HBITMAP createBitmap(Image image);

} // namespace pm
