#!/usr/bin/env python3
# README, manual pages, web page and metadata where they name the computer's strengths, against
# the game's list in game_tables.json.
"""Usage: strengths_in_docs.py --tables game_tables.json --source DIR

Each document that describes the strengths must agree with the game's own list: how many there
are, the weakest and the strongest by name, the depths zarp2-search takes, and (in the tool's
manual page) every strength with its depth."""

import argparse
import json
import os
import re
import sys

NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tables", required=True)
    parser.add_argument("--source", required=True)
    options = parser.parse_args()
    with open(options.tables, encoding="utf-8") as f:
        strengths = json.load(f)["strengths"]
    names = [s["name"] for s in strengths]
    weakest, strongest = names[0], names[-1]
    count = NUMBER_WORDS[len(names)]
    deepest = max(s["depth"] for s in strengths)
    listed = ", ".join("%d %s" % (s["depth"], s["name"]) for s in strengths)

    def read(relative):
        with open(os.path.join(options.source, relative), encoding="utf-8") as f:
            # Manual pages: drop font escapes and macro names, so that ".I Beginner" reads as text.
            return re.sub(r"\\f[BIRP]|^\.[A-Z]+ ", "", f.read(), flags=re.M)

    # (document, what it must say)
    expected = [
        ("README.md", ["%s strengths" % count, '"%s" to "%s"' % (weakest, strongest),
                       "DEPTH 0–%d" % deepest]),
        ("docs/man/zarp2.6", ["%s strengths" % count, weakest, strongest]),
        ("docs/man/zarp2-search.6", ["0 to %d: %s." % (deepest, listed)]),
        ("web/index.html", ['"%s" to "%s"' % (weakest, strongest)]),
        ("data/org.zarp2.Zarp2.metainfo.xml", ["%s strengths, from %s to %s" % (count, weakest, strongest)]),
    ]
    failures = []
    for document, phrases in expected:
        text = " ".join(read(document).split())
        for phrase in phrases:
            if phrase not in text:
                failures.append("%s does not say %r" % (document, phrase))
    for failure in failures:
        print(failure, file=sys.stderr)
    if not failures:
        print("%d files agree with the %d strengths" % (len(expected), len(names)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
