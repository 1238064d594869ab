#!/usr/bin/env bash
# The Debian package as a user has it, as root: installed with apt-get (which brings its
# dependencies), the example album imported by /usr/bin/sleevio-import with the default
# template where the package put it, one version everywhere (the CMake project, the changelog,
# the package, --version), then purged, after which none of the package's files may be left.
#   scripts/deb-tests.sh [DEB_DIR]    (default build/deb, as scripts/build-deb.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
debs=$(realpath "${1:-build/deb}")

passed=0
failed=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $what"
    else
        failed=$((failed + 1))
        echo "FAIL $what"
    fi
}
contains() { grep -qF -- "$2" "$1"; }

deb=$(ls "$debs"/sleevio_*.deb | head -n 1)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
modules=/usr/lib/$multiarch/sleevio
default_template="CD Jewelbox Cover+Inlay+Label (A4).nel"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A user of their own, without templates of theirs.
export HOME=$work/home XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
unset SLEEVIO_TEMPLATES SLEEVIO_CODEPAGE
mkdir -p "$HOME" "$TMPDIR"

echo "== apt-get install ./$(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; exit 1; }

project_version=$(sed -n 's/^project(SleevioFilter VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "the changelog's version is the project's, $project_version" \
    test "$(dpkg-parsechangelog -S Version)" = "$project_version"
check "the package's version is the project's" \
    test "$(dpkg-query -W -f='${Version}' sleevio)" = "$project_version"
check "sleevio-import --version" test "$(/usr/bin/sleevio-import --version)" = \
    "sleevio-import $project_version"
check "nel --version" test "$(/usr/bin/nel --version)" = "nel $project_version"
check "the modules are in $modules" test -f "$modules/SleevioFilter.so" -a -f "$modules/SleevioRender.so" -a -f "$modules/SleevioMedia.so"
check "the module folder's Templates is the package's data folder" \
    test "$(realpath "$modules/Templates")" = /usr/share/sleevio/Templates

echo "== the example through /usr/bin/sleevio-import"
/usr/bin/sleevio-import --list-templates >"$work/list.txt"
check "the default template is found where the package put it" \
    contains "$work/list.txt" "$modules/Templates/ENG/$default_template"
(cd "$work" && /usr/bin/sleevio-import "$root/examples/album/album.toc" -o album.nel --pdf) \
    2>"$work/err.txt"
check "the example imports" test -s "$work/album.nel"
/usr/bin/nel dump "$work/album.nel" >"$work/dump.txt"
check "the document holds the album title" contains "$work/dump.txt" 'Hélène Marchetti Quartet'
check "the document is made from the default template (its CD captions)" \
    contains "$work/dump.txt" 'wchars "CD-Label"'
check "the installed renderer draws it (--pdf)" bash -c '[ "$(head -c 5 "$1")" = "%PDF-" ]' _ \
    "$work/album.pdf"
check "the manual pages have their date" bash -c \
    'zcat /usr/share/man/man1/sleevio-import.1.gz | grep -qE "^\.TH .* \"[0-9]{4}-[0-9]{2}-[0-9]{2}\""'
check "nel --help names the installed description of the text form" bash -c \
    '/usr/bin/nel --help | grep -qF /usr/share/doc/sleevio/nel-format.md && test -f /usr/share/doc/sleevio/nel-format.md'

echo "== dpkg --purge sleevio"
dpkg -L sleevio >"$work/files.txt"
dpkg --purge sleevio >/dev/null
left=()
while IFS= read -r path; do
    [ "$path" != /. ] || continue # the root, which dpkg lists first
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder that other packages hold too stays.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left+=("$path")
done <"$work/files.txt"
check "nothing of the package's $(wc -l <"$work/files.txt") paths is left${left:+: ${left[*]}}" \
    test ${#left[@]} -eq 0

echo "$passed passed, $failed failed"
test "$failed" -eq 0
