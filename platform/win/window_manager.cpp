// The window tree: creating, destroying, placing, showing and enabling windows.
#include "win/window_manager.h"

#include "win/frame.h"

#include <algorithm>

namespace pm {

namespace {
WindowManager* instance = nullptr;

bool isTopLevelParent(HWND parent) { return parent == NULLHANDLE || parent == HWND_DESKTOP; }
} // namespace

WindowManager* windowManager() { return instance; }

WindowManager::WindowManager(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    instance = this;
}

WindowManager::~WindowManager() {
    // Destroy what the program left behind, top-level windows last made first. The process may
    // be ending from inside one of this manager's own calls (a library that exits on a fatal
    // error runs the static destructors right there): a window already half destroyed further
    // up the stack cannot be destroyed again, so it is only dropped from the list, and every
    // round of the loop takes one window off it.
    while (!topLevels_.empty()) {
        HWND last = topLevels_.back();
        if (!destroyWindow(last)) std::erase(topLevels_, last);
    }
    instance = nullptr;
}

Window* WindowManager::find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WindowClass* WindowManager::findClass(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

bool WindowManager::registerClass(WindowClass cls) {
    if (cls.name.empty() || !cls.proc) return false;
    std::string name = cls.name;
    // Windows keep pointers to their class: re-registering updates the entry in place.
    auto it = classes_.find(name);
    if (it != classes_.end()) {
        it->second = std::move(cls);
        return true;
    }
    classes_.emplace(name, std::move(cls));
    return true;
}

HWND WindowManager::createWindow(HWND parent, const char* className, const char* text, ULONG style,
                                 LONG x, LONG y, LONG cx, LONG cy, HWND owner, HWND behind,
                                 ULONG id, void* ctlData, const void* presParams, bool sendCreate) {
    if (!className) return NULLHANDLE;
    const WindowClass* cls = findClass(className);
    if (!cls) return NULLHANDLE;
    bool topLevel = isTopLevelParent(parent);
    Window* parentWindow = topLevel ? nullptr : find(parent);
    if (!topLevel && !parentWindow) return NULLHANDLE;

    auto window = std::make_unique<Window>();
    Window& w = *window;
    w.handle = nextHandle_++;
    w.parent = topLevel ? HWND_DESKTOP : parent;
    w.owner = (owner == HWND_DESKTOP || !find(owner)) ? NULLHANDLE : owner;
    w.windowClass = cls;
    w.proc = cls->proc;
    w.style = style;
    w.id = id;
    w.text = text ? text : "";
    w.x = x;
    w.y = y;
    w.cx = std::max<LONG>(cx, 0);
    w.cy = std::max<LONG>(cy, 0);
    w.words.assign(std::max<size_t>(cls->windowBytes, sizeof(void*) + sizeof(ULONG)), 0);
    if (presParams) {
        const auto* list = static_cast<const PRESPARAMLIST*>(presParams);
        if (list->items) w.presParams.assign(list->items, list->items + list->count);
    }
    if (cls->name == WC_FRAME) {
        FrameData data;
        if (ctlData) data.flags = static_cast<const FRAMECDATA*>(ctlData)->createFlags;
        if (style & FS_DLGBORDER) data.flags |= FCF_DLGBORDER;
        if (style & FS_SIZEBORDER) data.flags |= FCF_SIZEBORDER;
        if (style & FS_BORDER) data.flags |= FCF_BORDER;
        w.frame = data;
        w.style |= WS_CLIPCHILDREN;
    }
    HWND handle = w.handle;
    windows_.emplace(handle, std::move(window));

    if (topLevel) {
        topLevels_.push_back(handle);
        w.framebuffer.resize(w.cx, w.cy, 0xC0C0C0);
    } else {
        auto& siblings = parentWindow->children;
        if (behind == HWND_BOTTOM) {
            siblings.insert(siblings.begin(), handle);
        } else {
            auto pos = std::find(siblings.begin(), siblings.end(), behind);
            if (behind != HWND_TOP && pos != siblings.end())
                siblings.insert(pos, handle); // just below the named sibling
            else
                siblings.push_back(handle);
        }
    }

    if (sendCreate) {
        MRESULT failed = send(handle, WM_CREATE, reinterpret_cast<MPARAM>(ctlData), MPVOID);
        Window* made = find(handle);
        if (!made) return NULLHANDLE;
        if (failed) {
            destroyWindow(handle);
            return NULLHANDLE;
        }
        made->created = true;
    }
    Window* made = find(handle);
    if (!made) return NULLHANDLE;
    if (made->style & WS_VISIBLE) {
        if (topLevel) {
            made->style &= ~WS_VISIBLE;
            setVisible(handle, true);
        } else {
            invalidate(handle, nullptr, TRUE);
        }
    }
    return handle;
}

void WindowManager::destroyTree(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return;
    w->destroying = true;
    send(hwnd, WM_DESTROY, MPVOID, MPVOID);
    w = find(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) destroyTree(child);
}

bool WindowManager::destroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->destroying) return false;
    bool topLevel = w->parent == HWND_DESKTOP;
    HWND owner = w->owner;

