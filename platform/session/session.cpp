// The platform's start and end (WinInitialize, WinTerminate): the one place that ties the layers
// together — it opens the chosen back end, loads the font, starts the window manager and
// registers the frame, menu and control classes.
#include "backend/backend.h"
#include "ctl/controls.h"
#include "gpi/text.h"
#include "win/frame.h"
#include "win/hooks.h"
#include "win/window_manager.h"

#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {
std::unique_ptr<Backend> (*chosenFactory)() = nullptr;

std::unique_ptr<Backend> createBackend() {
    return chosenFactory ? chosenFactory() : createDisplayBackend();
}
} // namespace

void setBackendFactory(std::unique_ptr<Backend> (*factory)()) { chosenFactory = factory; }

} // namespace pm

namespace {
constexpr HAB kAnchorBlock = 1;

// The window manager from WinInitialize to WinTerminate. A process that ends without
// WinTerminate (exit() called from deep inside a call, as a display library does when its server
// goes away) leaves it alone: tearing windows down then would run window procedures, and the
// statics they and the platform rely on, in the middle of the call that ended the process and
// after those statics may already be gone. The system reclaims the memory and the connection.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { (void)manager_.release(); }

    explicit operator bool() const { return manager_ != nullptr; }
    pm::WindowManager* operator->() const { return manager_.get(); }
    void start(std::unique_ptr<pm::Backend> backend) {
        manager_ = std::make_unique<pm::WindowManager>(std::move(backend));
        abandoned_ = manager_.get();
    }
    void end() {
        manager_.reset();
        abandoned_ = nullptr;
    }

private:
    std::unique_ptr<pm::WindowManager> manager_;
    // Keeps a manager left behind at exit reachable, so leak checkers do not report it.
    static inline pm::WindowManager* abandoned_ = nullptr;
};
Session session;
} // namespace

HAB WinInitialize(ULONG) {
    if (session) return kAnchorBlock;
    std::unique_ptr<pm::Backend> backend = pm::createBackend();
    std::string error;
    if (!backend || !backend->open(error)) {
        std::fprintf(stderr, "zarp2: cannot open a window: %s\n",
                     error.empty() ? "no display back end" : error.c_str());
        std::exit(1);
    }
    std::string fontError;
    if (!pm::initText(fontError)) {
        std::fprintf(stderr, "zarp2: cannot start: no usable font (%s)\n", fontError.c_str());
        std::exit(1);
    }
    session.start(std::move(backend));
    session->registerClass(pm::WindowClass{WC_FRAME, pm::frameWindowProc, CS_CLIPCHILDREN, 0});
    pm::registerMenuClass();
    pm::registerControlClasses();
    return kAnchorBlock;
}

BOOL WinTerminate(HAB) {
    if (!session) return FALSE;
    session.end();
    return TRUE;
}
