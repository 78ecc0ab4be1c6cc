// Presentation spaces: creation on a paint target, their attributes and the attribute stack.
#include "font.h"
#include "graphics.h"
#include "paint_target.h"

namespace pm {

Graphics& Graphics::instance() {
    static Graphics graphics;
    return graphics;
}

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

Font* Graphics::font() {
    if (!fontTried_) {
        std::string ignored;
        loadFont(ignored);
    }
    return font_.get();
}

bool Graphics::loadFont(std::string& error) {
    if (font_) return true;
    fontTried_ = true;
    font_ = Font::openDefault(error);
    return font_ != nullptr;
}

PresentationSpace* findSpace(HPS hps) { return Graphics::instance().spaces.find(hps); }

HPS createPresentationSpace(const PaintTarget& target) {
    return Graphics::instance().spaces.add(std::make_unique<PresentationSpace>(target));
}

void destroyPresentationSpace(HPS hps) { Graphics::instance().spaces.remove(hps); }

namespace {

// Changes one attribute, saving its old value first while the attribute mode asks for it.
BOOL setAttribute(HPS hps, Attribute which, LONG value) {
    PresentationSpace* ps = findSpace(hps);
    if (!ps) return FALSE;
    LONG& slot = which == Attribute::Color       ? ps->color
                 : which == Attribute::BackColor ? ps->backColor
                                                 : ps->backMix;
    if (ps->attrMode == AM_PRESERVE) ps->saved.emplace_back(which, slot);
    slot = value;
    return TRUE;
}

} // namespace

} // namespace pm

using pm::Attribute;

BOOL GpiSetColor(HPS hps, LONG color) { return pm::setAttribute(hps, Attribute::Color, color); }

LONG GpiQueryColor(HPS hps) {
    const pm::PresentationSpace* ps = pm::findSpace(hps);
    return ps ? ps->color : CLR_DEFAULT;
}

BOOL GpiSetBackColor(HPS hps, LONG color) {
    return pm::setAttribute(hps, Attribute::BackColor, color);
}

LONG GpiQueryBackColor(HPS hps) {
    const pm::PresentationSpace* ps = pm::findSpace(hps);
    return ps ? ps->backColor : CLR_DEFAULT;
}

BOOL GpiSetBackMix(HPS hps, LONG mix) {
    if (mix == BM_DEFAULT) mix = BM_LEAVEALONE;
    if (mix != BM_OVERPAINT && mix != BM_LEAVEALONE) return FALSE;
    return pm::setAttribute(hps, Attribute::BackMix, mix);
}

BOOL GpiSetAttrMode(HPS hps, LONG mode) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || (mode != AM_PRESERVE && mode != AM_NOPRESERVE)) return FALSE;
    ps->attrMode = mode;
    return TRUE;
}

BOOL GpiPop(HPS hps, LONG count) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || count < 0 || static_cast<size_t>(count) > ps->saved.size()) return FALSE;
    for (LONG i = 0; i < count; ++i) {
        auto [which, value] = ps->saved.back();
        ps->saved.pop_back();
        switch (which) {
        case Attribute::Color:
            ps->color = value;
            break;
        case Attribute::BackColor:
            ps->backColor = value;
            break;
        case Attribute::BackMix:
            ps->backMix = value;
            break;
        }
    }
    return TRUE;
}

BOOL GpiMove(HPS hps, const POINTL* point) {
    pm::PresentationSpace* ps = pm::findSpace(hps);
    if (!ps || !point) return FALSE;
    ps->position = *point;
    return TRUE;
}