    // Gather the subtree before any message can change it.
    std::vector<HWND> subtree{hwnd};
    for (size_t i = 0; i < subtree.size(); ++i)
        if (Window* n = find(subtree[i]))
            subtree.insert(subtree.end(), n->children.begin(), n->children.end());
    auto inSubtree = [&](HWND h) {
        return std::find(subtree.begin(), subtree.end(), h) != subtree.end();
    };

    if (w->style & WS_VISIBLE) setVisible(hwnd, false);
    destroyTree(hwnd);

    // Windows of the subtree are gone: their timers, capture and paint requests too.
    std::erase_if(timers_, [&](const Timer& t) { return inSubtree(t.hwnd); });
    if (inSubtree(capture_)) capture_ = NULLHANDLE;
    bool hadFocus = inSubtree(focus_);
    bool wasActive = inSubtree(active_);
    if (hadFocus) focus_ = NULLHANDLE;
    if (wasActive) active_ = NULLHANDLE;

    if (topLevel) {
        if (Window* t = find(hwnd); t && t->surface) backend_->destroySurface(t->surface);
        std::erase(topLevels_, hwnd);
    } else if (Window* p = find(w->parent)) {
        std::erase(p->children, hwnd);
        invalidate(p->handle, nullptr, TRUE);
    }
    for (HWND h : subtree) windows_.erase(h);

    // Hand the focus on: to the owner's window when it can take it, else to the topmost window
    // that can.
    if (hadFocus || wasActive) {
        HWND next = NULLHANDLE;
        if (Window* top = topLevelOf(owner);
            top && isVisible(top->handle) && isEnabledForInput(top->handle))
            next = top->handle;
        for (auto it = topLevels_.rbegin(); !next && it != topLevels_.rend(); ++it)
            if (isVisible(*it) && isEnabledForInput(*it)) next = *it;
        if (next) {
            activate(next);
            if (!focus_) setFocus(next);
        }
    }
    return true;
}

Window* WindowManager::topLevelOf(HWND hwnd) {
    Window* w = find(hwnd);
    while (w && w->parent != HWND_DESKTOP) w = find(w->parent);
    return w;
}

bool WindowManager::isVisible(HWND hwnd) {
    for (Window* w = find(hwnd); w; w = find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (w->parent == HWND_DESKTOP) return true;
    }
    return false;
}

