// Runs a program on the headless back end while a script of steps plays the user: each time the
// program would wait for input, the next step runs (it may look at windows and pixels and queue
// clicks and keys); when no step is left, the program is told to quit.
#pragma once

#include "backend/headless/headless_backend.h"
#include "pmwin.h"

#include <functional>
#include <string>
#include <vector>

namespace pm {

class HeadlessDriver {
public:
    using Step = std::function<void()>;

    // Makes WinInitialize open the headless back end from now on (until the driver goes).
    explicit HeadlessDriver(int screenWidth = 1024, int screenHeight = 768);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Adds a step to the script; steps run in the order they were added.
    HeadlessDriver& then(Step step);
    // Runs the program (a program entry, or any code that initialises the platform and runs a
    // message loop) and answers its result. A program that does not end after being told to
    // quit, or a step that throws, ends the run with the error kept in error().
    int run(const std::function<int()>& program);
    const std::string& error() const { return error_; }
    // Steps that have run so far.
    size_t stepsRun() const { return next_; }

    // ---- What a step may do (window coordinates: origin at the window's lower left) ----
    void click(HWND hwnd, int x, int y);
    void mouseDown(HWND hwnd, int x, int y);
    void mouseUp(HWND hwnd, int x, int y);
    void mouseMove(HWND hwnd, int x, int y);
    // Clicks the middle of a control of the dialog, found by id or by its text ('~' ignored).
    bool clickControl(HWND dialog, ULONG id);
    bool clickControl(HWND dialog, const std::string& text);
    // A key press and release; modifiers are KC_SHIFT, KC_CTRL and KC_ALT.
    void key(ULONG virtualKey, ULONG modifiers = 0);
    // A character key; modifiers as for key().
    void typeChar(char c, ULONG modifiers = 0);
    // Lets virtual time pass before the next step; timers fire on the way.
    void advance(uint32_t ms);
    // Moves the clock at once (see HeadlessBackend::jump).
    void jumpClock(uint32_t ms);
    // Drags a top-level window by (dx to the right, dy upwards) as the user would by its title.
    void moveWindow(HWND hwnd, int dx, int dy);
    // Resizes a top-level window to an outer size, as the user would by its border.
    void resize(HWND frame, int width, int height);
    // The user closes a top-level window (its close box).
    void close(HWND topLevel);
    void focusWindow(HWND hwnd);
    // The shown top-level window with this title, else any with it; NULLHANDLE when none.
    HWND findWindow(const std::string& title) const;
    // A descendant of parent with this id or text ('~' ignored); NULLHANDLE when none.
    HWND findControl(HWND parent, ULONG id) const;
    HWND findControl(HWND parent, const std::string& text) const;
    // The topmost shown dialog; NULLHANDLE when none.
    HWND topDialog() const;
    // 0x00RRGGBB of the pixel at window coordinates, as the window's picture holds it.
    uint32_t pixel(HWND hwnd, int x, int y) const;
    bool screenshot(HWND hwnd, const std::string& path) const;
    uint32_t now() const;
    HeadlessBackend* backend() const;

private:
    void onIdle();
    bool clickMiddle(HWND control);
    void queuePointer(BackendEvent::Type type, HWND hwnd, int x, int y);

    std::vector<Step> steps_;
    size_t next_ = 0;
    int idleAfterEnd_ = 0;
    std::string error_;
};

} // namespace pm
