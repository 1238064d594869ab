#!/usr/bin/env bash
# Builds the Debian packages (sleevio and its debug symbols, sleevio-dbgsym) with
# dpkg-buildpackage from the committed tree, exported from git into a temporary folder, so that
# uncommitted work goes into no package and the source tree gets no build products; then
# lintian checks them and fails on any error or warning (it shows the informational tags too).
#   scripts/build-deb.sh [OUTPUT_DIR]    (default build/deb): the .deb, .changes and .buildinfo
# DEB_BUILD_OPTIONS is passed on (nocheck: the build runs no tests).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/deb}")

scripts/setup.sh build-essential dpkg-dev debhelper lintian
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sleevio"
git archive HEAD | tar -x -C "$work/sleevio"
echo "== dpkg-buildpackage -us -uc -b (HEAD $(git rev-parse --short HEAD))"
(cd "$work/sleevio" && dpkg-buildpackage -us -uc -b -J"$(nproc)")

mkdir -p "$out"
rm -f "$out"/sleevio*_*.deb "$out"/sleevio_*.changes "$out"/sleevio_*.buildinfo
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
echo "== lintian"
lintian --info --pedantic --fail-on error,warning "$out"/sleevio_*.changes
ls -l "$out"
