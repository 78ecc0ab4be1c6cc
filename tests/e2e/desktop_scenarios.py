# The real zarp2 under a window manager (openbox) and on small screens: what each window tells the window manager, and where it goes.
"""Scenarios that look at the game the way a desktop does.

Under openbox (and some under xfwm4) they read the hints of each window with xprop (its type, its class, its size
limits, whom a dialog is transient for, the frame the window manager put around it) and check
what a person sees: the splash without any frame, dialogs that do not resize, a modal dialog
that stays on top of the main window it blocks, and the window manager's close button on a
dialog acting as the dialog's Cancel. On screens from 640 x 480 up, with and without a window
manager and at 2x, the main window and its frame lie wholly on the screen and its menu works.
"""

import os
import re
import subprocess
import time

from xharness import _die_with_parent, Rect, check, close_to, require_programs, stop_process, wait_until
from zarp2_screen import DIALOG_FACE, START, Dialog, MainWindow

APPLICATION_ID = "org.zarp2.Zarp2"
WARNING_WIDTH = OPTIONS_WIDTH = None  # from the templates, set by use_layout


def use_layout(tables):
    global WARNING_WIDTH, OPTIONS_WIDTH
    WARNING_WIDTH = tables.dialog("IDD_WARNING").width
    OPTIONS_WIDTH = tables.dialog("IDD_OPTIONS").width


NO_WARNING = {"Preferences": {"Disable warning": "1"}}


def window_ids(game, title):
    """The X ids of the game's mapped windows with this title."""
    server = game.server
    code, out = server.xdotool("search", "--onlyvisible", "--pid", game.process.pid)
    if code != 0:
        return []
    return [int(w) for w in out.split() if server.xdotool("getwindowname", w)[1].rstrip("\n") == title]


def the_window(game, title):
    def one():
        check(game.running(), "the game ended while waiting for %r:\n%s" % (title, game.output()))
        ids = window_ids(game, title)
        return ids[0] if len(ids) == 1 else None
    return wait_until("the window %r" % (title or "(untitled)"), one)


def frame_extents(server, window):
    """(left, right, top, bottom) of the window manager's frame; zeros without one."""
    text = server.property(window, "_NET_FRAME_EXTENTS")
    if text is None:
        return (0, 0, 0, 0)
    numbers = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])]
    check(len(numbers) == 4, "unreadable _NET_FRAME_EXTENTS: %r" % text)
    return tuple(numbers)


def wait_for_frame(server, window, what):
    """The frame extents once the window manager has put its frame around the window."""
    return wait_until("the window manager's frame around " + what,
                      lambda: server.property(window, "_NET_FRAME_EXTENTS") and frame_extents(server, window))


def settled_main_window(game, window):
    """The main window once the window manager has stopped placing it (the same geometry in two
    reads a little apart), with its start position drawn."""
    server = game.server
    last = [None]

    def settled():
        now = server.geometry(window)
        still = now is not None and last[0] is not None and repr(now) == repr(last[0])
        last[0] = now
        if not still:
            time.sleep(0.2)
        return still
    wait_until("the main window to stay where it is", settled)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start on a %d x %d screen" % (server.width, server.height))
    return main


def check_class_and_icon(server, window, what):
    wm_class = server.property(window, "WM_CLASS") or ""
    check('"%s", "%s"' % (APPLICATION_ID, APPLICATION_ID) in wm_class,
          "%s has the class %r, not the desktop entry's id %s" % (what, wm_class, APPLICATION_ID))
    icon = server.property(window, "_NET_WM_ICON") or ""
    check("32 x 32" in icon, "%s carries no 32 x 32 icon: %r" % (what, icon[:80]))


def window_type(server, window):
    return server.property(window, "_NET_WM_WINDOW_TYPE") or ""


def check_fixed_size_dialog(server, window, what):
    check("_NET_WM_WINDOW_TYPE_DIALOG" in window_type(server, window),
          "%s is not a dialog to the window manager: %r" % (what, window_type(server, window)))
    hints = server.property(window, "WM_NORMAL_HINTS") or ""
    smallest = re.search(r"minimum size: (\d+) by (\d+)", hints)
    largest = re.search(r"maximum size: (\d+) by (\d+)", hints)
    check(smallest and largest and smallest.groups() == largest.groups(),
          "%s may be resized (its size hints: %r)" % (what, hints))
    actions = server.property(window, "_NET_WM_ALLOWED_ACTIONS") or ""
    check("MAXIMIZE" not in actions and "RESIZE" not in actions,
          "the window manager offers to maximise or resize %s: %r" % (what, actions))


