// The console's control events as quit requests: Ctrl+C and Ctrl+Break, the console window
// closed, the user logging off and the system shutting down.
#include "backend/quit/quit_requests.h"

#include <windows.h>

#include <mutex>

namespace pm {

struct QuitRequests::System {
    static BOOL WINAPI onConsoleEvent(DWORD type);

    // The one taker of the requests, for the handler (which the system calls on a thread of
    // its own); the lock keeps it from going while the handler uses it.
    static std::mutex lock;
    static QuitRequests* active;
    bool installed = false;
};

std::mutex QuitRequests::System::lock;
QuitRequests* QuitRequests::System::active = nullptr;

BOOL WINAPI QuitRequests::System::onConsoleEvent(DWORD type) {
    {
        std::lock_guard<std::mutex> held(lock);
        if (!active) return FALSE; // the next handler's: in the end the system's, which ends us
        active->arrived();
    }
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
        // Returning from these ends the process at once, before the program has saved. It ends
        // on its own once it has; the system ends it anyway when its few seconds are over.
        ::Sleep(INFINITE);
    }
    return TRUE;
}

QuitRequests::QuitRequests() : system_(std::make_unique<System>()) {}
QuitRequests::~QuitRequests() { stop(); }

void QuitRequests::arrived() {
    requested_ = true; // before the wake-up, so that whoever wakes sees the request
    if (wake_) wake_();
}

bool QuitRequests::start(Wake wake) {
    std::lock_guard<std::mutex> held(System::lock);
    if (System::active) return false;
    wake_ = std::move(wake);
    // A program started with Ctrl+C ignored (start /b, or a parent's choice) keeps it so: the
    // flag is inherited and the handler would never be called for it anyway. Without a console
    // nothing ever comes, which is as it should be.
    if (!::SetConsoleCtrlHandler(&System::onConsoleEvent, TRUE)) return false;
    system_->installed = true;
    System::active = this;
    return true;
}

void QuitRequests::stop() {
    {
        std::lock_guard<std::mutex> held(System::lock);
        if (System::active == this) System::active = nullptr;
    }
    if (system_->installed) ::SetConsoleCtrlHandler(&System::onConsoleEvent, FALSE);
    system_->installed = false;
}

} // namespace pm
