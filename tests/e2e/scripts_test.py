#!/usr/bin/env python3
# The build scripts on a machine that has nothing: which packages each asks for, what play.sh builds and starts, and which skips the CI runs accept.
"""Usage: scripts_test.py --source SOURCE_DIR

The scripts run with stand-ins for dpkg-query (nothing is installed), apt-get, id (root, so no
sudo), nproc and cmake, which note how they were called; nothing is installed or built.
skipped-tests.py judges a small JUnit file of its own against lists of allowed skips.
"""

import argparse
import os
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
TEST_ONLY = {"libgtest-dev", "libbenchmark-dev", "clang", "xvfb", "xdotool", "lintian", "mandoc"}

STUBS = {
    "dpkg-query": "exit 1",
    "id": 'echo 0',
    "nproc": "echo 2",
    "apt-get": 'echo "$*" >> "$STUB_LOG/apt-get"',
    "cmake": 'echo "$*" >> "$STUB_LOG/cmake"',
}


class Scripts(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="zarp2-scripts-")
        self.bin = os.path.join(self.scratch.name, "bin")
        self.log = os.path.join(self.scratch.name, "log")
        os.mkdir(self.bin)
        os.mkdir(self.log)
        for name, body in STUBS.items():
            self.write_program(os.path.join(self.bin, name), body)

    def tearDown(self):
        self.scratch.cleanup()

    def write_program(self, path, body):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, stat.S_IRWXU)

    def run_script(self, script, *arguments, **env):
        environment = dict(os.environ, PATH=self.bin + os.pathsep + "/usr/bin:/bin", STUB_LOG=self.log)
        environment.update(env)
        return subprocess.run(["bash", os.path.join(SOURCE, "scripts", script)] + list(arguments),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=environment, timeout=60)

    def calls(self, program):
        try:
            with open(os.path.join(self.log, program)) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def installed(self):
        packages = set()
        for call in self.calls("apt-get"):
            words = call.split()
            if "install" in words:
                packages |= {w for w in words[words.index("install") + 1:] if not w.startswith("-")}
        return packages

    def test_each_set_asks_for_its_own_packages(self):
        # (arguments, a package that must be asked for, whether the test tools are asked for)
        for arguments, expected, with_tests in (((), "libsdl2-dev", False),
                                                (("build",), "libsdl2-dev", False),
                                                # dpkg-shlibdeps needs file to find a package's libraries
                                                (("build",), "file", False),
                                                (("release",), "rpmlint", True),
                                                (("build", "test"), "libgtest-dev", True),
                                                (("test",), "lintian", True)):
            with self.subTest(arguments=arguments):
                open(os.path.join(self.log, "apt-get"), "w").close()
                result = self.run_script("install-deps.sh", *arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                packages = self.installed()
                self.assertIn(expected, packages)
                self.assertEqual(bool(packages & TEST_ONLY), with_tests, sorted(packages))

    def test_an_unknown_set_is_refused(self):
        result = self.run_script("install-deps.sh", "everything")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(self.calls("apt-get"), [])

    def test_play_installs_the_build_set_and_builds_only_the_game(self):
        build = os.path.join(self.scratch.name, "build-play")
        self.write_program(os.path.join(build, "ui", "zarp2"), 'echo "$*" > "$STUB_LOG/zarp2"')
        result = self.run_script("play.sh", "--xdg-profile", PLAY_BUILD_DIR=build)
        self.assertEqual(result.returncode, 0, result.stderr)
        packages = self.installed()
        self.assertIn("libsdl2-dev", packages)
        self.assertFalse(packages & TEST_ONLY, sorted(packages))
        configure, compile_ = self.calls("cmake")
        self.assertIn("-DBUILD_TESTING=OFF", configure.split())
        self.assertIn("-B %s" % build, configure)
        self.assertIn("--target zarp2", compile_)
        self.assertEqual(self.calls("zarp2"), ["--xdg-profile"])


# A ctest JUnit file: a passed test, and skips with their output as GoogleTest (a Windows
# program's lines end in CR LF) and the e2e scripts print it.
JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="zarp2" tests="4" failures="0" skipped="3">
 <testcase name="Search.Passes" classname="Search.Passes" time="0.1" status="run">
  <system-out>[  PASSED  ] 1 test.</system-out>
 </testcase>
 <testcase name="PrfHostileWin32.Links" classname="PrfHostileWin32.Links" time="0.1" status="notrun">
  <skipped message="Skipped"/>
  <system-out>[ RUN      ] PrfHostileWin32.Links&#13;
Z:/src/tests/platform/prf_hostile_win32_test.cpp:95: Skipped&#13;
symbolic links cannot be made here (error 1314)&#13;
[  SKIPPED ] PrfHostileWin32.Links (0 ms)&#13;
</system-out>
 </testcase>
 <testcase name="Builds.Wide" classname="Builds.Wide" time="0.1" status="notrun">
  <skipped message="Skipped"/>
  <system-out>tests/ai/search_examples_test.cpp:39: Skipped
this CPU lacks what the wide build needs
</system-out>
 </testcase>
 <testcase name="e2e.install" classname="e2e.install" time="0.1" status="notrun">
  <skipped message="Skipped"/>
  <system-out>SKIPPED: missing programs: appstreamcli (scripts/install-deps.sh installs them)
</system-out>
 </testcase>
</testsuite>
"""


class SkipCheck(unittest.TestCase):
    """skipped-tests.py --allowed: a skip passes when a line of any of the files matches its
    reason, and every other skip fails the run, by name."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="zarp2-skips-")
        self.junit = self.write("ctest.xml", JUNIT)
        self.cpu = self.write("cpu.txt", "# the CPU\n^this CPU lacks\n")
        self.wine = self.write("wine.txt", "^symbolic links cannot be made here\n")
        self.tools = self.write("tools.txt", "^missing programs\n")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text):
        path = os.path.join(self.scratch.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def check(self, *arguments):
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "skipped-tests.py"), self.junit]
                              + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=60)

    def test_each_skip_needs_a_reason_in_one_of_the_files(self):
        # (allowed files, the tests refused)
        for files, refused in (((self.cpu,), {"PrfHostileWin32.Links", "e2e.install"}),
                               ((self.cpu, self.wine), {"e2e.install"}),
                               ((self.wine, self.cpu), {"e2e.install"}),
                               ((self.tools, self.wine, self.cpu), set())):
            with self.subTest(files=[os.path.basename(f) for f in files]):
                arguments = [a for f in files for a in ("--allowed", f)]
                result = self.check(*arguments)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                said = {line.split(": ")[1] for line in result.stdout.splitlines()
                        if line.startswith("skipped (not allowed): ")}
                self.assertEqual(said, refused, result.stdout)
                self.assertIn("3 tests skipped", result.stdout)

    def test_the_reason_is_the_line_that_says_why(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertIn("skipped: PrfHostileWin32.Links: symbolic links cannot be made here (error 1314)", lines)
        self.assertIn("skipped: Builds.Wide: this CPU lacks what the wide build needs", lines)
        self.assertIn("skipped: e2e.install: missing programs: appstreamcli (scripts/install-deps.sh installs them)",
                      lines)


def main():
    global SOURCE
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    options, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(options.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
