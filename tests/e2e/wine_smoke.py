#!/usr/bin/env python3
# zarp2.exe in real windows under Wine on Xvfb with openbox: start-up, play, options, profile, close.
"""Usage: wine_smoke.py --exe zarp2.exe [--display :40] [--artifacts DIR]

The Windows build's one real-window run: the Win32 back end's windows as a desktop shows them.
Wine comes from the environment (WINEPREFIX, made and with its server started by
scripts/test-windows.sh). The run shows the splash, takes the warning away, plays a clone by
clicks and one by keys, changes Player Options and sees zarp2.ini take them, opens the dialog
again and leaves it with Escape, and ends the program with the desktop's close request; then
once more at 192 dpi, where the windows take the whole-number factor 2. With --artifacts, the
screens along the way are left there as PNG files.
"""

import argparse
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xharness import Failure, Session, check, require_programs, wait_until  # noqa: E402
from wine_harness import close_request, restart_wine, set_dpi  # noqa: E402
from zarp2_screen import START, Dialog, MainWindow, is_crisp  # noqa: E402
from desktop_scenarios import check_fixed_size_dialog, frame_extents, the_window  # noqa: E402
from scenarios import (NO_WARNING, OPTIONS_OK, OPTIONS_WIDTH, RED_FIRST, WARNING_WIDTH,  # noqa: E402
                       splash_window)

SKIP = 77  # CTest's SKIP_RETURN_CODE for this test


def shoot(session, directory, name):
    if directory:
        session.server.screenshot().save_png(os.path.join(directory, name))


def play(session, options):
    art = options.artifacts
    game = session.start(argv=["wine", options.exe])

    # The undecorated splash, then the warning in front of nothing else.
    splash_window(game)
    splash = the_window(game, "")
    check(frame_extents(session.server, splash) == (0, 0, 0, 0),
          "the splash has a frame: %r" % (frame_extents(session.server, splash),))
    shoot(session, art, "1-splash.png")
    warning = Dialog(game, "Warning", WARNING_WIDTH)
    shoot(session, art, "2-warning.png")
    session.server.key("Return")
    warning.wait_closed()
    main = MainWindow(game)
    check(main.s == 1, "the main window is drawn at %dx on a 96 dpi screen" % main.s)
    main.wait_for(START, "B", "at the start")
    # The program's icon from the executable's resources, at the size the desktop asks for.
    icon = session.server.property(the_window(game, "Zarp/2"), "_NET_WM_ICON") or ""
    check("32 x 32" in icon, "the main window carries no 32 x 32 icon: %r" % icon[:80])
    wait_until("zarp2.ini with the warning's answer",
               lambda: game.profile().get("Preferences", {}).get("Disable warning") == "0")
    shoot(session, art, "3-board.png")

    # Blue clones by clicks, Red by keys: the first arrow shows the cursor on the top-left
    # cell, Space takes the piece under it, Enter puts the clone down.
    main.click_cell(0, 0)
    main.click_cell(1, 1)
    after_clicks = ["B.....R", ".B.....", ".......", ".......", ".......", ".......", "R.....B"]
    main.wait_for(after_clicks, "R", "after Blue's clone by clicks")
    session.server.key("Right", *["Right"] * 6, "space", "Left", "Down", "Return")
    after_keys = ["B.....R", ".B...R.", ".......", ".......", ".......", ".......", "R.....B"]
    main.wait_for(after_keys, "B", "after Red's clone by keys")
    shoot(session, art, "4-played.png")

    # Player Options by its Alt key: a change, OK, and the profile has it. Under Wine on Xvfb a
    # window that opens over the main window shows black on the screen until a window moves (X
    # gives its picture when asked for the window itself), so the dialog is worked from its
    # place alone and its effect read from zarp2.ini.
    session.server.key("alt+o")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH, geometry=game.window("Player Options"))
    check_fixed_size_dialog(session.server, the_window(game, "Player Options"), "Player Options")
    shoot(session, art, "5-player-options.png")
    dialog.click(RED_FIRST)
    dialog.click(OPTIONS_OK)
    dialog.wait_closed()
    wait_until("zarp2.ini with Red first",
               lambda: game.profile().get("Options", {}).get("Who's first") == "1")
    session.server.key("alt+o")
    game.window("Player Options")
    session.server.key("Escape")
    game.gone("Player Options")
    main.wait_for(after_keys, "B", "after Player Options closed")

    # The close button of the frame ends the program, with its settings kept.
    close_request(session, "Zarp/2")
    status = game.wait_exit()
    check(status == 0, "the close request ended zarp2.exe with status %r:\n%s" % (status, game.output()))
    check(not session.server.windows("Zarp/2"), "the main window stayed after the program ended")
    profile = game.profile()
    check(profile.get("Options", {}).get("Who's first") == "1" and
          profile.get("Preferences", {}).get("Disable warning") == "0",
          "zarp2.ini after the close: %r" % profile)


def high_dpi(session, options):
    """At 192 dpi every window is drawn at twice its size, pixel for pixel."""
    game = session.start(profile=NO_WARNING, argv=["wine", options.exe])
    main = MainWindow(game)
    check(main.s == 2, "the main window is drawn at %dx on a 192 dpi monitor, not 2x" % main.s)
    main.wait_for(START, "B", "at 2x")
    shot = session.server.screenshot()
    check(is_crisp(shot, main.geometry, 2), "the main window is not drawn pixel for pixel at 2x")
    shoot(session, options.artifacts, "6-high-dpi.png")
    close_request(session, "Zarp/2")
    check(game.wait_exit() == 0, "the close request at 2x ended zarp2.exe with a failure")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="zarp2.exe")
    parser.add_argument("--display", help="the X display to use (default: the first free one)")
    parser.add_argument("--artifacts", help="where to leave the screens of the run")
    options = parser.parse_args()
    options.exe = os.path.abspath(options.exe)
    if shutil.which("wine") is None or not os.environ.get("WINEPREFIX"):
        print("SKIP: no wine, or no WINEPREFIX made for the run", file=sys.stderr)
        return SKIP
    try:
        require_programs("openbox", "wmctrl")
        check(os.path.isfile(options.exe), "no such program: " + options.exe)
        if options.artifacts:
            os.makedirs(options.artifacts, exist_ok=True)
        env = {"WINEDEBUG": os.environ.get("WINEDEBUG", "-all")}
        with Session(options.exe, width=1280, height=1024, keep=options.artifacts,
                     window_manager=True, display=options.display, env=env) as session:
            restart_wine(session)
            set_dpi(session, 96)  # Windows' standard, whatever the prefix had
            play(session, options)
        with Session(options.exe, width=1920, height=1080, keep=options.artifacts,
                     window_manager=True, display=options.display, env=env) as session:
            restart_wine(session)
            set_dpi(session, 192)
            try:
                high_dpi(session, options)
            finally:
                set_dpi(session, 96)
                restart_wine(session)  # no desktop left on an X server that goes
    except Failure as failure:
        print("FAILED wine smoke: %s" % failure, file=sys.stderr)
        return 1
    print("passed wine smoke")
    return 0


if __name__ == "__main__":
    sys.exit(main())
