#!/usr/bin/env python3
# The game's command line, without a display: help, version, mistakes, and the settings folder; and the documented zarp2-search examples.
"""Usage: command_line_test.py --exe ZARP2 --version VERSION [--search ZARP2_SEARCH --docs FILE...]"""

import argparse
import os
import shlex
import stat
import subprocess
import sys
import tempfile
import unittest

EXE = None
VERSION = None
SEARCH = None
DOCS = []


def run(arguments, stdout=subprocess.PIPE, **env):
    """Runs the game with no display at all, so anything that tries to open a window fails.
    A variable given as None is left out."""
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "SDL_VIDEODRIVER")}
    environment.update(env)
    environment = {k: v for k, v in environment.items() if v is not None}
    return subprocess.run([EXE] + arguments, stdout=stdout, stderr=subprocess.PIPE, text=True,
                          env=environment, timeout=60)


class Answers(unittest.TestCase):
    def test_help_and_version_answer_on_standard_output(self):
        for arguments in (["--help"], ["-h"], ["--version"]):
            with self.subTest(arguments=arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                if arguments == ["--version"]:
                    # The name and version first, alone on the line (help2man reads it), then
                    # the copyright holder and the licence.
                    lines = result.stdout.splitlines()
                    self.assertEqual(lines[0], "zarp2 %s" % VERSION)
                    self.assertRegex(lines[1], r"^Copyright \(C\) \d{4} The Zarp/2 developers$")
                    self.assertIn("License: MIT", result.stdout)
                else:
                    self.assertTrue(result.stdout.startswith("Usage: zarp2"), result.stdout)
                    self.assertIn("--xdg-profile", result.stdout)
                # Every line fits a terminal of 80 columns.
                for line in result.stdout.splitlines():
                    self.assertLessEqual(len(line), 80, line)

    def test_mistakes_print_the_usage_on_standard_error(self):
        for arguments in (["--bogus"], ["-x"], ["board"], ["--profile-dir"], ["--profile-dir="],
                          ["--help", "--bogus"], ["--xdg-profile", "--profile-dir", "/tmp"]):
            with self.subTest(arguments=arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertIn("Usage: zarp2", result.stderr)

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_an_answer_that_cannot_be_written_fails(self):
        for arguments in (["--help"], ["--version"]):
            with self.subTest(arguments=arguments), open("/dev/full", "w") as full:
                result = run(arguments, stdout=full)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("cannot write", result.stderr)


class SettingsFolder(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="zarp2-cli-")
        self.root = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def assert_private_folder(self, path):
        self.assertTrue(os.path.isdir(path), "%s was not made" % path)
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o700)

    def test_a_profile_dir_that_is_not_a_folder_is_refused(self):
        plain_file = os.path.join(self.root, "zarp2.ini")
        open(plain_file, "w").close()
        for folder in (plain_file, os.path.join(self.root, "missing")):
            with self.subTest(folder=folder):
                result = run(["--profile-dir", folder])
                self.assertEqual(result.returncode, 1)
                self.assertIn("is not a directory", result.stderr)

    def test_xdg_profile_makes_the_folder_the_base_directory_rules_name(self):
        home = os.path.join(self.root, "home")
        os.mkdir(home)
        config = os.path.join(self.root, "config")
        # (XDG_CONFIG_HOME, where the settings folder is expected): a relative one is ignored.
        for xdg, expected in ((config, os.path.join(config, "zarp2")),
                              ("relative/config", os.path.join(home, ".config", "zarp2")),
                              ("", os.path.join(home, ".config", "zarp2"))):
            with self.subTest(xdg=xdg):
                # Without a display the game itself ends with its own message, after the folder
                # has been made and entered.
                result = run(["--xdg-profile"], HOME=home, XDG_CONFIG_HOME=xdg)
                self.assertNotIn("settings folder", result.stderr)
                self.assert_private_folder(expected)
                self.assert_private_folder(os.path.dirname(expected))

    def test_xdg_profile_refuses_a_settings_folder_that_is_a_file(self):
        config = os.path.join(self.root, "config")
        os.mkdir(config)
        open(os.path.join(config, "zarp2"), "w").close()
        result = run(["--xdg-profile"], HOME=self.root, XDG_CONFIG_HOME=config)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "zarp2: cannot make the settings folder %s/zarp2: Not a directory\n" % config)

    def test_xdg_profile_without_any_home_is_refused(self):
        result = run(["--xdg-profile"], HOME="", XDG_CONFIG_HOME="")
        self.assertEqual(result.returncode, 1)
        self.assertIn("XDG_CONFIG_HOME", result.stderr)


