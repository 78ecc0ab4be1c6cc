#!/usr/bin/env python3
# The Windows installer under Wine: silent install, the game started as its shortcut does, uninstall.
"""Usage: wine_install.py --installer zarp2-VERSION-windows-x64.exe [--zip ZIP] [--display :40]

Runs in the Wine of WINEPREFIX (made, with its server started, by scripts/test-windows.sh).
Installs silently, finds the programs, the Start menu's shortcut and the entry in the list of
installed programs, starts the installed zarp2.exe with the shortcut's arguments on Xvfb with
openbox (its settings go to %APPDATA%\\Zarp2), uninstalls silently, and checks that nothing of
the installation is left: no file, folder or shortcut that was not there before, no registry
key. The player's settings stay, as they do on Windows. With --zip, the ZIP must hold the same
programs.
"""

import argparse
import os
import shutil
import subprocess
import sys
import zipfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xharness import Failure, Session, check, require_programs, wait_until  # noqa: E402
from wine_harness import close_request, restart_wine, wine  # noqa: E402
from zarp2_screen import START, MainWindow  # noqa: E402

SKIP = 77
FILES = ["zarp2.exe", "zarp2-search.exe", "LICENSE.txt", "Uninstall.exe"]
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarp2"
VENDOR_KEY = r"HKLM\Software\Zarp2"


def key_exists(session, key):
    code, _ = wine(session, "reg", "query", key)
    return code == 0


def drive_c():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c")


def snapshot(skip):
    """Every file and folder under C:, but Wine's own temporary files and `skip`."""
    found = set()
    root = drive_c()
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if any(relative.lower().startswith(s.lower()) for s in skip):
            folders[:] = []
            continue
        found.add(relative + "/")
        found.update(os.path.join(relative, f) for f in files)
    return found


def user_folder():
    users = os.path.join(drive_c(), "users")
    names = [n for n in os.listdir(users) if n.lower() != "public"]
    check(len(names) == 1, "not one user in the Wine prefix: %r" % names)
    return os.path.join("users", names[0])


def shortcuts():
    root = drive_c()
    menus = [os.path.join(root, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs"),
             os.path.join(root, user_folder(), "AppData", "Roaming", "Microsoft", "Windows",
                          "Start Menu", "Programs")]
    return [os.path.join(folder, f) for menu in menus for folder, _, files in os.walk(menu)
            for f in files if "zarp2" in (folder + f).lower()]


def play_installed(session, program, settings):
    """The installed zarp2.exe as the shortcut starts it: the warning, the board, the close."""
    game = session.start(argv=["wine", program, "--xdg-profile"])
    game.window("Warning")
    session.server.key("Return")
    game.gone("Warning")
    MainWindow(game).wait_for(START, "B", "of the installed program")
    wait_until("the settings in %APPDATA%\\Zarp2", lambda: os.path.isfile(settings))
    close_request(session, "Zarp/2")
    status = game.wait_exit()
    check(status == 0, "the installed zarp2.exe ended with %r:\n%s" % (status, game.output()))
    check(os.listdir(session.workdir) == ["zarp2.log"],
          "the installed game wrote into its working folder: %r" % os.listdir(session.workdir))


def run(session, options):
    if options.zip:
        with zipfile.ZipFile(options.zip) as archive:
            names = sorted(os.path.basename(n) for n in archive.namelist() if not n.endswith("/"))
        check(names == sorted(f for f in FILES if f != "Uninstall.exe"),
              "the ZIP holds %r" % names)

    settings_dir = os.path.join(user_folder(), "AppData", "Roaming", "Zarp2")
    shutil.rmtree(os.path.join(drive_c(), settings_dir), ignore_errors=True)
    # The temporary folders (the uninstaller runs from a copy there, which Windows removes at
    # the next start) and Windows' own.
    temporary = [os.path.join(user_folder(), "Temp"), os.path.join(user_folder(), "AppData", "Local", "Temp"),
                 "windows"]
    before = snapshot(temporary)
    check(not key_exists(session, UNINSTALL_KEY), "Zarp2 is installed already in " + os.environ["WINEPREFIX"])

    code, out = wine(session, options.installer, "/S")
    check(code == 0, "the silent install ended with %d:\n%s" % (code, out))
    folder = os.path.join(drive_c(), "Program Files", "Zarp2")
    missing = [f for f in FILES if not os.path.isfile(os.path.join(folder, f))]
    check(not missing, "the install has no %r in %s" % (missing, folder))
    links = shortcuts()
    check(any(os.path.basename(l) == "Zarp2.lnk" for l in links),
          "no Start menu shortcut Zarp2.lnk: %r" % links)
    check(key_exists(session, UNINSTALL_KEY), "the install left no entry in the list of programs")

    settings = os.path.join(drive_c(), settings_dir, "zarp2.ini")
    play_installed(session, r"C:\Program Files\Zarp2\zarp2.exe", settings)

    # The uninstaller runs a copy of itself from the temporary folder and ends at once.
    code, out = wine(session, os.path.join(folder, "Uninstall.exe"), "/S")
    check(code == 0, "the silent uninstall ended with %d:\n%s" % (code, out))
    # Its last steps are the shortcuts and the registry: wait for them, then say what is left.
    def finished():
        return not os.path.exists(folder) and not shortcuts() and not key_exists(session, UNINSTALL_KEY)
    try:
        wait_until("the uninstaller to finish", finished)
    except Failure:
        pass
    check(not os.path.exists(folder), "the installation folder %s is left" % folder)
    check(not shortcuts(), "shortcuts left after the uninstall: %r" % shortcuts())
    check(not key_exists(session, UNINSTALL_KEY), "the entry in the list of programs is left")
    check(not key_exists(session, VENDOR_KEY), "the registry key %s is left" % VENDOR_KEY)
    left = snapshot(temporary + [settings_dir]) - before
    check(not left, "the uninstall left %r" % sorted(left))
    check(os.path.isfile(settings), "the uninstall removed the player's settings")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--installer", required=True)
    parser.add_argument("--zip")
    parser.add_argument("--display")
    options = parser.parse_args()
    options.installer = os.path.abspath(options.installer)
    if shutil.which("wine") is None or not os.environ.get("WINEPREFIX"):
        print("SKIP: no wine, or no WINEPREFIX made for the run", file=sys.stderr)
        return SKIP
    try:
        require_programs("openbox", "wmctrl")
        check(os.path.isfile(options.installer), "no installer at " + options.installer)
        with Session(options.installer, width=1280, height=1024, window_manager=True,
                     display=options.display,
                     env={"WINEDEBUG": os.environ.get("WINEDEBUG", "-all")}) as session:
            restart_wine(session)
            try:
                run(session, options)
            finally:
                restart_wine(session)  # no desktop left on an X server that goes
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAILED wine install: %s" % failure, file=sys.stderr)
        return 1
    print("passed wine install")
    return 0


if __name__ == "__main__":
    sys.exit(main())
