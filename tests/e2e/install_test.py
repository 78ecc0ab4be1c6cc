#!/usr/bin/env python3
# Installs a built tree into a temporary prefix, validates what the desktop needs, and starts the game from its desktop entry.
"""Usage: install_test.py --build BUILD_DIR [--artifacts DIR]

`cmake --install` into an empty prefix must give the executable, a desktop entry that
desktop-file-validate accepts, AppStream metadata that appstreamcli accepts, and the icon in the
hicolor theme at 32, 64 and 128 pixels. The game is then started the way a desktop starts it:
the Exec line of the installed entry, with the prefix's bin folder on the PATH, in a fresh
working directory on a private X server.
"""

import argparse
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xharness import Failure, Session, check, require_programs  # noqa: E402
from zarp2_screen import START, MainWindow  # noqa: E402

APP_ID = "org.zarp2.Zarp2"
ICON_SIZES = (32, 64, 128)


def run(arguments, **extra):
    result = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **extra)
    return result.returncode, result.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(len(head) == 24 and head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR",
          "%s is not a PNG picture" % path)
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1]
            elif group == "Desktop Entry" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def exec_arguments(exec_line):
    """The Exec line as the program and its arguments, field codes such as %f left out (the
    desktop fills them in with files or URLs, and the game is started without any)."""
    arguments = [a for a in shlex.split(exec_line) if not (len(a) == 2 and a[0] == "%")]
    check(arguments, "the desktop entry's Exec line is empty")
    return arguments


def install(build, prefix):
    code, out = run(["cmake", "--install", build, "--prefix", prefix])
    check(code == 0, "cmake --install failed:\n" + out)


def check_files(prefix):
    executable = os.path.join(prefix, "bin", "zarp2")
    check(os.access(executable, os.X_OK), "no executable %s" % executable)

    entry = os.path.join(prefix, "share", "applications", APP_ID + ".desktop")
    check(os.path.isfile(entry), "no desktop entry %s" % entry)
    code, out = run(["desktop-file-validate", entry])
    check(code == 0 and "error" not in out.lower(), "desktop-file-validate rejects the entry:\n" + out)

    metainfo = os.path.join(prefix, "share", "metainfo", APP_ID + ".metainfo.xml")
    check(os.path.isfile(metainfo), "no AppStream metadata %s" % metainfo)
    code, out = run(["appstreamcli", "validate", "--no-net", "--strict", metainfo])
    check(code == 0, "appstreamcli rejects the metadata:\n" + out)

    keys = desktop_entry(entry)
    icon = keys.get("Icon")
    check(icon == APP_ID, "the desktop entry names the icon %r, not %r" % (icon, APP_ID))
    for size in ICON_SIZES:
        path = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", icon + ".png")
        check(os.path.isfile(path), "no %d-pixel icon %s" % (size, path))
        width, height = png_size(path)
        check((width, height) == (size, size),
              "the %d-pixel icon is %d x %d pixels" % (size, width, height))
    return keys


def start_from_entry(prefix, keys, artifacts):
    arguments = exec_arguments(keys.get("Exec", ""))
    bin_dir = os.path.join(prefix, "bin")
    path = bin_dir + os.pathsep + os.environ.get("PATH", "")
    program = shutil.which(arguments[0], path=path)
    check(program is not None and os.path.samefile(program, os.path.join(bin_dir, "zarp2")),
          "the Exec line %r does not start the installed game (it finds %r)" % (keys.get("Exec"), program))

    with Session(os.path.join(bin_dir, "zarp2"), keep=artifacts) as session:
        session.server.env["PATH"] = path
        game = session.start(argv=[program] + arguments[1:])
        # A first start in an empty directory: splash, then the warning, then the board.
        warning = game.window("Warning")
        check(warning.width > 0, "the warning has no size")
        session.server.key("Return")
        game.gone("Warning")
        main = MainWindow(game)
        main.wait_for(START, "B", "of the installed game")
        check(os.path.isfile(os.path.join(session.workdir, "zarp2.ini")),
              "the installed game did not keep its settings in its working directory")
        session.server.key("alt+F4")
        status = game.wait_exit()
        check(status == 0, "the installed game ended with status %r" % status)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the configured and built tree")
    parser.add_argument("--artifacts", help="where to leave a screenshot of a failure")
    options = parser.parse_args()
    prefix = tempfile.mkdtemp(prefix="zarp2-install-")
    try:
        require_programs("cmake", "desktop-file-validate", "appstreamcli")
        install(os.path.abspath(options.build), prefix)
        keys = check_files(prefix)
        start_from_entry(prefix, keys, options.artifacts)
    except Failure as failure:
        print("FAILED install: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    print("passed install")
    return 0


if __name__ == "__main__":
    sys.exit(main())
