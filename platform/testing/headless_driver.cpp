// The headless test driver: the script of steps, and the user's actions it offers.
#include "testing/headless_driver.h"

#include "gpi/png.h"
#include "win/inspection.h"

#include <stdexcept>

namespace pm {

namespace {
int screenW = 1024;
int screenH = 768;
HeadlessDriver* activeDriver = nullptr;

std::unique_ptr<Backend> makeHeadless() {
    return std::make_unique<HeadlessBackend>(screenW, screenH);
}

uint32_t modifierBits(ULONG kc) {
    uint32_t m = 0;
    if (kc & KC_SHIFT) m |= ModShift;
    if (kc & KC_CTRL) m |= ModCtrl;
    if (kc & KC_ALT) m |= ModAlt;
    return m;
}

std::string withoutTildes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '~') out += c;
    return out;
}

// Stops a run whose program goes on after it was told to quit.
struct RunAborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace

HeadlessDriver::HeadlessDriver(int screenWidth, int screenHeight) {
    screenW = screenWidth;
    screenH = screenHeight;
    setBackendFactory(makeHeadless);
}

HeadlessDriver::~HeadlessDriver() {
    if (activeDriver == this) activeDriver = nullptr;
    setBackendFactory(nullptr);
}

HeadlessDriver& HeadlessDriver::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

HeadlessBackend* HeadlessDriver::backend() const {
    return dynamic_cast<HeadlessBackend*>(inspect::backend());
}

void HeadlessDriver::onIdle() {
    if (next_ < steps_.size()) {
        Step step = steps_[next_++];
        step();
        return;
    }
    // The script is over: the program is asked to quit, again at every later idle point (a
    // modal loop passes the request on to the loop outside it).
    if (++idleAfterEnd_ > 200) throw RunAborted("the program did not end after WM_QUIT");
    WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
}

