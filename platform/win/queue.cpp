// The message queue: sending, posting, dispatching, and the order in which WinGetMsg hands out
// messages.
#include "win/window_manager.h"

#include <algorithm>
#include <climits>

namespace pm {

namespace {
// How the message being handled arrived, innermost last (WinInSendMsg).
std::vector<Delivery> deliveries;

struct DeliveryScope {
    explicit DeliveryScope(Delivery d) { deliveries.push_back(d); }
    ~DeliveryScope() { deliveries.pop_back(); }
};

bool inRange(ULONG msg, ULONG first, ULONG last) {
    if (first == 0 && last == 0) return true;
    return msg >= first && msg <= last;
}
} // namespace

bool currentMessageWasSent() { return !deliveries.empty() && deliveries.back() == Delivery::Sent; }

MRESULT WindowManager::send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = find(hwnd);
    if (!w || !w->proc) return 0;
    PFNWP proc = w->proc;
    if (spy_) spy_(hwnd, msg, mp1, mp2, Delivery::Sent);
    DeliveryScope scope(Delivery::Sent);
    return proc(hwnd, msg, mp1, mp2);
}

MRESULT WindowManager::dispatch(const QMSG& qmsg) {
    Window* w = find(qmsg.hwnd);
    if (!w || !w->proc) return 0; // queue messages, and messages of windows destroyed meanwhile
    PFNWP proc = w->proc;
    if (spy_) spy_(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2, Delivery::Dispatched);
    DeliveryScope scope(Delivery::Dispatched);
    return proc(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2);
}

bool WindowManager::post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (hwnd != NULLHANDLE && !find(hwnd)) return false;
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.time = now();
    posted_.push_back(q);
    return true;
}

void WindowManager::pollBackend() {
    BackendEvent event;
    while (backend_->waitEvent(event, 0)) takeBackendEvent(event);
}

int WindowManager::msUntilNextTimer() const {
    if (timers_.empty()) return -1;
    uint32_t t = now();
    int64_t best = INT_MAX;
    for (const Timer& timer : timers_)
        best = std::min<int64_t>(best, static_cast<int64_t>(timer.due) - t);
    return static_cast<int>(std::clamp<int64_t>(best, 1, INT_MAX));
}

bool WindowManager::getMessage(QMSG& qmsg, HWND filter, ULONG first, ULONG last, bool remove,
                               bool wait) {
    auto matches = [&](const QMSG& q) {
        if (!inRange(q.msg, first, last)) return false;
        if (filter == NULLHANDLE || q.msg == WM_QUIT) return true;
        for (Window* w = find(q.hwnd); w; w = find(w->parent))
            if (w->handle == filter) return true;
        return false;
    };
    for (;;) {
        pollBackend();
        // 1. Posted messages, in the order they were posted.
        auto it = std::find_if(posted_.begin(), posted_.end(), matches);
        if (it != posted_.end()) {
            // What has been painted reaches the screen before the message is handled: the
            // handler may run long (a lengthy computation), and the picture before it must show.
            presentChanged(true);
            qmsg = *it;
            if (remove) posted_.erase(it);
            return true;
        }
        // 2. Input: pointer and keyboard, each turned into a message for the window it is for.
        if (nextInputMessage(qmsg)) {
            if (matches(qmsg)) {
                if (!remove) posted_.push_front(qmsg);
                return true;
            }
            posted_.push_back(qmsg); // filtered out for now: keep it for a later call
        }
        // 3. WM_PAINT for a shown window with an invalid region; parents before children.
        if (nextPaintMessage(qmsg, filter) && inRange(WM_PAINT, first, last)) return true;
        // 4. WM_TIMER for the timer that fell due first.
        if (inRange(WM_TIMER, first, last) && nextTimerMessage(qmsg, filter, remove)) return true;
        if (!wait) return false;
        // Nothing to hand out: show what changed, then wait for the back end.
        presentChanged();
        describeToBackend();
        BackendEvent event;
        if (backend_->waitEvent(event, msUntilNextTimer())) takeBackendEvent(event);
    }
}

bool WindowManager::nextTimerMessage(QMSG& qmsg, HWND filter, bool remove) {
    uint32_t t = now();
    Timer* best = nullptr;
    for (Timer& timer : timers_) {
        if (static_cast<int32_t>(t - timer.due) < 0) continue;
        if (filter && timer.hwnd != filter) continue;
        if (!best || static_cast<int32_t>(timer.due - best->due) < 0) best = &timer;
    }
    if (!best) return false;
    qmsg = QMSG{};
    qmsg.hwnd = best->hwnd;
    qmsg.msg = WM_TIMER;
    qmsg.mp1 = MPFROMSHORT(best->id);
    qmsg.time = t;
    // Ticks missed while the program was busy are folded into this one.
    if (remove) best->due = t + std::max<ULONG>(best->period, 1);
    return true;
}

ULONG WindowManager::startTimer(HWND hwnd, ULONG id, ULONG ms) {
    if (hwnd != NULLHANDLE && !find(hwnd)) return 0;
    if (hwnd == NULLHANDLE && id == 0) id = nextQueueTimerId_++;
    if (id == 0) return 0;
    uint32_t due = now() + std::max<ULONG>(ms, 1);
    for (Timer& timer : timers_)
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.period = ms;
            timer.due = due;
            return id;
        }
    timers_.push_back(Timer{hwnd, id, ms, due});
    return id;
}

bool WindowManager::stopTimer(HWND hwnd, ULONG id) {
    auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return timers_.size() != before;
}

} // namespace pm
