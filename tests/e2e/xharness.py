# Drives the real zarp2 program on a private X server: processes, windows, xdotool input, screen pixels.
"""The pieces every real-window scenario uses.

A scenario gets its own Xvfb server and its own empty working directory, starts the game there,
finds its windows by title with xdotool, moves the mouse and types keys with xdotool, and reads
the screen with xwd. Nothing here looks inside the program: all it knows is what a person at the
screen would see and do.

Waiting is always "until the screen shows X", polled, with a generous upper bound that only
decides when to give up; no check passes or fails on how fast something happened.
"""

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# How long to keep polling for something to appear before calling it missing. Generous, so a
# slow or busy machine never fails a scenario; it only bounds how long a real fault takes to show.
PATIENCE = 45.0

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Run in a child before exec: it gets SIGTERM when the harness goes, however it goes."""
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass


_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as the picture goes."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


def _xlib():
    """libX11 (installed with xwd and xdotool), with the few calls a screenshot makes."""
    try:
        xlib = ctypes.CDLL("libX11.so.6")
    except OSError:
        raise Failure("libX11.so.6 is missing: the screen cannot be read")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    for name in ("XDefaultScreen",):
        getattr(xlib, name).argtypes = [ctypes.c_void_p]
    for name in ("XDisplayWidth", "XDisplayHeight"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XRootWindow.restype = ctypes.c_ulong
    xlib.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    return xlib


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# The exit status that tells CTest a test skipped (SKIP_RETURN_CODE in tests/e2e/CMakeLists.txt).
SKIP_STATUS = 77


def require_programs(*names):
    """Ends the test as skipped, saying which programs are missing, unless all are on the PATH:
    a machine without the test tools (a packager's) cannot run it, which is no failure of the game."""
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        print("SKIPPED: missing programs: %s (scripts/install-deps.sh installs them)" % " ".join(missing),
              flush=True)
        sys.exit(SKIP_STATUS)


def stop_process(process):
    """Ends a helper program: SIGTERM, and SIGKILL when it has not gone within ten seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def stop_group(process):
    """Ends a helper program started in a process group of its own, and whatever it started
    there: SIGTERM to the group, and SIGKILL to what is left of it after ten seconds (xfwm4
    blocks SIGTERM while it cannot reach its display)."""
    def signal_group(number):
        try:
            os.killpg(process.pid, number)
            return True
        except ProcessLookupError:
            return False
    signal_group(signal.SIGTERM)
    deadline = time.monotonic() + 10
    while signal_group(0) and time.monotonic() < deadline:
        process.poll()  # reaps the leader once it has ended
        time.sleep(0.05)
    signal_group(signal.SIGKILL)
    process.wait()


def wait_until(what, probe, patience=PATIENCE, interval=0.05):
    """Polls probe() until it answers something true, and returns that; fails after `patience`."""
    began = time.monotonic()
    deadline = began + patience
    while True:
        answer = probe()
        if answer:
            if os.environ.get("ZARP2_E2E_VERBOSE"):
                sys.stderr.write("%6.2f s  %s\n" % (time.monotonic() - began, what))
            return answer
        if time.monotonic() > deadline:
            raise Failure("gave up waiting for " + what)
        time.sleep(interval)


# ---------------------------------------------------------------------------------------------
# The X server


class XServer:
    """A private Xvfb on a free display, stopped when the scenario ends."""

    def __init__(self, width=1920, height=1080, dpi=96, display=None):
        """`display` asks for that display number (":40") instead of the first free one."""
        require_programs("Xvfb", "xdotool", "xwininfo")
        self.width, self.height, self.dpi = width, height, dpi
        self.window_manager = None
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb"] + ([display] if display else []) + ["-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-dpi", str(dpi), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                byte = reader.read(1)
                if not byte:
                    break
                number += byte
        number = number.strip()
        if not number.isdigit():
            self.stop()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11")
        # A scale chosen by hand would defeat the high-DPI detection being tested.
        self.env.pop("ZARP2_SCALE", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def start_window_manager(self, home, name="openbox"):
        """A window manager on this server (Debian's openbox or xfwm4), with its own empty
        settings folders under `home` (the user's own configuration stays out of the test), once
        it manages the screen. xfwm4 reads its settings through a D-Bus session of its own."""
        command = {"openbox": ["openbox", "--sm-disable"],
                   "xfwm4": ["dbus-run-session", "--", "xfwm4", "--sm-client-disable", "--compositor=off"]}[name]
        require_programs(command[0], name, "xprop")
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update(NO_AT_BRIDGE="1", GTK_A11Y="none")  # no accessibility bus for a test's window manager
        # A process group of its own: the session bus and what it starts end with it.
        self.window_manager = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               preexec_fn=_die_with_parent, start_new_session=True)

        def managing():
            check(self.window_manager.poll() is None, "%s ended at its start" % name)
            return "window id" in (self.property_of_root("_NET_SUPPORTING_WM_CHECK") or "")
        wait_until(name + " to manage the screen", managing)

    def stop(self):
        if self.window_manager is not None:
            stop_group(self.window_manager)
        stop_process(self.process)

    # -- xdotool ------------------------------------------------------------------------------

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return result.returncode, result.stdout

    def windows(self, title):
        """Ids of the mapped windows whose title is exactly `title`."""
        pattern = "^" + "".join("\\" + c if not c.isalnum() and c != " " else c for c in title) + "$"
        code, out = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return [int(w) for w in out.split()] if code == 0 else []

    def geometry(self, window):
        """The window's contents on the screen. From xwininfo: under a window manager that puts
        the window in a frame of its own, xdotool counts the frame's offset twice."""
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return Rect(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                        int(values["Width"]), int(values["Height"]))
        except (KeyError, ValueError):
            return None

    def property(self, window, name):
        """The window's X property as xprop prints it (continuation lines included), or None."""
        result = subprocess.run(["xprop", "-id", str(window), name], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        text = result.stdout.strip()
        if result.returncode != 0 or not text or "not found" in text or "no such atom" in text:
            return None
        return text

    def property_of_root(self, name):
        result = subprocess.run(["xprop", "-root", name], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        text = result.stdout.strip()
        return None if result.returncode != 0 or "not found" in text else text

    def move_to(self, x, y):
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        # The X server keeps the order of the events xdotool sends, which is all that matters.
        code, _ = self.xdotool("mousemove", int(x), int(y))
        check(code == 0, "xdotool could not move the mouse to %d,%d" % (x, y))

    def click(self, x, y):
        code, _ = self.xdotool("mousemove", int(x), int(y), "click", "1")
        check(code == 0, "xdotool could not click at %d,%d" % (x, y))

    def press(self, x, y):
        code, _ = self.xdotool("mousemove", int(x), int(y), "mousedown", "1")
        check(code == 0, "xdotool could not press the button at %d,%d" % (x, y))

    def release(self):
        self.xdotool("mouseup", "1")

    def key(self, *names):
        code, _ = self.xdotool("key", *names)
        check(code == 0, "xdotool could not type " + " ".join(names))

    # -- the screen ---------------------------------------------------------------------------

    def screenshot(self):
        """The screen as one GetImage of the root window. Not xwd -root: where the windows have
        more than one colormap (Wine gives its windows their own), xwd puts the picture together
        window by window and leaves a window over another of its kind black."""
        return Screenshot.from_root(self.display)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)


class Screenshot:
    """The whole screen as the X server shows it; pixels are (red, green, blue)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb  # rgb: 3 bytes a pixel, top row first

    @staticmethod
    def from_root(display):
        xlib = _xlib()
        connection = xlib.XOpenDisplay(display.encode())
        check(bool(connection), "could not open the X display " + display)
        try:
            screen = xlib.XDefaultScreen(connection)
            root = xlib.XRootWindow(connection, screen)
            width = xlib.XDisplayWidth(connection, screen)
            height = xlib.XDisplayHeight(connection, screen)
            image = xlib.XGetImage(connection, root, 0, 0, width, height, 0xFFFFFFFF, _Z_PIXMAP)
            check(bool(image), "could not read the screen")
            try:
                i = image.contents
                check(i.red_mask == 0xFF0000 and i.green_mask == 0xFF00 and i.blue_mask == 0xFF,
                      "unexpected screen format: masks %x %x %x" % (i.red_mask, i.green_mask, i.blue_mask))
                data = ctypes.string_at(i.data, i.bytes_per_line * i.height)
                return Screenshot.from_pixels(i.width, i.height, data, i.bytes_per_line,
                                              i.bits_per_pixel, i.byte_order)
            finally:
                xlib.XFree(image.contents.data)  # what XDestroyImage does for a GetImage picture
                xlib.XFree(image)
        finally:
            xlib.XCloseDisplay(connection)

    @staticmethod
    def from_pixels(width, height, data, line, bits_per_pixel, byte_order):
        """Rows of `line` bytes of 0x(00)RRGGBB pixels; byte_order 0 is least significant first."""
        step = bits_per_pixel // 8
        check(step in (3, 4), "unexpected screen format: %d bits" % bits_per_pixel)
        check(len(data) >= line * height, "the picture is cut short")
        # Pixels 0x(00)RRGGBB packed in 3 or 4 bytes: least significant byte first (B G R) or
        # most significant first (R G B, after the pad byte of a 4-byte pixel).
        if byte_order == 0:
            red, green, blue = 2, 1, 0
        else:
            red, green, blue = step - 3, step - 2, step - 1
        out = bytearray(width * height * 3)
        for y in range(height):
            row = data[y * line: y * line + width * step]
            base = y * width * 3
            out[base: base + width * 3: 3] = row[red::step]
            out[base + 1: base + width * 3: 3] = row[green::step]
            out[base + 2: base + width * 3: 3] = row[blue::step]
        return Screenshot(width, height, bytes(out))

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, rect):
        rows = []
        for y in range(rect.y, rect.y + rect.height):
            start = (y * self.width + rect.x) * 3
            rows.append(self.rgb[start:start + rect.width * 3])
        return Screenshot(rect.width, rect.height, b"".join(rows))

    def count(self, rect, colour, tolerance=0):
        """How many pixels of rect have colour (each channel within tolerance)."""
        n = 0
        for y in range(rect.y, rect.y + rect.height):
            for x in range(rect.x, rect.x + rect.width):
                p = self.at(x, y)
                if p is not None and all(abs(a - b) <= tolerance for a, b in zip(p, colour)):
                    n += 1
        return n

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))
        chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


def close_to(pixel, colour, tolerance=24):
    return pixel is not None and all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


# ---------------------------------------------------------------------------------------------
# The game


class Game:
    """One run of the executable in a working directory of its own."""

    def __init__(self, server, executable, workdir, argv=None):
        self.server, self.workdir = server, workdir
        self.log_path = os.path.join(workdir, "zarp2.log")
        self.log = open(self.log_path, "wb")
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv or [executable], cwd=workdir, env=server.env,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=_die_with_parent)

    def running(self):
        return self.process.poll() is None

    def window(self, title, patience=PATIENCE):
        """The game's one mapped window of this title, once it shows; its geometry."""
        def find():
            check(self.running(), "the game ended while waiting for %r:\n%s" % (title, self.output()))
            ids = self.server.windows(title)
            if len(ids) != 1:
                return None
            return self.server.geometry(ids[0])
        return wait_until("the window %r" % title, find, patience)

    def gone(self, title):
        wait_until("the window %r to close" % title, lambda: not self.server.windows(title))

    def wait_exit(self):
        def ended():
            return self.process.poll() is not None
        wait_until("the game to end", ended)
        return self.process.returncode

    def output(self):
        if not self.log.closed:
            self.log.flush()
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode(errors="replace")[-4000:]
        except OSError:
            return ""

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    # -- the profile ----------------------------------------------------------------------

    def profile(self):
        return read_profile(os.path.join(self.workdir, "zarp2.ini"))


def read_profile(path):
    """zarp2.ini as {application: {key: value}}; empty when there is none."""
    result, application = {}, None
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    application = line[1:-1]
                    result.setdefault(application, {})
                elif "=" in line and application is not None:
                    key, value = line.split("=", 1)
                    result[application][key] = value
    except FileNotFoundError:
        pass
    return result


def write_profile(workdir, values):
    with open(os.path.join(workdir, "zarp2.ini"), "w", encoding="utf-8") as f:
        for application, keys in values.items():
            f.write("[%s]\n" % application)
            for key, value in keys.items():
                f.write("%s=%s\n" % (key, value))


class Session:
    """A scenario's X server and working directory; cleans up whatever happens."""

    def __init__(self, executable, width=1920, height=1080, dpi=96, keep=None,
                 window_manager=False, env=None, display=None):
        self.executable = executable
        self.size = (width, height, dpi)
        self.keep = keep
        self.games = []
        self.with_window_manager = window_manager
        self.extra_env = env or {}
        self.display = display

    def __enter__(self):
        if self.keep:
            # A picture of an earlier failure would mislead the reader of this run.
            try:
                os.remove(os.path.join(self.keep, "failure.png"))
            except FileNotFoundError:
                pass
        self.server = XServer(*self.size, display=self.display)
        self.server.env.update(self.extra_env)
        self.workdir = tempfile.mkdtemp(prefix="zarp2-e2e-")
        self.wm_home = tempfile.mkdtemp(prefix="zarp2-e2e-wm-")
        if self.with_window_manager:
            try:
                name = self.with_window_manager if isinstance(self.with_window_manager, str) else "openbox"
                self.server.start_window_manager(self.wm_home, name)
            except BaseException:
                self.__exit__(None, None, None)
                raise
        return self

    def start(self, profile=None, argv=None):
        if profile is not None:
            write_profile(self.workdir, profile)
        game = Game(self.server, self.executable, self.workdir, argv)
        self.games.append(game)
        return game

    def __exit__(self, kind, value, trace):
        failed = kind is not None and not issubclass(kind, SystemExit)
        if failed and self.keep:
            try:
                os.makedirs(self.keep, exist_ok=True)
                self.server.screenshot().save_png(os.path.join(self.keep, "failure.png"))
                sys.stderr.write("screen at the failure: %s\n" % os.path.join(self.keep, "failure.png"))
            except Exception as e:  # the screen is a help for the reader, not part of the verdict
                sys.stderr.write("no screenshot of the failure: %s\n" % e)
        for game in self.games:
            game.stop()
            if failed:
                sys.stderr.write("--- game output ---\n%s\n" % game.output())
        self.server.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)
        shutil.rmtree(self.wm_home, ignore_errors=True)
        return False
