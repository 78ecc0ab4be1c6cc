# What the Windows build's real-window tests share: Wine bound to the session's X server.
"""Wine draws every program's windows through one desktop process per Wine server, started by
the first program that needs it, on that program's display. A desktop left over from a program
started without one (wineboot, the tests run by CTest) or on an X server that has gone would
take the game's windows with it; so each session gets a Wine server of its own, started from
inside it, and every Wine program of the session runs with its display.
"""

import subprocess
import tempfile

from xharness import check


def _quiet(arguments, env, timeout=120):
    """Runs a program to its end and answers (exit status, its output). The output goes through
    a file, not a pipe: a program that Wine starts on the way (the desktop) keeps it open."""
    with tempfile.TemporaryFile() as output:
        result = subprocess.run(arguments, env=env, stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.STDOUT, timeout=timeout)
        output.seek(0)
        return result.returncode, output.read().decode(errors="replace")


def restart_wine(session):
    """Ends the prefix's Wine server and its programs, and starts one for this session. It
    stays while the session runs, with its streams away from ours: a server that a program of
    ours started would hold our pipes open."""
    env = session.server.env
    _quiet(["wineserver", "-k"], env)
    _quiet(["wineserver", "-w"], env)
    subprocess.run(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wine(session, *arguments, timeout=120):
    """Runs a Windows program of the session to its end: (exit status, its output)."""
    return _quiet(["wine"] + [str(a) for a in arguments], session.server.env, timeout)


def set_dpi(session, dpi):
    """The resolution Wine reports for its one monitor, as Windows' display settings set it."""
    code, out = wine(session, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                     "/t", "REG_DWORD", "/d", dpi, "/f")
    check(code == 0, "could not set Wine's resolution to %d dpi: %s" % (dpi, out))


def close_request(session, title):
    """What the desktop's close button sends: WM_DELETE_WINDOW, through the window manager."""
    code, out = _quiet(["wmctrl", "-c", title], session.server.env)
    check(code == 0, "wmctrl could not ask %r to close: %s" % (title, out))
