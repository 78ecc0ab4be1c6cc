// Program entry: puts the program's variables at their start values, connects to the platform,
// creates the main frame, runs the message loop and tears everything down again.
#include "borctl.h"
#include "core/turn.h"
#include "resources/ids.h"
#include "ui/mainwnd.h"

void resetProgramState() {
    resetGameState();
    resetRendererState();
    boardCursor = BoardCursor{};
    anchorBlock = NULLHANDLE;
}

int programEntry() {
    // Title bar, system menu, menu, sizing border, minimise and maximise buttons, a position
    // chosen by the shell, a task-list entry and the icon. No accelerator table: program entry
    // installs one on the queue itself.
    ULONG mainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                           FCF_MAXBUTTON | FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON;
    HMQ queue;
    HWND frame;
    HWND client = NULLHANDLE;
    HACCEL accelTable;
    QMSG qmsg;

    resetProgramState();
    anchorBlock = WinInitialize(0);
    queue = WinCreateMsgQueue(anchorBlock, 0);
    WinRegisterClass(anchorBlock, "Zarp/2", MainWndProc, CS_CLIPCHILDREN, 0);

    // The client's WM_CREATE, splash and warning dialogs included, runs inside this call.
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &mainFrameFlags, "Zarp/2", "Zarp/2", 0,
                               NULLHANDLE, ID_MAINFRAME, &client);

    accelTable = WinLoadAccelTable(anchorBlock, NULLHANDLE, ID_MAINFRAME);
    WinSetAccelTable(anchorBlock, accelTable, NULLHANDLE);

    if (frame != NULLHANDLE) {
        // Only the size is taken; the shell keeps the position it chose.
        WinSetWindowPos(frame, HWND_TOP, 40, 40, MAIN_FRAME_WIDTH, MAIN_FRAME_HEIGHT, SWP_SIZE);
        WinSetFocus(HWND_DESKTOP, frame);
        WinShowWindow(frame, TRUE);
        BorInitialize();

        while (WinGetMsg(anchorBlock, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(anchorBlock, &qmsg);
    }

    WinDestroyAccelTable(accelTable);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(queue);
    WinTerminate(anchorBlock);
    return 0;
}
