#!/usr/bin/env python3
# Installs a built tree (or its Debian package) into a scratch folder, checks what a desktop and a distribution need, and starts the game from its desktop entry.
"""Usage: install_test.py (--build BUILD_DIR [--programs-dir DIR] [--no-package-docs]
                        | --deb PACKAGE.deb) [--artifacts DIR]

`cmake --install` into an empty prefix must give both programs in bin/ (on the PATH under any
prefix), a desktop entry that desktop-file-validate accepts, AppStream metadata that
appstreamcli accepts, the icon in the hicolor theme at every size and as SVG, both manual pages
compressed in section 6, and the copyright file, naming every licence, and changelog. A build
configured for a package's recipe says so: --programs-dir where under the prefix its programs
go, --no-package-docs when it leaves the copyright file and changelog to the recipe. With
--deb a Debian package built from debian/ is unpacked into a scratch root instead (its /usr is
the prefix, its programs in /usr/games).

The game is then started the way a desktop starts it: the Exec line of the installed entry,
with the prefix's bin folder on the PATH, in a fresh working directory on a private X server,
with a home and configuration folder of its own. Its settings must land in the configuration
folder, nothing may be added to the installed files, and the scratch folder is removed.
"""

import argparse
import gzip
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
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PROGRAMS = ("zarp2", "zarp2-search")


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


def install_package(deb, scratch):
    """Unpacks the Debian package into a root of its own; returns that root's /usr."""
    code, depends = run(["dpkg-deb", "--field", deb, "Depends"])
    check(code == 0 and "libsdl2" in depends, "the package does not depend on SDL: %r" % depends)
    root = os.path.join(scratch, "root")
    code, out = run(["dpkg-deb", "--extract", deb, root])
    check(code == 0, "dpkg-deb --extract failed:\n" + out)
    return os.path.join(root, "usr")


def every_file(folder):
    return sorted(os.path.relpath(os.path.join(d, name), folder)
                  for d, _, names in os.walk(folder) for name in names)


def check_package_docs(docs, changelog):
    with open(os.path.join(docs, "copyright"), encoding="utf-8") as f:
        text = f.read()
        check("License: MIT" in text, "the copyright file does not give the licence")
        check("DejaVu" in text and "License: bitstream-vera" in text,
              "the copyright file does not name the font of the glyph atlas and its licence")
    with gzip.open(os.path.join(docs, changelog), "rt", encoding="utf-8") as f:
        first = f.readline()
        check(first.startswith("zarp2 (") or first.startswith("Zarp/2"),
              "%s is neither a Debian changelog nor the NEWS file" % changelog)


def check_files(prefix, programs_dir, package_docs):
    """package_docs: the changelog's name in share/doc/zarp2, or None where the build installs
    no copyright file and changelog (a package's recipe installs its own)."""
    for program in PROGRAMS:
        executable = os.path.join(prefix, programs_dir, program)
        check(os.access(executable, os.X_OK), "no executable %s" % executable)
    for page in PROGRAMS:
        path = os.path.join(prefix, "share", "man", "man6", page + ".6.gz")
        check(os.path.isfile(path), "no manual page %s" % path)
        with gzip.open(path, "rt", encoding="utf-8") as f:
            check(".TH " in f.read(), "%s is not a manual page" % path)
    docs = os.path.join(prefix, "share", "doc", "zarp2")
    if package_docs is None:
        check(not os.path.exists(os.path.join(docs, "copyright")),
              "the build installs a copyright file although it was told to leave it to a recipe")
    else:
        check_package_docs(docs, package_docs)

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
    svg = os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", icon + ".svg")
    with open(svg, encoding="utf-8") as f:
        check(f.read().startswith("<svg "), "no scalable icon %s" % svg)
    return keys


def start_from_entry(prefix, programs_dir, keys, scratch, artifacts):
    arguments = exec_arguments(keys.get("Exec", ""))
    games_dir = os.path.join(prefix, programs_dir)
    path = games_dir + os.pathsep + os.environ.get("PATH", "")
    program = shutil.which(arguments[0], path=path)
    check(program is not None and os.path.samefile(program, os.path.join(games_dir, "zarp2")),
          "the Exec line %r does not start the installed game (it finds %r)" % (keys.get("Exec"), program))
    # A home without a configuration folder yet: the game must make it.
    home = os.path.join(scratch, "home")
    config = os.path.join(home, "config")
    os.mkdir(home)
    installed = every_file(prefix)

    with Session(os.path.join(games_dir, "zarp2"), keep=artifacts,
                 env=dict(PATH=path, HOME=home, XDG_CONFIG_HOME=config)) as session:
        game = session.start(argv=[program] + arguments[1:])
        # A first start in an empty directory: splash, then the warning, then the board.
        warning = game.window("Warning")
        check(warning.width > 0, "the warning has no size")
        session.server.key("Return")
        game.gone("Warning")
        main = MainWindow(game)
        main.wait_for(START, "B", "of the installed game")
        # Started from the menu, the settings go to the user's configuration folder and not
        # to the working directory the desktop happened to start the game in.
        check(os.path.isfile(os.path.join(config, "zarp2", "zarp2.ini")),
              "the installed game did not keep its settings in $XDG_CONFIG_HOME/zarp2")
        check(not os.path.exists(os.path.join(session.workdir, "zarp2.ini")),
              "the game started from the menu wrote zarp2.ini into its working directory")
        session.server.key("alt+F4")
        status = game.wait_exit()
        check(status == 0, "the installed game ended with status %r" % status)
    check(every_file(prefix) == installed, "the game changed the installed files")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", help="the configured and built tree")
    parser.add_argument("--deb", help="a built Debian package to unpack instead (its programs in /usr/games)")
    parser.add_argument("--programs-dir", default="bin", help="where under the prefix the build puts the programs")
    parser.add_argument("--no-package-docs", action="store_true",
                        help="the build installs no copyright file and changelog (a recipe does)")
    parser.add_argument("--artifacts", help="where to leave a screenshot of a failure")
    options = parser.parse_args()
    name = "package" if options.deb else "install"
    scratch = tempfile.mkdtemp(prefix="zarp2-%s-" % name)
    try:
        require_programs("desktop-file-validate", "appstreamcli")
        if options.deb:
            require_programs("dpkg-deb")
            prefix = install_package(os.path.abspath(options.deb), scratch)
            programs_dir, package_docs = "games", "changelog.Debian.gz"
        else:
            check(options.build, "--build or --deb is needed")
            require_programs("cmake")
            prefix = os.path.join(scratch, "prefix")
            install(os.path.abspath(options.build), prefix)
            programs_dir = options.programs_dir
            package_docs = None if options.no_package_docs else "changelog.gz"
        keys = check_files(prefix, programs_dir, package_docs)
        start_from_entry(prefix, programs_dir, keys, scratch, options.artifacts)
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure), file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    check(not os.path.exists(scratch), "the scratch folder %s is still there" % scratch)
    print("passed %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
