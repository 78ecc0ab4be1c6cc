// The window manager's state: windows, classes, the queue, focus, timers and the back end, held
// by the one WindowManager instance that WinInitialize creates and WinTerminate ends.
#pragma once

#include "backend/backend.h"
#include "gpi/framebuffer.h"
#include "pmwin.h"
#include "win/rects.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG windowBytes = 0;
};

// What a standard frame keeps beside the window: its creation flags and its parts.
struct FrameData {
    ULONG flags = 0; // FCF_*
    HWND client = NULLHANDLE;
    HWND menu = NULLHANDLE;
    HACCEL accel = NULLHANDLE;
    bool standard = false;       // made by WinCreateStdWindow (not a dialog)
    Framebuffer icon;            // the program's icon, shown by the surface
    Framebuffer smallIcon;       // the system-menu symbol in the title bar
    bool offeringToMenu = false; // a key is being offered to the menu bar
};

// What the dialog manager keeps with a window it made a dialog: whether and how it was
// dismissed, and where the focus was before it opened.
struct DialogData {
    bool dismissed = false;
    ULONG result = DID_ERROR;
    HWND focusBefore = NULLHANDLE;
};

struct Window {
    HWND handle = NULLHANDLE;
    HWND parent = NULLHANDLE; // HWND_DESKTOP for a top-level window
    HWND owner = NULLHANDLE;
    std::vector<HWND> children; // bottom of the z-order first
    const WindowClass* windowClass = nullptr;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG id = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0; // within the parent, origin lower left
    std::vector<uint8_t> words;
    std::vector<PRESPARAM> presParams;
    RectList invalid;     // window coordinates
    bool created = false; // WM_CREATE has been answered
    bool destroying = false;
    std::optional<FrameData> frame;
    std::optional<DialogData> dialog; // set once the dialog manager has made the window a dialog
    // Top-level windows only: their surface and picture.
    SurfaceId surface = 0;
    Framebuffer framebuffer;
    bool pictureChanged = false;
    bool surfaceShown = false;
};

struct Timer {
    HWND hwnd = NULLHANDLE;
    ULONG id = 0;
    ULONG period = 0;
    uint32_t due = 0;
};

struct AccelTable {
    std::vector<ACCEL> entries;
};

// How a message reached a window procedure, for message-sequence tests.
enum class Delivery { Sent, Dispatched };
using MessageSpy = std::function<void(HWND, ULONG, MPARAM, MPARAM, Delivery)>;

class WindowManager {
public:
    explicit WindowManager(std::unique_ptr<Backend> backend);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    Backend& backend() { return *backend_; }

