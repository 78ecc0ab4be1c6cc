#!/usr/bin/env python3
# Lists the tests a ctest run skipped, each with its reason, from the run's JUnit file; with --allowed, fails on any skip whose reason the files do not allow.
"""Usage: skipped-tests.py JUNIT_FILE [--allowed FILE]... [--expect-missing-programs]

The reason is the line of the test's output that says why (GoogleTest's line after
"Skipped", or the SKIPPED: line of the scripts). --allowed names a file of regular expressions,
one a line ('#' starts a comment); a skip is allowed when one of any file's matches its reason
(a run on another system adds the file of what that system lacks).
--expect-missing-programs fails unless some test skipped for a missing program (a run meant to
lack the test tools that skipped nothing did not lack them).
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ElementTree


def reason(output):
    lines = [line.strip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if line.startswith("SKIPPED: "):
            return line[len("SKIPPED: "):]
        if line.endswith(": Skipped") and i + 1 < len(lines):
            return lines[i + 1]
    return "(no reason given)"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("junit")
    parser.add_argument("--allowed", action="append", default=[])
    parser.add_argument("--expect-missing-programs", action="store_true")
    options = parser.parse_args()

    skipped = []
    for case in ElementTree.parse(options.junit).getroot().iter("testcase"):
        if case.find("skipped") is not None and case.get("status") == "notrun":
            out = case.find("system-out")
            skipped.append((case.get("name"), reason(out.text if out is not None and out.text else "")))
    allowed = []
    for path in options.allowed:
        with open(path, encoding="utf-8") as f:
            allowed += [re.compile(line.strip()) for line in f if line.strip() and not line.startswith("#")]

    refused = []
    for name, why in skipped:
        ok = not options.allowed or any(pattern.search(why) for pattern in allowed)
        print("skipped%s: %s: %s" % ("" if ok else " (not allowed)", name, why))
        if not ok:
            refused.append(name)
    print("%d tests skipped" % len(skipped))
    if refused:
        print("skipped-tests.py: %d skips are not in %s" % (len(refused), " or ".join(options.allowed)),
              file=sys.stderr)
        return 1
    if options.expect_missing_programs and not any(why.startswith("missing programs") or "is needed" in why
                                                   for _, why in skipped):
        print("skipped-tests.py: no test skipped for a missing program", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