bool WindowManager::isEnabledForInput(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return false;
    for (; w; w = find(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

POINTL WindowManager::originInTopLevel(HWND hwnd) {
    POINTL p{0, 0};
    for (Window* w = find(hwnd); w && w->parent != HWND_DESKTOP; w = find(w->parent)) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

POINTL WindowManager::mapPoint(HWND from, HWND to, POINTL p) {
    auto toDesktop = [this](HWND h, POINTL q, int sign) {
        for (Window* w = find(h); w; w = w->parent == HWND_DESKTOP ? nullptr : find(w->parent)) {
            q.x += sign * w->x;
            q.y += sign * w->y;
        }
        return q;
    };
    if (from != HWND_DESKTOP && from != NULLHANDLE) p = toDesktop(from, p, 1);
    if (to != HWND_DESKTOP && to != NULLHANDLE) p = toDesktop(to, p, -1);
    return p;
}

void WindowManager::raise(HWND topLevel) {
    auto it = std::find(topLevels_.begin(), topLevels_.end(), topLevel);
    if (it == topLevels_.end()) return;
    topLevels_.erase(it);
    topLevels_.push_back(topLevel);
    if (Window* w = find(topLevel); w && w->surface) backend_->raiseSurface(w->surface);
}

void WindowManager::setPosition(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy,
                                ULONG flags) {
    Window* w = find(hwnd);
    if (!w) return;
    bool topLevel = w->parent == HWND_DESKTOP;
    if (flags & SWP_MAXIMIZE) {
        x = 0;
        y = 0;
        cx = backend_->screenWidth();
        cy = backend_->screenHeight();
        flags |= SWP_MOVE | SWP_SIZE;
    }
    cx = std::max<LONG>(cx, 0);
    cy = std::max<LONG>(cy, 0);
    bool moved = (flags & SWP_MOVE) && (x != w->x || y != w->y);
    bool sized = (flags & SWP_SIZE) && (cx != w->cx || cy != w->cy);
    if (moved || sized) {
        if (!topLevel && (w->style & WS_VISIBLE)) {
            // The parent shows what the window covered.
            RECTL old{w->x, w->y, w->x + w->cx, w->y + w->cy};
            invalidate(w->parent, &old, TRUE);
        }
        LONG oldCx = w->cx, oldCy = w->cy;
        if (flags & SWP_MOVE) {
            w->x = x;
            w->y = y;
        }
        if (flags & SWP_SIZE) {
            w->cx = cx;
            w->cy = cy;
        }
        if (topLevel) {
            if (sized) w->framebuffer.resize(w->cx, w->cy, 0xC0C0C0);
            placeSurface(*w);
        }
        invalidate(hwnd, nullptr, TRUE);
        if (sized) send(hwnd, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(cx, cy));
        // Only a shown window is told it moved: a window procedure may repaint everything on
        // WM_MOVE, which must not happen each time a window is placed before it appears.
        if (moved && find(hwnd) && isVisible(hwnd)) send(hwnd, WM_MOVE, MPVOID, MPVOID);
    }
    w = find(hwnd);
    if (!w) return;
    if (flags & SWP_ZORDER) {
        if (topLevel) {
            if (behind == HWND_TOP) raise(hwnd);
        } else if (Window* p = find(w->parent)) {
            std::erase(p->children, hwnd);
            if (behind == HWND_BOTTOM)
                p->children.insert(p->children.begin(), hwnd);
            else
                p->children.push_back(hwnd);
            invalidate(hwnd, nullptr, TRUE);
        }
    }
    if (flags & SWP_SHOW) setVisible(hwnd, true);
    if (flags & SWP_HIDE) setVisible(hwnd, false);
    if (flags & SWP_ACTIVATE) {
        Window* top = topLevelOf(hwnd);
        if (top) activate(top->handle);
    }
}

void WindowManager::setVisible(HWND hwnd, bool visible) {
    Window* w = find(hwnd);
    if (!w) return;
    bool shown = (w->style & WS_VISIBLE) != 0;
    if (shown == visible) return;
    bool topLevel = w->parent == HWND_DESKTOP;
    if (!visible && !topLevel && find(w->parent)) {
        RECTL area{w->x, w->y, w->x + w->cx, w->y + w->cy};
        invalidate(w->parent, &area, TRUE);
    }
    if (visible)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (visible) invalidate(hwnd, nullptr, TRUE);
    // A shown window's surface is made with its first picture (presentChanged), at the size it
    // has by then.
    if (topLevel && w->surface) {
        backend_->showSurface(w->surface, visible);
        w->surfaceShown = visible;
        w->pictureChanged = visible;
    }
    send(hwnd, WM_SHOW, visible ? TRUE : FALSE, MPVOID);
    if (topLevel && visible && find(hwnd)) {
        // A frame that appears while no usable window is active becomes the active one.
        Window* current = find(active_);
        if ((!current || !isVisible(active_)) && isEnabledForInput(hwnd)) activate(hwnd);
    }
    if (!visible && topLevel && active_ == hwnd) {
        active_ = NULLHANDLE;
        for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it)
            if (*it != hwnd && isVisible(*it) && isEnabledForInput(*it)) {
                activate(*it);
                break;
            }
    }
}

void WindowManager::setEnabled(HWND hwnd, bool enabled) {
    Window* w = find(hwnd);
    if (!w) return;
    bool isEnabled = !(w->style & WS_DISABLED);
    if (isEnabled == enabled) return;
    if (enabled)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (!enabled && capture_ && !isEnabledForInput(capture_)) capture_ = NULLHANDLE;
    invalidate(hwnd, nullptr, TRUE);
    send(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, MPVOID);
    // A top-level window enabled again while nothing can take the keyboard gets it back.
    if (enabled && w->parent == HWND_DESKTOP && isVisible(hwnd)) {
        bool focusUsable = focus_ && isEnabledForInput(focus_) && isVisible(focus_);
        if (!focusUsable) {
            activate(hwnd);
            setFocus(hwnd);
        }
    }
}

} // namespace pm
