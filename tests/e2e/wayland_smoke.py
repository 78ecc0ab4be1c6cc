#!/usr/bin/env python3
# The real zarp2 on Wayland compositors (weston): natively where the compositor has a seat, and without a crash where it has none.
"""Usage: wayland_smoke.py --exe PATH --case native|seatless [--artifacts DIR]

native:   weston with its X11 back end on a private Xvfb (a compositor with a keyboard and a
          pointer); the game runs on it as a Wayland client: splash, warning, main window, the
          File menu, Player Options with a title bar of its own (weston draws none), and
          SIGTERM ends it with status 0. What weston shows is read from the
          Xvfb screen.
seatless: weston's headless back end (no input seat, where SDL 2.26 itself crashes); without an
          X display the game ends with a clear message and a failure status, not a signal; with
          one it says in one line that it uses X11, runs there and ends on SIGTERM with status 0.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xharness import (Failure, Rect, XServer, _die_with_parent, check, require_programs,  # noqa: E402
                      stop_process, wait_until)

TICK = (0, 128, 0)      # the OK buttons' tick
CROSS = (255, 0, 0)     # Cancel's cross; the splash's red hand is the same red
BLUE_BALL = (0, 0, 255)
RED_DISC = (255, 73, 0)
NAVY = (0, 0, 128)  # the active window's title bar, the menu's lit title and item
NO_PROFILE = None


class Weston:
    """A weston compositor of its own, on a runtime folder of its own."""

    def __init__(self, backend, runtime, x_display=None):
        require_programs("weston")
        self.runtime = runtime
        self.socket = "zarp2-test-%d" % os.getpid()
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("WAYLAND_DISPLAY", None)
        if x_display:
            env["DISPLAY"] = x_display
        else:
            env.pop("DISPLAY", None)
        # No panel: nothing of weston's own on the screen but the windows of its clients.
        config = os.path.join(runtime, "weston.ini")
        with open(config, "w") as f:
            f.write("[shell]\npanel-position=none\n")
        arguments = ["weston", "--backend=" + backend, "--socket=" + self.socket, "--idle-time=0",
                     "--config=" + config]
        if backend == "x11-backend.so":
            arguments += ["--width=1000", "--height=700"]
        self.log = open(os.path.join(runtime, "weston.log"), "wb")
        self.process = subprocess.Popen(arguments, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=_die_with_parent)

        def listening():
            check(self.process.poll() is None, "weston ended at its start:\n" + self.output())
            return os.path.exists(os.path.join(runtime, self.socket))
        wait_until("weston to listen", listening)

    def output(self):
        self.log.flush()
        with open(self.log.name, "rb") as f:
            return f.read().decode(errors="replace")[-3000:]

    def stop(self):
        stop_process(self.process)
        self.log.close()


def start_game(executable, workdir, runtime, socket, x_display=None, profile=NO_PROFILE, protocol_log=False):
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, SDL_VIDEODRIVER="wayland")
    if protocol_log:
        env["WAYLAND_DEBUG"] = "client"  # what the game and the compositor say, in its log
    env.pop("ZARP2_SCALE", None)
    if x_display:
        env["DISPLAY"] = x_display
    else:
        env.pop("DISPLAY", None)
    if profile:
        with open(os.path.join(workdir, "zarp2.ini"), "w") as f:
            f.write(profile)
    log = open(os.path.join(workdir, "zarp2.log"), "wb")
    process = subprocess.Popen([executable], cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                               stderr=log, preexec_fn=_die_with_parent)
    return process, log


def title_bar(shot, colour, least=200):
    """The rectangle of the rows that hold a run of at least `least` pixels of this colour, as
    an active title bar does; None when there is none."""
    rows = []
    for y in range(shot.height):
        run = best = start = best_start = 0
        for x in range(shot.width):
            p = shot.at(x, y)
            if all(abs(a - b) <= 8 for a, b in zip(p, colour)):
                if run == 0:
                    start = x
                run += 1
                if run > best:
                    best, best_start = run, start
            else:
                run = 0
        if best >= least:
            rows.append((y, best_start, best))
    if not rows:
        return None
    y0, x0, width = rows[0]
    return Rect(x0, y0, width, rows[-1][0] - y0 + 1)


def first_pixel(shot, colour, tolerance):
    """The top-most, then left-most pixel of this colour, or None."""
    for y in range(shot.height):
        for x in range(shot.width):
            if all(abs(a - b) <= tolerance for a, b in zip(shot.at(x, y), colour)):
                return (x, y)
    return None


def ended(process):
    wait_until("the game to end", lambda: process.poll() is not None)
    return process.returncode


def game_errors(log):
    log.flush()
    with open(log.name, "rb") as f:
        return f.read().decode(errors="replace")


def describe(status):
    if status is None:
        return "still running"
    return "signal %d" % -status if status < 0 else "status %d" % status


# ---------------------------------------------------------------------------------------------


def native(executable, workdir, runtime, artifacts):
    server = XServer(1024, 768)
    weston = None
    game = None
    try:
        weston = Weston("x11-backend.so", runtime, server.display)
        game, log = start_game(executable, workdir, runtime, weston.socket, protocol_log=True)
        screen = Rect(0, 0, server.width, server.height)

        def shows(what, test):
            def look():
                check(game.poll() is None, "the game ended on Wayland (%s):\n%s" %
                      (describe(game.returncode), game_errors(log)))
                shot = server.screenshot()
                return shot if test(shot) else None
            shot = wait_until(what, look)
            if artifacts:
                os.makedirs(artifacts, exist_ok=True)
                shot.save_png(os.path.join(artifacts, what.replace(" ", "-") + ".png"))
            return shot

        count = lambda shot, colour, tolerance=24: shot.count(screen, colour, tolerance)
        shows("the splash", lambda shot: count(shot, CROSS, 40) > 2000)
        shows("the warning", lambda shot: count(shot, TICK) > 10 and count(shot, CROSS, 40) < 100)
        server.key("Return")
        shows("the main window", lambda shot: count(shot, BLUE_BALL, 60) > 200 and
              count(shot, RED_DISC, 30) > 200 and count(shot, TICK) == 0)
        # A pull-down menu is a window of its own there: it opens, with its first item lit,
        # and Esc twice leaves the menu.
        base = count(server.screenshot(), NAVY, 8)
        server.key("alt+f")
        shows("the File menu", lambda shot: count(shot, NAVY, 8) > base + 2000)
        server.key("Escape", "Escape")
        shows("the menu closed", lambda shot: count(shot, NAVY, 8) < base + 500)

        # The compositor draws no title bars: the platform does.
        server.key("alt+o")
        shot = shows("Player Options", lambda shot: count(shot, TICK) > 10 and 10 < count(shot, CROSS, 40) < 500)
        title = title_bar(shot, NAVY)
        check(title is not None and title.width > 300 and title.height >= 14,
              "Player Options shows no title bar of its own: %r" % title)
        # The compositor knows whose dialog it is (the protocol log of the game shows it).
        check(re.search(r"xdg_toplevel@\d+\.set_parent\(xdg_toplevel@\d+\)", game_errors(log)),
              "Player Options was never given the main window as its parent")

        # Dragged by its drawn title bar, the compositor moves the dialog: over the middle of
        # the board, clear of Blue's top-left piece.
        piece = first_pixel(shot, BLUE_BALL, 60)
        check(piece is not None, "no blue piece on the screen")
        grab = (title.x + title.width // 2, title.y + title.height // 2)
        target = Rect(piece[0] + 60, piece[1] + 40, title.width, title.height)
        # The pointer goes there first, as a hand would: SDL looks where it last saw it.
        motions = lambda: len(re.findall(r"wl_pointer@\d+\.(?:motion|enter)\(", game_errors(log)))
        seen = motions()
        nudge = [0]

        def pointer_seen():
            # weston's X11 window follows the pointer from the moment it enters: one already
            # inside as the window appeared is not seen. So out of it and back, until the game
            # hears of it.
            nudge[0] ^= 1
            if nudge[0]:
                server.move_to(server.width - 2, server.height - 2)
            server.move_to(*grab)
            return motions() > seen
        wait_until("the pointer over Player Options' title bar", pointer_seen, interval=0.2)
        server.press(*grab)
        wait_until("the compositor asked to move Player Options",
                   lambda: re.search(r"xdg_toplevel@\d+\.move\(", game_errors(log)))
        for step in (1, 2, 3, 4):
            server.move_to(grab[0] + (target.x - title.x) * step // 4, grab[1] + (target.y - title.y) * step // 4)
        server.release()

        def moved(shot):
            bar = title_bar(shot, NAVY)
            return bar is not None and abs(bar.x - target.x) <= 3 and abs(bar.y - target.y) <= 3
        shows("Player Options moved by its title bar", moved)

        # A click on the blocked main window leaves the dialog above it, and active.
        # (The compositor raises what it raises at the press, before it hands the button on;
        # the game's log shows when the release has come.)
        releases = lambda: len(re.findall(r"wl_pointer@\d+\.button\(\d+, \d+, \d+, 0\)", game_errors(log)))
        before = releases()
        server.click(piece[0], piece[1])
        wait_until("the click on the main window handed to the game", lambda: releases() > before)
        for _ in range(3):
            shot = server.screenshot()
            check(moved(shot) and count(shot, TICK) > 10,
                  "a click on the main window brought it above Player Options")
        game.send_signal(signal.SIGTERM)
        status = ended(game)
        check(status == 0, "SIGTERM in Player Options ended the game on Wayland with %s:\n%s" %
              (describe(status), game_errors(log)))
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait()
        if weston is not None:
            weston.stop()
        server.stop()


def seatless(executable, workdir, runtime, artifacts):
    weston = Weston("headless-backend.so", runtime)
    server = None
    try:
        # No X display to fall back to: a clear message, a failure status, no crash.
        game, log = start_game(executable, workdir, runtime, weston.socket)
        status = ended(game)
        errors = game_errors(log)
        check(status > 0, "on a seatless Wayland display without X the game ended with %s, not a "
              "failure status:\n%s" % (describe(status), errors))
        lines = [line for line in errors.splitlines() if line.strip()]
        check(len(lines) == 1 and lines[0].startswith("zarp2: ") and "no input seat" in lines[0]
              and "SDL" not in lines[0] and lines[0].count("display") == 1,
              "the game did not say in one line of its own why it cannot start:\n" + errors)

        # With an X display: one line that it goes there, and the game runs on X11.
        server = XServer(1024, 768)
        os.remove(os.path.join(workdir, "zarp2.log"))
        game, log = start_game(executable, workdir, runtime, weston.socket, server.display)

        def on_x11():
            check(game.poll() is None, "the game ended (%s):\n%s" % (describe(game.returncode), game_errors(log)))
            return server.windows("Warning")
        wait_until("the warning on X11", on_x11)
        lines = [line for line in game_errors(log).splitlines() if line.strip()]
        check(len(lines) == 1 and lines[0].startswith("zarp2: ") and "using X11" in lines[0],
              "the fall-back to X11 did not say so in one line: %r" % lines)
        game.send_signal(signal.SIGTERM)
        status = ended(game)
        check(status == 0, "SIGTERM ended the game on X11 with %s" % describe(status))
    finally:
        weston.stop()
        if server is not None:
            server.stop()


CASES = {"native": native, "seatless": seatless}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--artifacts")
    options = parser.parse_args()
    executable = os.path.abspath(options.exe)
    workdir = tempfile.mkdtemp(prefix="zarp2-wayland-")
    runtime = tempfile.mkdtemp(prefix="zarp2-wayland-run-")  # 0700, as a runtime folder must be
    try:
        CASES[options.case](executable, workdir, runtime, options.artifacts)
    except Failure as failure:
        print("FAILED wayland %s: %s" % (options.case, failure), file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    print("passed wayland " + options.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