    // Windows
    Window* find(HWND hwnd);
    const WindowClass* findClass(const std::string& name) const;
    bool registerClass(WindowClass cls);
    HWND createWindow(HWND parent, const char* className, const char* text, ULONG style, LONG x,
                      LONG y, LONG cx, LONG cy, HWND owner, HWND behind, ULONG id, void* ctlData,
                      const void* presParams, bool sendCreate = true);
    bool destroyWindow(HWND hwnd);
    Window* topLevelOf(HWND hwnd);
    bool isVisible(HWND hwnd);         // the window and all its ancestors are shown
    bool isEnabledForInput(HWND hwnd); // the window and all its ancestors are enabled
    std::vector<HWND> topLevelWindows() const { return topLevels_; } // bottom first
    void setPosition(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
    void setVisible(HWND hwnd, bool visible);
    void setEnabled(HWND hwnd, bool enabled);
    // The window's origin in its top-level window's coordinates.
    POINTL originInTopLevel(HWND hwnd);
    // Maps a point from one window's coordinates to another's (either may be HWND_DESKTOP).
    POINTL mapPoint(HWND from, HWND to, POINTL p);
    void raise(HWND topLevel);

    // Messages
    MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT dispatch(const QMSG& qmsg);
    bool post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    bool getMessage(QMSG& qmsg, HWND filter, ULONG first, ULONG last, bool remove, bool wait);
    void setSpy(MessageSpy spy) { spy_ = std::move(spy); }

    // Painting
    void invalidate(HWND hwnd, const RECTL* rect, bool includeChildren);
    void validate(HWND hwnd, const RECTL* rect, bool includeChildren);
    void updateWindow(HWND hwnd);
    HPS beginPaint(HWND hwnd, RECTL* update);
    HPS getPS(HWND hwnd);
    bool releasePS(HPS hps);
    // Hands the back end the pictures that changed since they were last presented; with
    // finishedOnly, only those of windows with nothing left to paint, so that no half-drawn
    // picture is shown.
    void presentChanged(bool finishedOnly = false);
    // A shown window of this one's tree (itself included) still has an invalid region.
    bool waitsForPaint(HWND hwnd);
    RectList visibleRegion(HWND hwnd); // window coordinates

    // Focus and capture
    bool setFocus(HWND hwnd);
    HWND focus() const { return focus_; }
    HWND activeWindow() const { return active_; }
    void activate(HWND topLevel);
    void setCapture(HWND hwnd) { capture_ = hwnd; }
    HWND capture() const { return capture_; }

    // Timers
    ULONG startTimer(HWND hwnd, ULONG id, ULONG ms);
    bool stopTimer(HWND hwnd, ULONG id);
    uint32_t now() const { return backend_->now(); }

    // Accelerators
    HACCEL loadAccelTable(ULONG resourceId);
    HACCEL createAccelTable(const ACCELTABLE& table);
    bool setAccelTable(HACCEL table, HWND frame);
    bool destroyAccelTable(HACCEL table);

    // Back-end input handling (input.cpp)
    void takeBackendEvent(const BackendEvent& event);
    // Raises and activates the modal dialog that keeps this top-level window disabled.
    void raiseBlockingDialog(HWND disabledTop);
    HWND windowFromSurface(SurfaceId surface) const;

private:
    bool nextInputMessage(QMSG& qmsg);
    void dragFrameTo(POINTL desktopPoint);
    bool nextPaintMessage(QMSG& qmsg, HWND filter);
    bool nextTimerMessage(QMSG& qmsg, HWND filter, bool remove);
    int msUntilNextTimer() const;
    void pollBackend();
    void destroyTree(HWND hwnd);
    // Hands a back end with a screen reader the windows in words, when they read otherwise than
    // last time (describe.cpp).
    void describeToBackend();
    void placeSurface(Window& w);
    // Tells the back end where a frame's own title bar lies, between its system menu and close box.
    void tellDragArea(Window& w);
    void createSurface(Window& w);
    void ensureFocusValid();
    void paintCandidates(HWND hwnd, HWND& found);
    bool translateAccelerator(QMSG& qmsg);

    std::unique_ptr<Backend> backend_;
    std::map<std::string, WindowClass> classes_;
    std::map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> topLevels_;
    HWND nextHandle_ = 0x1000;
    std::deque<QMSG> posted_;
    // Pointer and keyboard input waiting to become messages, each pointer event with the
    // desktop point it happened at (its surface may move before the event is handled).
    struct QueuedInput {
        BackendEvent event;
        POINTL desktop{};
        uint32_t focusChanges = 0; // hostFocusChanges_ when the event came
    };
    std::deque<QueuedInput> input_;
    std::vector<Timer> timers_;
    ULONG nextQueueTimerId_ = 0x7F00;
    std::map<HACCEL, AccelTable> accelTables_;
    HACCEL nextAccel_ = 1;
    HACCEL queueAccel_ = NULLHANDLE;
    std::map<HPS, HWND> paintSpaces_;
    HWND focus_ = NULLHANDLE;
    HWND active_ = NULLHANDLE;
    HWND capture_ = NULLHANDLE;
    bool changingFocus_ = false;
    // A lone Alt enters the menu bar only when its press and its release both reached the
    // window with nothing between: no other key, no click, no change of the active window
    // (an Alt+Tab away, or an Alt+F4 the window manager takes, leaves only half of it here).
    bool altAlone_ = false;
    // The top-level window the host is moving or sizing right now (a drag by its border, a
    // maximise): its surface is where the host put it already, and placing it again from the
    // platform's older idea of its geometry would undo the host's change.
    HWND hostPlacing_ = NULLHANDLE;
    uint32_t altPressedAt_ = 0;     // hostFocusChanges_ when the armed Alt was pressed
    uint32_t hostFocusChanges_ = 0; // focus changes and close requests from the host so far
    static constexpr uint32_t kDoubleClickMs = 500;
    struct {
        HWND hwnd = NULLHANDLE;
        uint32_t time = 0;
    } lastSystemMenuClick_;
    // A frame being moved by its title bar, where no host window manager does it.
    struct {
        HWND hwnd = NULLHANDLE;
        POINTL grab{};     // desktop point where the button went down
        LONG x = 0, y = 0; // the frame's position then
    } frameDrag_;
    MessageSpy spy_;
    std::string lastDescription_;
};

// True while the message being handled came through send() rather than the queue.
bool currentMessageWasSent();

// The one instance while the platform is initialised; null otherwise.
WindowManager* windowManager();

} // namespace pm