int HeadlessDriver::run(const std::function<int()>& program) {
    activeDriver = this;
    next_ = 0;
    idleAfterEnd_ = 0;
    error_.clear();
    // The idle handler is attached when the program opens the back end, at its first wait.
    int result = -1;
    try {
        setBackendFactory([]() -> std::unique_ptr<Backend> {
            auto backend = std::make_unique<HeadlessBackend>(screenW, screenH);
            HeadlessDriver* d = activeDriver;
            backend->setIdleHandler([d] {
                if (d) d->onIdle();
            });
            return backend;
        });
        result = program();
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    // A program that left the platform running (or was stopped) is torn down here.
    if (inspect::backend()) WinTerminate(1);
    setBackendFactory(makeHeadless);
    activeDriver = nullptr;
    return result;
}

void HeadlessDriver::queuePointer(BackendEvent::Type type, HWND hwnd, int x, int y) {
    HeadlessBackend* b = backend();
    const auto point = inspect::surfacePoint(hwnd, x, y);
    if (!b || !point) return;
    BackendEvent e;
    e.type = type;
    e.surface = point->surface;
    e.x = point->x;
    e.y = point->y;
    e.button = type == BackendEvent::Type::MouseMove ? 0 : 1;
    b->queueEvent(e);
}

void HeadlessDriver::mouseDown(HWND hwnd, int x, int y) {
    queuePointer(BackendEvent::Type::MouseDown, hwnd, x, y);
}
void HeadlessDriver::mouseUp(HWND hwnd, int x, int y) {
    queuePointer(BackendEvent::Type::MouseUp, hwnd, x, y);
}
void HeadlessDriver::mouseMove(HWND hwnd, int x, int y) {
    queuePointer(BackendEvent::Type::MouseMove, hwnd, x, y);
}

void HeadlessDriver::click(HWND hwnd, int x, int y) {
    mouseMove(hwnd, x, y);
    mouseDown(hwnd, x, y);
    mouseUp(hwnd, x, y);
}

HWND HeadlessDriver::findControl(HWND parent, ULONG id) const {
    for (HWND child : inspect::children(parent)) {
        const auto c = inspect::facts(child);
        if (c && c->id == id) return child;
        if (HWND deeper = findControl(child, id)) return deeper;
    }
    return NULLHANDLE;
}

HWND HeadlessDriver::findControl(HWND parent, const std::string& text) const {
    const std::string wanted = withoutTildes(text);
    for (HWND child : inspect::children(parent)) {
        const auto c = inspect::facts(child);
        if (c && withoutTildes(c->text) == wanted) return child;
        if (HWND deeper = findControl(child, text)) return deeper;
    }
    return NULLHANDLE;
}

bool HeadlessDriver::clickMiddle(HWND control) {
    const auto c = control ? inspect::facts(control) : std::nullopt;
    if (!c) return false;
    click(control, c->width / 2, c->height / 2);
    return true;
}

bool HeadlessDriver::clickControl(HWND dialog, ULONG id) {
    return clickMiddle(findControl(dialog, id));
}

bool HeadlessDriver::clickControl(HWND dialog, const std::string& text) {
    return clickMiddle(findControl(dialog, text));
}

void HeadlessDriver::key(ULONG virtualKey, ULONG modifiers) {
    HeadlessBackend* b = backend();
    if (!b) return;
    BackendEvent e;
    e.modifiers = modifierBits(modifiers);
    e.virtualKey = virtualKey;
    if (virtualKey == VK_SPACE) e.character = ' ';
    // Modifier keys are pressed around the key, as a user would.
    auto modifierKey = [&](BackendEvent::Type type, ULONG flag, uint32_t vk) {
        if (!(modifiers & flag)) return;
        BackendEvent m;
        m.type = type;
        m.virtualKey = vk;
        m.modifiers = e.modifiers;
        b->queueEvent(m);
    };
    modifierKey(BackendEvent::Type::KeyDown, KC_ALT, VK_ALT);
    e.type = BackendEvent::Type::KeyDown;
    b->queueEvent(e);
    e.type = BackendEvent::Type::KeyUp;
    b->queueEvent(e);
    modifierKey(BackendEvent::Type::KeyUp, KC_ALT, VK_ALT);
}

void HeadlessDriver::typeChar(char c, ULONG modifiers) {
    HeadlessBackend* b = backend();
    if (!b) return;
    BackendEvent e;
    e.modifiers = modifierBits(modifiers);
    e.character = static_cast<unsigned char>(c);
    if (modifiers & KC_ALT) {
        BackendEvent alt;
        alt.type = BackendEvent::Type::KeyDown;
        alt.virtualKey = VK_ALT;
        alt.modifiers = e.modifiers;
        b->queueEvent(alt);
    }
    e.type = BackendEvent::Type::KeyDown;
    b->queueEvent(e);
    e.type = BackendEvent::Type::KeyUp;
    b->queueEvent(e);
    if (modifiers & KC_ALT) {
        BackendEvent alt;
        alt.type = BackendEvent::Type::KeyUp;
        alt.virtualKey = VK_ALT;
        alt.modifiers = e.modifiers;
        b->queueEvent(alt);
    }
}

void HeadlessDriver::advance(uint32_t ms) {
    if (HeadlessBackend* b = backend()) b->advance(ms);
}

void HeadlessDriver::jumpClock(uint32_t ms) {
    if (HeadlessBackend* b = backend()) b->jump(ms);
}

void HeadlessDriver::moveWindow(HWND hwnd, int dx, int dy) {
    HeadlessBackend* b = backend();
    const auto place = inspect::surfacePlace(hwnd);
    if (!b || !place) return;
    BackendEvent e;
    e.type = BackendEvent::Type::Moved;
    e.surface = place->surface;
    e.x = place->x + dx;
    e.y = place->y - dy; // the back end counts downwards
    b->queueEvent(e);
}

void HeadlessDriver::resize(HWND frame, int width, int height) {
    HeadlessBackend* b = backend();
    const auto place = inspect::surfacePlace(frame);
    if (!b || !place) return;
    BackendEvent e;
    e.type = BackendEvent::Type::Resized;
    e.surface = place->surface;
    e.width = width - place->hidden.left - place->hidden.right;
    e.height = height - place->hidden.top - place->hidden.bottom;
    b->queueEvent(e);
}

void HeadlessDriver::close(HWND topLevel) {
    HeadlessBackend* b = backend();
    const auto place = inspect::surfacePlace(topLevel);
    if (!b || !place) return;
    BackendEvent e;
    e.type = BackendEvent::Type::CloseRequest;
    e.surface = place->surface;
    b->queueEvent(e);
}

void HeadlessDriver::focusWindow(HWND hwnd) { WinSetFocus(HWND_DESKTOP, hwnd); }

HWND HeadlessDriver::findWindow(const std::string& title) const {
    HWND any = NULLHANDLE;
    const std::vector<HWND> tops = inspect::topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const auto w = inspect::facts(*it);
        if (!w || w->text != title) continue;
        if (w->shown) return *it;
        if (!any) any = *it;
    }
    return any;
}

HWND HeadlessDriver::topDialog() const {
    const std::vector<HWND> tops = inspect::topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const auto w = inspect::facts(*it);
        if (w && w->dialog && w->shown) return *it;
    }
    return NULLHANDLE;
}

uint32_t HeadlessDriver::pixel(HWND hwnd, int x, int y) const {
    return inspect::pixel(hwnd, x, y).value_or(0);
}

bool HeadlessDriver::screenshot(HWND hwnd, const std::string& path) const {
    const Framebuffer* picture = inspect::picture(hwnd);
    return picture && writePng(*picture, path);
}

uint32_t HeadlessDriver::now() const { return WinGetCurrentTime(NULLHANDLE); }

} // namespace pm