def framed_rect(geometry, extents):
    left, right, top, bottom = extents
    return Rect(geometry.x - left, geometry.y - top, geometry.width + left + right,
                geometry.height + top + bottom)


def save(server, rect, directory, name, margin=12):
    if not directory:
        return
    os.makedirs(directory, exist_ok=True)
    x, y = max(0, rect.x - margin), max(0, rect.y - margin)
    area = Rect(x, y, min(server.width, rect.x + rect.width + margin) - x,
                min(server.height, rect.y + rect.height + margin) - y)
    server.screenshot().crop(area).save_png(os.path.join(directory, name))


def active_window(server):
    text = server.property_of_root("_NET_ACTIVE_WINDOW") or ""
    found = re.search(r"0x[0-9a-f]+", text)
    return int(found.group(0), 16) if found else None


# ---------------------------------------------------------------------------------------------


def openbox_start_up_and_dialogs(session, options):
    server = session.server
    game = session.start()

    # The splash: a splash to the window manager, without title bar or border.
    splash = the_window(game, "")
    check("_NET_WM_WINDOW_TYPE_SPLASH" in window_type(server, splash),
          "the splash is not a splash window: %r" % window_type(server, splash))
    check(frame_extents(server, splash) == (0, 0, 0, 0),
          "the window manager framed the splash: %r" % (frame_extents(server, splash),))
    check_class_and_icon(server, splash, "the splash")
    splash_area = server.geometry(splash)
    wait_until("the splash picture", lambda: server.screenshot().count(splash_area, (255, 0, 0), 40) > 500)
    save(server, splash_area, options.artifacts, "openbox-splash.png")

    # The warning: a fixed-size dialog in the window manager's frame.
    warning_id = the_window(game, "Warning")
    extents = wait_for_frame(server, warning_id, "the warning")
    check(extents[2] > 0, "the warning has no title bar of the window manager: %r" % (extents,))
    check_fixed_size_dialog(server, warning_id, "the warning")
    check_class_and_icon(server, warning_id, "the warning")
    warning = Dialog(game, "Warning", WARNING_WIDTH)
    save(server, framed_rect(warning.geometry, extents), options.artifacts, "openbox-warning.png")
    server.key("Return")
    warning.wait_closed()

    main_id = the_window(game, "Zarp/2")
    main = settled_main_window(game, main_id)
    check_class_and_icon(server, main_id, "the main window")
    for window, what in ((splash, "the splash"), (warning_id, "the warning"), (main_id, "the main window")):
        bypass = server.property(window, "_NET_WM_BYPASS_COMPOSITOR")
        check(bypass is None, "%s asks the compositor to step aside: %r" % (what, bypass))
    check("RESIZE" in (server.property(main_id, "_NET_WM_ALLOWED_ACTIONS") or ""),
          "the main window cannot be resized under openbox")
    main_extents = wait_for_frame(server, main_id, "the main window")
    save(server, framed_rect(main.geometry, main_extents), options.artifacts, "openbox-main.png")

    # Player Options: transient for the main window, which it keeps from taking input.
    server.key("alt+o")
    options_id = the_window(game, "Player Options")
    transient = server.property(options_id, "WM_TRANSIENT_FOR") or ""
    check(("0x%x" % main_id) in transient,
          "Player Options is not transient for the main window 0x%x: %r" % (main_id, transient))
    check_fixed_size_dialog(server, options_id, "Player Options")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH)
    dialog_extents = wait_for_frame(server, options_id, "Player Options")
    save(server, framed_rect(dialog.geometry, dialog_extents), options.artifacts, "openbox-player-options.png")

    # A click on the blocked main window (on Blue's piece in the corner the dialog leaves
    # free) selects nothing and leaves the dialog on top.
    server.click(*main.cell_point(6, 6))
    middle = (dialog.geometry.x + dialog.geometry.width // 2, dialog.geometry.y + 4)

    def dialog_on_top():
        shot = server.screenshot()
        return close_to(shot.at(*middle), DIALOG_FACE, 4) and active_window(server) == options_id
    wait_until("Player Options on top and active after a click on the main window", dialog_on_top)
    check(window_ids(game, "Player Options"), "the click on the main window closed Player Options")
    check(main.read_cell(server.screenshot(), 6, 6) == "B",
          "the click on the blocked main window reached the board")

    # The window manager's close button is the dialog's Cancel: it closes, and stores nothing.
    g = dialog.geometry
    left, right, top, bottom = dialog_extents
    server.click(g.x + g.width + right - 11, g.y - top // 2)
    dialog.wait_closed()
    check("Options" not in game.profile(), "closing Player Options stored its choices: %r" % game.profile())

    # Alt+F4 is openbox's own close of the active window: the main window's close ends the game.
    server.key("alt+F4")
    status = game.wait_exit()
    check(status == 0, "closing the main window under openbox ended the game with %r" % status)


def wholly_on_screen(server, rect):
    return rect.x >= 0 and rect.y >= 0 and rect.x + rect.width <= server.width and rect.y + rect.height <= server.height


def main_window_on_a_small_screen(session, options):
    server = session.server
    game = session.start(profile=NO_WARNING)
    # The splash, wider than 640 at its own size, is wholly on the screen with its picture.
    splash = server.geometry(the_window(game, ""))
    check(wholly_on_screen(server, splash),
          "the splash %r is not wholly on the %d x %d screen" % (splash, server.width, server.height))
    wait_until("the splash picture", lambda: server.screenshot().count(splash, (255, 0, 0), 40) > 500)
    save(server, Rect(0, 0, server.width, server.height), options.artifacts, "small-screen-splash.png", margin=0)
    main_id = the_window(game, "Zarp/2")
    main = settled_main_window(game, main_id)
    extents = wait_for_frame(server, main_id, "the main window") if session.with_window_manager else (0, 0, 0, 0)
    whole = framed_rect(main.geometry, extents)
    check(wholly_on_screen(server, whole),
          "the main window %r (with its frame) is not wholly on the %d x %d screen" %
          (whole, server.width, server.height))
    save(server, Rect(0, 0, server.width, server.height), options.artifacts, "small-screen.png", margin=0)
    # The menu bar works where the window is: File > Quit by the mouse.
    pull_down = main.open_menu(0, "File")
    server.click(pull_down.x + pull_down.width // 3, pull_down.y + pull_down.height * 5 // 6)
    status = game.wait_exit()
    check(status == 0, "File > Quit on a small screen ended the game with %r" % status)


def wmctrl(server, window, *arguments):
    require_programs("wmctrl")
    subprocess.run(["wmctrl", "-i", "-r", "0x%x" % window] + list(arguments), env=server.env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_for_size(server, window, width, height, what):
    """The window's geometry once it has the size (either side None: at least as large as
    a maximised window on this screen would be)."""
    def sized():
        g = server.geometry(window)
        wide = g.width == width if width else g.width >= server.width * 9 // 10
        high = g.height == height if height else g.height >= server.height * 8 // 10
        return g if g and wide and high else None
    return wait_until("the main window %s" % what, sized)


def check_painted_at_size(main, what):
    """The board at the client's top left and the rest of the client the window's background,
    out to the bottom-right corner the window manager gave it; then a click on a piece is
    taken where it is seen."""
    g, server = main.geometry, main.server

    def painted():
        shot = server.screenshot()
        corner = shot.at(g.x + g.width - 3, g.y + g.height - 3)
        return main.read_board(shot) == START and close_to(corner, DIALOG_FACE, 4)
    wait_until("the board and the background of the main window %s" % what, painted)
    main.click_cell(6, 6)  # Blue's piece: a click there selects it
    wait_until("Blue's piece selected by a click %s" % what,
               lambda: main.read_cell(server.screenshot(), 6, 6) == "b")
    main.click_cell(6, 6)  # and a second click puts it down again
    wait_until("Blue's piece put down again %s" % what,
               lambda: main.read_cell(server.screenshot(), 6, 6) == "B")


def maximise_and_resize(session, options):
    server = session.server
    game = session.start(profile=NO_WARNING)
    main_id = the_window(game, "Zarp/2")
    main = settled_main_window(game, main_id)
    wait_for_frame(server, main_id, "the main window")
    normal = main.geometry

    wmctrl(server, main_id, "-b", "add,maximized_vert,maximized_horz")
    main.geometry = wait_for_size(server, main_id, None, None, "maximised")
    check_painted_at_size(main, "maximised")
    save(server, Rect(0, 0, server.width, server.height), options.artifacts, "maximised.png", margin=0)

    wmctrl(server, main_id, "-b", "remove,maximized_vert,maximized_horz")
    main.geometry = wait_for_size(server, main_id, normal.width, normal.height, "back to its size")
    check_painted_at_size(main, "back to its size")

    # A size set from outside (as a tiling tool would) stays: the game follows it.
    server.xdotool("windowsize", main_id, 1000, 700)
    main.geometry = wait_for_size(server, main_id, 1000, 700, "at 1000 x 700")
    check_painted_at_size(main, "at 1000 x 700")
    g = server.geometry(main_id)
    check((g.width, g.height) == (1000, 700), "the main window went back from 1000 x 700 to %r" % g)
    save(server, main.geometry, options.artifacts, "resized.png")


def alt_tab_away_and_back(session, options):
    """Alt+Tab to another window and back, then Down and Enter: the Alt of either Alt+Tab
    must not have put the menu bar in use, so the keys start no new game."""
    server = session.server
    game = session.start(profile=dict(NO_WARNING, Options={"Number": "2", "Level": "0", "Who's first": "0"}))
    main_id = the_window(game, "Zarp/2")
    main = settled_main_window(game, main_id)
    # Blue clones beside its bottom-right corner (where Player Options leaves the board free), a
    # move a new game would take back; in a game of two it is then Red's turn.
    main.click_cell(6, 6)
    main.click_cell(5, 6)
    wait_until("Blue's move shown", lambda: main.read_cell(server.screenshot(), 5, 6) == "B")
    other = subprocess.Popen(["xmessage", "-geometry", "+1200+100", "another program"], env=server.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
    try:
        other_id = wait_until("the other program's window",
                              lambda: (lambda ids: ids[0] if ids else None)(server.windows("xmessage")))
        wait_until("the other program active", lambda: active_window(server) == other_id)
        for target, name in ((main_id, "the main window"), (other_id, "the other program"),
                             (main_id, "the main window")):
            server.key("alt+Tab")
            wait_until(name + " active after Alt+Tab", lambda: active_window(server) == target)
        server.key("Down")
        server.key("Return")
        # Keys are taken in order: once Player Options is up, Down and Enter have been handled.
        server.key("alt+o")
        Dialog(game, "Player Options", OPTIONS_WIDTH)
        shot = server.screenshot()
        check(main.read_cell(shot, 5, 6) == "B" and main.read_turn(shot) != "B",
              "Down and Enter after Alt+Tab away and back started a new game")
    finally:
        stop_process(other)


def dialogs_opened_by_the_mouse_are_active(session, options):
    """Instructions opened from the menu bar by the mouse is the active window (drawn active,
    and keys go to it), and its OK gives the activation back to the main window."""
    server = session.server
    game = session.start(profile=NO_WARNING)
    main_id = the_window(game, "Zarp/2")
    main = settled_main_window(game, main_id)
    wait_until("the main window active", lambda: active_window(server) == main_id)
    pull_down = main.open_menu(2, "Help")
    server.click(pull_down.x + pull_down.width // 3, pull_down.y + pull_down.height // 4)
    instructions = the_window(game, "Instructions")
    wait_until("Instructions active", lambda: active_window(server) == instructions)
    save(server, Rect(0, 0, server.width, server.height), options.artifacts, "instructions.png", margin=0)
    server.key("Return")
    wait_until("Instructions closed by Enter", lambda: not window_ids(game, "Instructions"))
    wait_until("the main window active again", lambda: active_window(server) == main_id)


# name: (function, session settings)
DESKTOP_SCENARIOS = {
    "openbox_start_up_and_dialogs": (openbox_start_up_and_dialogs, dict(window_manager=True)),
    "openbox_maximise_and_resize": (maximise_and_resize, dict(window_manager=True)),
    "openbox_alt_tab_away_and_back": (alt_tab_away_and_back, dict(window_manager=True)),
    "xfwm4_maximise_and_resize": (maximise_and_resize, dict(window_manager="xfwm4")),
    "xfwm4_alt_tab_away_and_back": (alt_tab_away_and_back, dict(window_manager="xfwm4")),
    "xfwm4_dialogs_opened_by_the_mouse_are_active": (dialogs_opened_by_the_mouse_are_active,
                                                     dict(window_manager="xfwm4")),
    "small_screen_bare": (main_window_on_a_small_screen, dict(width=640, height=480)),
    "small_screen_openbox": (main_window_on_a_small_screen, dict(width=640, height=480, window_manager=True)),
    "small_screen_2x": (main_window_on_a_small_screen,
                        dict(width=1280, height=1024, env={"ZARP2_SCALE": "2"})),
}