class StartUpMessages(unittest.TestCase):
    """Where no window can be opened, or the settings folder is wrong: one line of the
    program's own, naming what is wrong, with outside text escaped."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="zarp2-cli-")
        self.runtime = os.path.join(self.scratch.name, "runtime")  # no Wayland socket in it
        os.mkdir(self.runtime, 0o700)

    def tearDown(self):
        self.scratch.cleanup()

    def test_each_display_fault_is_named_on_one_line(self):
        window = "zarp2: cannot open a window: "
        runtime = self.runtime
        # (DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, the whole of standard error)
        cases = [
            (None, None, runtime, window + "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"),
            (None, None, None, window + "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"),
            (":219", None, runtime, window + "the X display :219 does not answer"),
            (":219", None, None, window + "the X display :219 does not answer"),
            ("garbage", None, runtime, window + "the X display garbage does not answer"),
            ("\x1b[2J", None, runtime, window + "the X display \\x1b[2J does not answer"),
            (None, "wayland-zarp2-none", runtime, window + "the Wayland display wayland-zarp2-none does not answer"),
            (None, "wayland-zarp2-none", None,
             window + "the Wayland display wayland-zarp2-none does not answer (XDG_RUNTIME_DIR is not set)"),
            (":219", "wayland-zarp2-none", runtime,
             window + "neither the X display :219 nor the Wayland display wayland-zarp2-none answers"),
        ]
        for x, wayland, xdg, expected in cases:
            with self.subTest(DISPLAY=x, WAYLAND_DISPLAY=wayland, XDG_RUNTIME_DIR=xdg):
                result = run([], DISPLAY=x, WAYLAND_DISPLAY=wayland, XDG_RUNTIME_DIR=xdg,
                             HOME=self.scratch.name)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr, expected + "\n")

    def test_outside_text_in_a_message_is_escaped(self):
        result = run(["--profile-dir", "\x1b[2J"])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "zarp2: the settings folder \\x1b[2J is not a directory\n")
        result = run(["--\x1b[2J"])
        self.assertEqual(result.returncode, 2)
        self.assertTrue(result.stderr.startswith("zarp2: unknown option --\\x1b[2J\n"), result.stderr)

    def test_a_configuration_home_that_is_no_folder_is_named(self):
        result = run(["--xdg-profile"], XDG_CONFIG_HOME="/dev/null", HOME=self.scratch.name)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "zarp2: cannot make the settings folder /dev/null/zarp2: Not a directory\n")


class DocumentedExamples(unittest.TestCase):
    """Every `$ zarp2-search ...` line of the README and the manual page, followed by the line
    it prints, gives that line when run."""

    def examples(self, path):
        with open(path, encoding="utf-8") as f:
            lines = [line.strip().replace("\\-", "-").replace("\\(aq", "'") for line in f]
        for i, line in enumerate(lines[:-1]):
            if line.startswith("$ zarp2-search ") and "--show" not in line:
                yield shlex.split(line[2:])[1:], lines[i + 1]

    def test_the_examples_print_what_they_say(self):
        if not SEARCH:
            self.skipTest("no zarp2-search given")
        found = 0
        for path in DOCS:
            for arguments, expected in self.examples(path):
                found += 1
                with self.subTest(doc=os.path.basename(path), arguments=arguments):
                    result = subprocess.run([SEARCH] + arguments, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, text=True, timeout=120)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stdout.splitlines()[0], expected)
        self.assertGreaterEqual(found, len(DOCS), "each document shows an example")


def main():
    global EXE, VERSION, SEARCH, DOCS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--search")
    parser.add_argument("--docs", nargs="*", default=[])
    options, rest = parser.parse_known_args()
    EXE, VERSION = os.path.abspath(options.exe), options.version
    SEARCH, DOCS = options.search and os.path.abspath(options.search), options.docs
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
