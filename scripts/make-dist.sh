#!/usr/bin/env bash
# Makes the source tarball zarp2-VERSION.tar.xz of a commit with git archive; with --check it
# then builds and installs the tarball, on its own, in a scratch folder.
# Usage: scripts/make-dist.sh [--check] [--output DIR] [COMMIT]   (default: HEAD, into dist/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0 output="$root/dist" commit=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=1 ;;
    --output) [ $# -ge 2 ] || { echo "make-dist.sh: --output needs a folder" >&2; exit 2; }
              output="$2"; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-dist.sh: unknown option $1" >&2; exit 2 ;;
    *) commit="$1" ;;
  esac
  shift
done
cd "$root"
# The commit is resolved once, so that a name that looks like an option or a path cannot
# change what git does.
sha=$(git rev-parse --verify --quiet --end-of-options "$commit^{commit}") ||
  { echo "make-dist.sh: not a commit: $commit" >&2; exit 2; }
# The version is the project() line of that commit, not of the working tree.
version=$(git show "$sha:CMakeLists.txt" | sed -n 's/^project(zarp2 VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "make-dist.sh: no version in CMakeLists.txt of $commit" >&2; exit 1; }
if [ "$commit" = HEAD ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "make-dist.sh: note: uncommitted changes are not in the tarball" >&2
fi

name="zarp2-$version"
mkdir -p "$output"
tarball="$output/$name.tar.xz"
# git archive gives every file the commit's time and fills in cmake/source-date-epoch; xz's
# output depends only on its input, so the same commit gives the same tarball.
git archive --format=tar --prefix="$name/" "$sha" | xz -9 -T1 > "$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"

[ "$check" = 1 ] || exit 0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarp2-dist-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tar -C "$scratch" -xJf "$tarball"
cmake -S "$scratch/$name" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$scratch/build" -j "$(nproc)" >/dev/null
DESTDIR="$scratch/root" cmake --install "$scratch/build" --prefix /usr >/dev/null
for program in zarp2 zarp2-search; do
  [ -x "$scratch/root/usr/bin/$program" ] ||
    { echo "make-dist.sh: the tarball's install has no /usr/bin/$program" >&2; exit 1; }
done
[ "$("$scratch/root/usr/bin/zarp2" --version | sed -n 1p)" = "zarp2 $version" ] ||
  { echo "make-dist.sh: the tarball's zarp2 does not say it is $version" >&2; exit 1; }
echo "make-dist.sh: $name.tar.xz builds and installs on its own"
