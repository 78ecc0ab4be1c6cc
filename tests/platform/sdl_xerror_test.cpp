// The X error handler of the SDL back end: SDL's wake-up of a destroyed window is ignored, every
// other X error still reaches the handler that was there before; and, on a private X server,
// the same in a program whose window goes while SDL is about to wake it, during and at its end.
#include <gtest/gtest.h>

#include "xvfb_server.h"

// The X headers define macros (None, Bool, ...) that would break GoogleTest's own: after it.
#include "backend/sdl/display_loss.h"
#include "backend/sdl/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

int forwarded = 0;
int recordForwarded(Display*, XErrorEvent*) {
    ++forwarded;
    return 0;
}

// As SDL's handler does: set over the one it found as SDL starts, it hands errors on to that.
XErrorHandler foundBySdl = nullptr;
int handedOn = 0;
int handOn(Display* display, XErrorEvent* error) {
    ++handedOn;
    return foundBySdl(display, error);
}

using SetHandler = XErrorHandler (*)(XErrorHandler);

// The handler in the order the back end and SDL set theirs; the test's own comes first.
void checkTheHandlers(SetHandler setHandler) {
    alarm(60); // an error going round for ever ends the process here
    setHandler(recordForwarded);
    pm::sdl::ignoreWakeUpsOfDestroyedWindows();
    foundBySdl = setHandler(handOn);
    ASSERT_NE(foundBySdl, recordForwarded) << "no handler of the back end's was set";
    // Once more, as the back end did after SDL had started, and made the two each other's next.
    pm::sdl::ignoreWakeUpsOfDestroyedWindows();
    XErrorHandler current = setHandler(handOn);
    ASSERT_EQ(current, handOn) << "the back end's handler was set again over SDL's";

    struct Case {
        unsigned char errorCode;
        unsigned char requestCode;
        int forwards;
    };
    const Case cases[] = {
        {BadWindow, 25, 0},   // X_SendEvent to a window that is gone: SDL's wake-up
        {BadWindow, 4, 1},    // X_DestroyWindow: a real fault, passed on
        {BadDrawable, 25, 1}, // another error of X_SendEvent, passed on
        {BadAlloc, 53, 1},
    };
    for (const Case& c : cases) {
        forwarded = 0;
        handedOn = 0;
        XErrorEvent error{};
        error.type = 0;
        error.error_code = c.errorCode;
        error.request_code = c.requestCode;
        EXPECT_EQ(current(nullptr, &error), 0);
        EXPECT_EQ(handedOn, 1);
        EXPECT_EQ(forwarded, c.forwards)
            << "error " << int(c.errorCode) << " of request " << int(c.requestCode);
    }
}

TEST(SdlXErrors, OnlyTheWakeUpOfADestroyedWindowIsIgnored) {
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) GTEST_SKIP() << "libX11 is not installed";
    auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
    ASSERT_NE(setHandler, nullptr);
    // The back end sets its handler once in a process, and other tests here start SDL: in a
    // process of its own (this program started again on this test).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checkTheHandlers(setHandler);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------------------------
// SDL wakes its waiting event loop with a message to the newest window it knows. When the server
// has destroyed that window first, it refuses the message; SDL sends it on a connection of its
// own that reads the refusal only at its next wake-up, or as SDL ends and closes it: a program
// that ends at File > Quit with its dialog just gone must not end with status 1 for that.
// Here the window is another client's, known to SDL, which that client destroys: so it is gone
// for sure before the wake-up, and SDL (which destroys only windows it made) does not touch it
// again at its end.

// The X library's calls of that other client, found as the back end finds them.
class XClient {
public:
    XClient() : library_(SDL_LoadObject("libX11.so.6")) {
        if (!library_ || !load(open_, "XOpenDisplay") || !load(close_, "XCloseDisplay") ||
            !load(root_, "XDefaultRootWindow") || !load(create_, "XCreateSimpleWindow") ||
            !load(destroy_, "XDestroyWindow") || !load(sync_, "XSync"))
            return;
        display_ = open_(nullptr);
    }
    ~XClient() {
        if (display_) close_(display_);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // A small window, never mapped, made at the server before this answers.
    Window createWindow() {
        Window window = create_(display_, root_(display_), 0, 0, 16, 16, 0, 0, 0);
        sync_(display_, False);
        return window;
    }

    // Waits until the server has done what was asked through the connection.
    void sync(Display* display) { sync_(display, False); }

    // Destroys the window through `on` (this client's own connection unless given), and
    // waits until the server has answered, with any error.
    void destroyWindow(Window window, Display* on = nullptr) {
        Display* through = on ? on : display_;
        destroy_(through, window);
        sync_(through, False);
    }

private:
    template <typename Function>
    bool load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(SDL_LoadFunction(library_, name));
        return function != nullptr;
    }

