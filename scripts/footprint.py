#!/usr/bin/env python3
# Prints what the game costs on a desktop: resident memory and threads with the main window shown, and the time from start to splash.
"""Usage: scripts/footprint.py [--exe build/ui/zarp2] [--runs 5]

Runs the game on a private Xvfb (1920 x 1080, no window manager) several times and prints, for
the median run: the time from starting the process to the X server mapping the splash, and the
resident memory (VmRSS) and thread count once the main window shows the board. The splash's map
is read from the X server's own events on the root window, so no polling interval is in the
figure. Targets: at most 30 MB resident and 120 ms to the splash.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from xharness import Game, XServer, write_profile  # noqa: E402
from zarp2_screen import START, MainWindow  # noqa: E402


def status_of(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            values[key] = value.strip()
    return int(values["VmRSS"].split()[0]), int(values["Threads"])


class MapWatch:
    """The X server's MapNotify events for top-level windows, through libX11: listening has begun
    (XSync) before the game starts, so no map can be missed and no polling interval is timed."""

    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
    MAP_NOTIFY = 19

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open the display " + display)
        root = self.x.XDefaultRootWindow(self.display)
        self.x.XSelectInput(self.display, root, self.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.display, 0)
        self.event = ctypes.create_string_buffer(256)  # an XEvent; its type is the first int

    def wait_for_map(self, patience=45.0):
        """The monotonic time at which the next top-level window was mapped."""
        deadline = time.monotonic() + patience
        fd = self.x.XConnectionNumber(self.display)
        while time.monotonic() < deadline:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, self.event)
                if ctypes.c_int.from_buffer(self.event).value == self.MAP_NOTIFY:
                    return time.monotonic()
            select.select([fd], [], [], 0.5)
        raise RuntimeError("no window was mapped")

    def close(self):
        self.x.XCloseDisplay(self.display)


def one_run(server, executable):
    workdir = tempfile.mkdtemp(prefix="zarp2-footprint-")
    write_profile(workdir, {"Preferences": {"Disable warning": "1"}})
    watch = MapWatch(server.display)
    game = None
    try:
        began = time.monotonic()
        game = Game(server, executable, workdir)
        splash_ms = (watch.wait_for_map() - began) * 1000.0
        main = MainWindow(game)
        main.wait_for(START, "B", "at the start")
        rss_kb, threads = status_of(game.process.pid)
        return splash_ms, rss_kb / 1024.0, threads
    finally:
        if game:
            game.stop()
        watch.close()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser.add_argument("--exe", default=os.path.join(root, "build", "ui", "zarp2"))
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    executable = os.path.abspath(options.exe)
    if not os.access(executable, os.X_OK):
        parser.error("not an executable: %s (scripts/build.sh builds it)" % executable)
    server = XServer()
    try:
        runs = [one_run(server, executable) for _ in range(max(1, options.runs))]
    finally:
        server.stop()
    splash = statistics.median(r[0] for r in runs)
    rss = statistics.median(r[1] for r in runs)
    threads = max(r[2] for r in runs)
    print("start to splash: %.0f ms (median of %d; target <= 120 ms)" % (splash, len(runs)))
    print("resident memory with the main window shown: %.1f MB, %d threads (target <= 30 MB)" % (rss, threads))
    return 0 if splash <= 120 and rss <= 30 else 1


if __name__ == "__main__":
    sys.exit(main())
