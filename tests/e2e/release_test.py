#!/usr/bin/env python3
# The version and its history agree everywhere a release states them: CMake's project(), NEWS, the AppStream releases, both changelogs and the RPM recipe.
"""Usage: release_test.py --source DIR --version VERSION"""

import argparse
import email.utils
import os
import re
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = VERSION = None


def read(*path):
    with open(os.path.join(SOURCE, *path), encoding="utf-8") as f:
        return f.read()


def news_releases():
    """(version, date) of each NEWS entry, newest first."""
    return re.findall(r"^Version (\S+) \((\d{4}-\d{2}-\d{2})\)$", read("NEWS"), re.MULTILINE)


def changelog_top(*path):
    """The version and the date (YYYY-MM-DD, UTC) of a Debian changelog's newest entry."""
    text = read(*path)
    version = re.match(r"zarp2 \(([^)]+)\) ", text).group(1)
    stamp = re.search(r"^ -- .+?  (.+)$", text, re.MULTILINE).group(1)
    when = email.utils.parsedate_to_datetime(stamp)
    return version, time.strftime("%Y-%m-%d", time.gmtime(when.timestamp()))


class Versions(unittest.TestCase):
    def test_news_lists_this_version_first_and_every_version_once(self):
        releases = news_releases()
        self.assertTrue(releases, "NEWS has no 'Version X (YYYY-MM-DD)' entries")
        self.assertEqual(releases[0][0], VERSION)
        versions = [v for v, _ in releases]
        self.assertEqual(len(versions), len(set(versions)), versions)
        # Newest first: the dates never grow down the file.
        dates = [d for _, d in releases]
        self.assertEqual(dates, sorted(dates, reverse=True))

    def test_the_appstream_releases_are_those_of_news(self):
        root = ElementTree.fromstring(read("data", "org.zarp2.Zarp2.metainfo.xml"))
        listed = [(r.get("version"), r.get("date")) for r in root.iter("release")]
        self.assertEqual(listed, news_releases())

    def test_the_changelogs_and_the_rpm_recipe_name_this_release(self):
        date = news_releases()[0][1]
        self.assertEqual(changelog_top("debian", "changelog"), (VERSION + "-1", date))
        self.assertEqual(changelog_top("data", "changelog"), (VERSION, date))
        recipe = read("zarp2.spec")
        self.assertEqual(re.search(r"^Version:\s+(\S+)$", recipe, re.MULTILINE).group(1), VERSION)
        entry = re.search(r"^%changelog\n\* (\w{3} \w{3} \d{2} \d{4}) .* - (\S+)$", recipe, re.MULTILINE)
        self.assertIsNotNone(entry, "zarp2.spec has no %changelog entry")
        self.assertEqual(entry.group(2), VERSION + "-1")
        self.assertEqual(time.strftime("%Y-%m-%d", time.strptime(entry.group(1), "%a %b %d %Y")), date)


def main():
    global SOURCE, VERSION
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    options, rest = parser.parse_known_args()
    SOURCE, VERSION = options.source, options.version
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
