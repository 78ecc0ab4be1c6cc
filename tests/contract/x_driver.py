#!/usr/bin/env python3
# The user's hands and eyes for the back-end contract's driven program (driven_main.cpp) on a
# private X server: screen pixels with xwd, the mouse and keyboard with xdotool.
"""Runs a contract program on a private Xvfb and answers its requests.

  x_driver.py PROGRAM [ARGUMENTS...]          a native build (the SDL back end)
  x_driver.py --wine PROGRAM.exe [ARGUMENTS...] a Windows build, under Wine on the same server

Its exit status is the program's; 77 (CTest's skip) when a tool it needs is missing.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import xharness  # noqa: E402  (the e2e harness's X server and screen reader)

SKIP = 77
PATIENCE = 2.5  # seconds a "see" keeps looking for the expected pixel


def hex_of(pixel):
    return "%02X%02X%02X" % pixel if pixel is not None else "none"


def main(argv):
    wine = argv[:1] == ["--wine"]
    command = argv[1:] if wine else argv
    if not command:
        print(__doc__)
        return 2
    needed = ["Xvfb", "xwd", "xdotool", "xwininfo"] + (["wine"] if wine else [])
    missing = [n for n in needed if not xharness.shutil.which(n)]
    if missing:
        print("x_driver.py: missing %s (scripts/install-deps.sh)" % " ".join(missing))
        return SKIP
    server = xharness.XServer(1024, 768, 96)
    try:
        env = dict(server.env)
        if wine:
            command = ["wine"] + command
            env.setdefault("WINEDEBUG", "-all")
        helpers = []
        program = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True, bufsize=1)
        finished = False
        for line in program.stdout:
            finished = finished or line.startswith("[  PASSED  ]") or line.startswith("[  FAILED  ]")
            if not line.startswith("@driver "):
                sys.stdout.write(line)
                sys.stdout.flush()
                continue
            answer = serve(server, program, wine, line[len("@driver "):].rstrip("\n").split(" "),
                           helpers)
            program.stdin.write(answer + "\n")
            program.stdin.flush()
        status = program.wait()
        for helper in helpers:
            xharness.stop_process(helper)
        if status == 0 and not finished:
            # Ended in the middle of the suite (its exit status then says nothing of the tests).
            print("x_driver.py: the program ended before its tests did")
            return 1
        return status
    finally:
        server.stop()


def serve(server, program, wine, request, helpers):
    what, args = request[0], request[1:]
    if what == "hello":
        return "ok"
    if what == "see":
        x, y, expected = int(args[0]), int(args[1]), args[2].upper()
        deadline = time.monotonic() + PATIENCE
        while True:
            seen = hex_of(server.screenshot().at(x, y))
            if seen == expected or time.monotonic() > deadline:
                return seen
            time.sleep(0.02)
    if what == "click":
        code, _ = server.xdotool("mousemove", args[0], args[1], "click", "1")
        return "ok" if code == 0 else "xdotool failed"
    if what == "key":
        code, _ = server.xdotool("key", args[0])
        return "ok" if code == 0 else "xdotool failed"
    if what in ("resize", "move"):
        title = " ".join(args[2:])
        action = "windowsize" if what == "resize" else "windowmove"
        code, _ = server.xdotool("search", "--name", "^%s$" % title, action, args[0], args[1])
        return "ok" if code == 0 else "no window titled " + title
    if what == "end-session":
        if wine:
            # Wine's own end of the session: every window is asked and told, as at a logout.
            # It waits for the program's answers, which come once the program has this reply.
            helpers.append(subprocess.Popen(["wineboot", "--end-session"],
                                            env=server.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))
            return "ok"
        # A desktop's logout ends its programs with SIGTERM.
        program.send_signal(signal.SIGTERM)
        return "ok"
    return "unknown request " + what


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