    void* library_;
    Display* (*open_)(const char*) = nullptr;
    int (*close_)(Display*) = nullptr;
    Window (*root_)(Display*) = nullptr;
    Window (*create_)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                      unsigned long) = nullptr;
    int (*destroy_)(Display*, Window) = nullptr;
    int (*sync_)(Display*, Bool) = nullptr;
    Display* display_ = nullptr;
};

// Whether the thread sleeps in the kernel: the back end's thread does only in its wait for input.
bool asleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

// An event pushed from another thread while the back end waits for input, which makes SDL send
// its wake-up (as the back end's own thread does with a quit request by signal).
void wakeUpTheWaitingBackend(pm::Backend& backend) {
    const pid_t waiter = static_cast<pid_t>(syscall(SYS_gettid));
    std::atomic<bool> pushed{false};
    std::thread pusher([&] {
        while (!asleep(waiter)) SDL_Delay(1);
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
        pushed = true;
    });
    // The wake-up never arrives (its window is gone): each wait ends on its timeout.
    pm::BackendEvent event;
    while (!pushed) backend.waitEvent(event, 100);
    pusher.join();
}

enum class Then {
    WakeUpAndEnd,        // the refusal is read as SDL ends
    WakeUpTwice,         // the first refusal is read at the second wake-up, SDL still running
    OtherErrorInSession, // a real fault in an X call on SDL's connection
    OtherErrorAfterEnd,  // one on another connection once SDL has ended
};

struct Ending {
    const char* name;
    Then then;
    int status;         // the exit status the program must end with
    const char* output; // a pattern of what it must say on standard error
};

void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

const Ending kEndings[] = {
    {"WakeUpRefusedAsSdlEnds", Then::WakeUpAndEnd, 0, ""},
    {"WakeUpRefusedWhileSdlRuns", Then::WakeUpTwice, 0, ""},
    // As without the back end's handler: the X library's report, and status 1.
    {"OtherErrorWhileSdlRuns", Then::OtherErrorInSession, 1, "BadWindow.*X_DestroyWindow"},
    {"OtherErrorAfterSdlEnded", Then::OtherErrorAfterEnd, 1, "BadWindow.*X_DestroyWindow"},
};

[[noreturn]] void giveUp(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::exit(90);
}

// The program in the child process: the back end open, SDL knowing the other client's window,
// which that client destroys; then what the case names, and the end.
void runTo(Then then) {
    alarm(60); // a program caught in its error handler ends here, not at the tests' time limit
    auto backend = pm::createSdlBackend();
    std::string error;
    if (!backend->open(error)) giveUp(error.c_str());
    XClient other;
    if (!other.connected()) giveUp("a second client cannot connect");
    const Window gone = other.createWindow();
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<void*>(gone));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        giveUp("SDL does not take the window");
    other.sync(info.info.x11.display); // SDL marks the window as one to drop files on
    other.destroyWindow(gone);

    switch (then) {
    case Then::WakeUpAndEnd:
        wakeUpTheWaitingBackend(*backend);
        break;
    case Then::WakeUpTwice:
        wakeUpTheWaitingBackend(*backend);
        wakeUpTheWaitingBackend(*backend);
        _exit(0); // the second refusal left unread
    case Then::OtherErrorInSession:
        other.destroyWindow(gone, info.info.x11.display);
        break;
    case Then::OtherErrorAfterEnd:
        SDL_DestroyWindow(window);
        backend.reset();
        other.destroyWindow(gone);
        std::exit(0);
    }
    SDL_DestroyWindow(window);
    backend.reset();
    std::exit(0);
}

// The private X server's display, as the test hands it to the program it starts.
constexpr const char* kServerVariable = "ZARP2_XERRORS_DISPLAY";

class SdlXErrorsInAProgram : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        // The program: this executable started again on the one case, on the test's server.
        if (const char* given = std::getenv(kServerVariable)) {
            display_.emplace(given);
            return;
        }
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is needed (scripts/install-deps.sh)";
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
        display_.emplace(server_->display());
        setenv(kServerVariable, server_->display().c_str(), 1);
    }
    void TearDown() override {
        if (server_) unsetenv(kServerVariable);
        display_.reset();
        server_.reset();
    }

    std::unique_ptr<XvfbServer> server_;
    std::optional<UsingXDisplay> display_;
};

TEST_P(SdlXErrorsInAProgram, EndsAsItShould) {
    const Ending& c = GetParam();
    // In a new process: the back end sets its handler once in a process, and other tests
    // here have started SDL already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runTo(c.then), ::testing::ExitedWithCode(c.status), c.output);
}

// "Screens/": the prefix of the tests in real windows (the sanitizer run leaves their display
// libraries out of its leak check).
INSTANTIATE_TEST_SUITE_P(Screens, SdlXErrorsInAProgram, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
#endif
