// WinCreateStdWindow: a frame with its title bar, menu bar, icon and accelerators from the
// program's resources, and its client window, placed where the shell chooses.
#include "gpi/image.h"
#include "res/resources.h"
#include "win/frame.h"
#include "win/hooks.h"
#include "win/window_manager.h"

namespace pm {

namespace {
// The program's icon: the surface's icon and, shrunk, the title bar's system-menu symbol.
void attachIcon(WindowManager& wm, Window& frame, ULONG resourceId) {
    const RESOURCE* r = findResource(RT_POINTER, resourceId);
    if (!r || !r->data) return;
    std::optional<Image> image = decodeBmp(r->data, r->size);
    if (!image || image->width <= 0 || image->height <= 0) return;
    auto toFramebuffer = [](const Image& img) {
        Framebuffer fb(img.width, img.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) fb.set(x, y, img.at(x, y) & 0xFFFFFF);
        return fb;
    };
    frame.frame->icon = toFramebuffer(*image);
    // The start-up dialogs appear before the frame itself does; they carry the icon too.
    wm.backend().setProgramIcon(frame.frame->icon);
    if (frame.surface) wm.backend().setIcon(frame.surface, frame.frame->icon);
    frame.frame->smallIcon = toFramebuffer(scaleImage(*image, 16, 16));
}

// Shell positions cascade from the top-left corner of the screen.
int shellPositionCount = 0;
} // namespace

} // namespace pm

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, PULONG createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE resources, ULONG resourceId,
                        PHWND client) {
    pm::WindowManager* wm = pm::windowManager();
    if (client) *client = NULLHANDLE;
    if (!wm) return NULLHANDLE;
    ULONG flags = createFlags ? *createFlags : 0;
    FRAMECDATA data{flags, resources, resourceId};
    // The frame stays hidden until its client has been created.
    HWND frame = wm->createWindow(parent, WC_FRAME, title, frameStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                                  NULLHANDLE, HWND_TOP, resourceId, &data, nullptr);
    if (!frame) return NULLHANDLE;
    pm::Window* f = wm->find(frame);
    f->frame->standard = true;
    if (flags & FCF_ICON) pm::attachIcon(*wm, *f, resourceId);
    if (flags & FCF_ACCELTABLE) f->frame->accel = wm->loadAccelTable(resourceId);
    if (flags & FCF_MENU) {
        if (const RESOURCE* r = pm::findResource(RT_MENU, resourceId); r && r->data) {
            HWND menu = pm::createMenuBar(frame, static_cast<const MENUTEMPLATE*>(r->data));
            if ((f = wm->find(frame))) f->frame->menu = menu;
        }
    }
    if (clientClass) {
        // The client's WM_CREATE runs here, before the frame is shown; it may run modal
        // dialogs of its own.
        HWND made = wm->createWindow(frame, clientClass, nullptr, clientStyle | WS_VISIBLE, 0, 0, 0,
                                     0, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr, false);
        if (!made || !(f = wm->find(frame))) {
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
        f->frame->client = made;
        MRESULT failed = wm->send(made, WM_CREATE, MPVOID, MPVOID);
        f = wm->find(frame);
        if (failed || !f || !wm->find(made)) {
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
        wm->find(made)->created = true;
        if (client) *client = made;
    }
    if (flags & FCF_SHELLPOSITION) {
        int screenW = wm->backend().screenWidth(), screenH = wm->backend().screenHeight();
        LONG cx = std::max(200, screenW * 3 / 5), cy = std::max(150, screenH * 3 / 5);
        int step = 32 * (pm::shellPositionCount++ % 8);
        LONG x = 48 + step;
        LONG y = screenH - 48 - step - cy;
        wm->setPosition(frame, NULLHANDLE, x, std::max<LONG>(0, y), cx, cy, SWP_MOVE | SWP_SIZE);
    } else {
        pm::layoutFrame(frame);
    }
    if (frameStyle & WS_VISIBLE) wm->setVisible(frame, true);
    return frame;
}
