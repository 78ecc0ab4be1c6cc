// Accelerator tables: loaded from resources, kept per frame or for the whole queue, and
// translated from key presses into WM_COMMAND before the key is dispatched.
#include "res/resources.h"
#include "win/window_manager.h"

#include <cctype>

namespace pm {

namespace {
bool accelMatches(const ACCEL& a, USHORT fs, USHORT ch, USHORT vk) {
    USHORT held = 0;
    if (fs & KC_ALT) held |= AF_ALT;
    if (fs & KC_CTRL) held |= AF_CONTROL;
    if (fs & KC_SHIFT) held |= AF_SHIFT;
    USHORT wanted = a.fs & (AF_ALT | AF_CONTROL | AF_SHIFT);
    if (a.fs & AF_VIRTUALKEY) return (fs & KC_VIRTUALKEY) && vk == a.key && held == wanted;
    if (a.fs & AF_CHAR) {
        if (!(fs & KC_CHAR) || ch == 0) return false;
        // A character already says whether Shift was held; only Alt and Ctrl must agree.
        USHORT strict = AF_ALT | AF_CONTROL;
        if ((held & strict) != (wanted & strict)) return false;
        if ((wanted & AF_SHIFT) && !(held & AF_SHIFT)) return false;
        return std::tolower(ch) == std::tolower(a.key);
    }
    return false;
}
} // namespace

HACCEL WindowManager::loadAccelTable(ULONG resourceId) {
    const RESOURCE* r = findResource(RT_ACCELTABLE, resourceId);
    if (!r || !r->data) return NULLHANDLE;
    return createAccelTable(*static_cast<const ACCELTABLE*>(r->data));
}

HACCEL WindowManager::createAccelTable(const ACCELTABLE& table) {
    AccelTable loaded;
    if (table.entries) loaded.entries.assign(table.entries, table.entries + table.count);
    HACCEL handle = nextAccel_++;
    accelTables_.emplace(handle, std::move(loaded));
    return handle;
}

bool WindowManager::setAccelTable(HACCEL table, HWND frame) {
    if (table && !accelTables_.count(table)) return false;
    if (frame == NULLHANDLE) {
        queueAccel_ = table;
        return true;
    }
    Window* w = find(frame);
    if (!w || !w->frame) return false;
    w->frame->accel = table;
    return true;
}

bool WindowManager::destroyAccelTable(HACCEL table) {
    if (!accelTables_.erase(table)) return false;
    if (queueAccel_ == table) queueAccel_ = NULLHANDLE;
    for (auto& [handle, w] : windows_)
        if (w->frame && w->frame->accel == table) w->frame->accel = NULLHANDLE;
    return true;
}

bool WindowManager::translateAccelerator(QMSG& qmsg) {
    Window* top = topLevelOf(qmsg.hwnd);
    if (!top || !top->frame || !isEnabledForInput(top->handle)) return false;
    USHORT fs = SHORT1FROMMP(qmsg.mp1);
    USHORT ch = SHORT1FROMMP(qmsg.mp2);
    USHORT vk = SHORT2FROMMP(qmsg.mp2);
    auto lookUp = [&](HACCEL handle) -> const ACCEL* {
        auto it = accelTables_.find(handle);
        if (it == accelTables_.end()) return nullptr;
        for (const ACCEL& a : it->second.entries)
            if (accelMatches(a, fs, ch, vk)) return &a;
        return nullptr;
    };
    const ACCEL* hit = lookUp(top->frame->accel);
    // The queue's table serves the program's own frames; a dialog keeps its keys.
    if (!hit && top->frame->standard) hit = lookUp(queueAccel_);
    if (hit) {
        qmsg.hwnd = top->handle;
        qmsg.msg = WM_COMMAND;
        qmsg.mp1 = MPFROMSHORT(hit->cmd);
        qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, TRUE);
        return true;
    }
    // The desktop's own key: Alt+F4 closes the active window.
    if ((fs & KC_VIRTUALKEY) && vk == VK_F4 && (fs & (KC_ALT | KC_CTRL | KC_SHIFT)) == KC_ALT) {
        qmsg.hwnd = top->handle;
        qmsg.msg = WM_SYSCOMMAND;
        qmsg.mp1 = MPFROMSHORT(SC_CLOSE);
        qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, TRUE);
        return true;
    }
    return false;
}

} // namespace pm
