#!/usr/bin/env bash
# The release as a distribution would make it, from the source tarball: the Debian source and
# binary packages built twice in two folders and compared byte for byte, lintian, the package
# installed, tried and removed; the RPM and rpmlint; and a packager's run of the tests of the
# build folder BUILD_DIR (default build) with none of the test tools on the PATH.
# Everything lands in RELEASE_DIR, which is made afresh; by default a new folder in /tmp, outside
# the checkout (dpkg-buildpackage writes beside the source tree), removed again after a success.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh build test release
build_dir="${BUILD_DIR:-build}"
jobs="$(nproc)"
if [ -n "${RELEASE_DIR:-}" ]; then
  out="$RELEASE_DIR"
  case "$out" in /*) ;; *) out="$root/$out" ;; esac
  rm -rf "$out"
  mkdir -p "$out"
  keep=1
else
  out=$(mktemp -d "${TMPDIR:-/tmp}/zarp2-release-XXXXXX")
  keep=0
fi

started=$SECONDS
step() { echo "== release: $* (at ${SECONDS}s)"; }
fail() { echo "test-release.sh: $* (the logs are in $out)" >&2; exit 1; }
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# The package builds have no network, where the machine lets us take it away.
offline=()
if unshare --net --map-root-user true 2>/dev/null; then offline=(unshare --net --map-root-user)
elif unshare --net true 2>/dev/null; then offline=(unshare --net); fi

step "source tarball"
commit=$(git rev-parse --verify HEAD)
tarball=$(bash scripts/make-dist.sh --output "$out" "$commit")
name=$(basename "$tarball" .tar.xz)          # zarp2-VERSION
version=${name#zarp2-}
debian_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "${debian_version%-*}" = "$version" ] ||
  fail "debian/changelog is at $debian_version, the tarball at $version"

# Builds the Debian packages from the tarball and the commit's debian/ in folder $1 (without the
# tests: they run from the main build; nocheck also leaves out building them).
# dpkg's own maps of the build path are off: the two builds must come out the same through the
# flags the build sets itself, which every other build (rpm's, a plain cmake) relies on.
maint_options="reproducible=-fixfilepath,-fixdebugpath"
build_deb() {
  local folder="$out/$1"
  mkdir -p "$folder"
  cp "$tarball" "$folder/zarp2_$version.orig.tar.xz"
  tar -C "$folder" -xJf "$tarball"
  git archive --format=tar --prefix=debian/ "$commit:debian" | tar -C "$folder/$name" -xf -
  (cd "$folder/$name" &&
     DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_MAINT_OPTIONS="$maint_options" \
       "${offline[@]}" dpkg-buildpackage -us -uc) \
    > "$folder/build.log" 2>&1 || { tail -n 40 "$folder/build.log"; fail "dpkg-buildpackage failed in $folder"; }
}
step "Debian package, first build"
build_deb first
step "Debian package, second build in another folder"
build_deb second-build-elsewhere
step "the two builds compared"
for deb in "$out"/first/*.deb; do
  other="$out/second-build-elsewhere/$(basename "$deb")"
  [ -f "$other" ] || fail "the second build made no $(basename "$deb")"
  if ! cmp -s "$deb" "$other"; then
    command -v diffoscope >/dev/null && diffoscope "$deb" "$other" || true
    fail "$(basename "$deb") differs between the two builds"
  fi
  echo "identical: $(basename "$deb")"
done

step "lintian"
changes=("$out"/first/zarp2_"${debian_version}"_*.changes)
lintian_log="$out/lintian.txt"
lintian --pedantic --info --display-info --display-experimental --tag-display-limit 0 \
  "${changes[0]}" > "$lintian_log" 2>&1 || true
grep -v "^N:" "$lintian_log" || true   # the explanations stay in the file
if grep -E '^[EW]: ' "$lintian_log"; then fail "lintian finds errors or warnings"; fi

step "install, try and remove the package"
deb=("$out"/first/zarp2_"${debian_version}"_*.deb)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${deb[0]}" >/dev/null
source_tree="$out/first/$name"
(cd "$source_tree" && debian/tests/command-line >/dev/null && debian/tests/smoke)
python3 tests/e2e/install_test.py --deb "${deb[0]}" --artifacts "$out/install-artifacts"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zarp2 >/dev/null
[ ! -e /usr/games/zarp2 ] || fail "removing the package left /usr/games/zarp2"
if [ "$(dpkg-query -W -f='${Status}' zarp2 2>/dev/null || true)" = "install ok installed" ]; then
  fail "zarp2 is still installed"
fi

step "RPM from the tarball"
# Debian's rpm has no package database of the build dependencies: they were installed by apt.
rpmbuild -tb --nodeps --without check --define "_topdir $out/rpm" "$tarball" > "$out/rpm.log" 2>&1 ||
  { tail -n 40 "$out/rpm.log"; fail "rpmbuild -tb failed"; }
rpm_file=("$out"/rpm/RPMS/*/zarp2-"$version"-1*.rpm)
# The list is read once: grep -q would end early and fail rpm's pipe.
rpm_files=$(rpm -qlp "${rpm_file[0]}")
for file in /usr/bin/zarp2 /usr/bin/zarp2-search /usr/share/man/man6/zarp2.6.gz \
            /usr/share/man/man6/zarp2-search.6.gz /usr/share/licenses/zarp2-"$version"/copyright; do
  grep -qxF "$file" <<< "$rpm_files" || fail "the RPM has no $file"
done
rpmlint_log="$out/rpmlint.txt"
rpmlint -c scripts/rpmlint.toml "${rpm_file[0]}" "$source_tree/zarp2.spec" > "$rpmlint_log" 2>&1 || true
cat "$rpmlint_log"
if grep -E ': E: ' "$rpmlint_log"; then fail "rpmlint finds errors"; fi

step "help2man reads both programs"
for exe in "$build_dir/ui/zarp2" "$build_dir/tools/zarp2-search"; do
  program=${exe##*/}
  help2man --no-info --section 6 --no-discard-stderr "$exe" > "$out/$program.help2man.6" ||
    fail "help2man cannot read $program"
  grep -q "^\.TH ${program^^} .*$version" "$out/$program.help2man.6" ||
    fail "help2man did not find the version of $program"
done

step "a packager's tests: $build_dir with none of the test tools on the PATH"
bash scripts/packager-tests.sh "$build_dir"

echo "== release: done in $((SECONDS - started))s"
[ "$keep" = 1 ] || rm -rf "$out"
