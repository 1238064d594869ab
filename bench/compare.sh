#!/usr/bin/env bash
# Side by side: whole sleevio-import processes on large templates against programs doing the
# same I/O. The plain template's import against `cp` of the same file, the import of the same
# records inside one compressed section against zlib's raw inflate of that section (one call,
# bench/RawInflate.cpp), a template with a few large pictures against `cp`, and the small
# import (default template with examples/album). Medians of 5 runs (21 for the small import),
# peak memory from /usr/bin/time. The templates are made once, by nel's builder.
#
#     bench/compare.sh [BUILD_DIR [WORK_DIR]]      (defaults: build/posix, $TMPDIR/sleevio-compare)
#     SLEEVIO_COMPARE_MIB=50 bench/compare.sh      (smaller templates, default 200 MiB)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/posix}" && pwd)"
work="${2:-${TMPDIR:-/tmp}/sleevio-compare}"
mib="${SLEEVIO_COMPARE_MIB:-200}"
runs=5
small_runs=21

import="$build/sleevio-import"
make_template="$build/bench/sleevio_large_template"
raw_inflate="$build/bench/sleevio_raw_inflate"
for program in "$import" "$make_template" "$raw_inflate"; do
    if [ ! -x "$program" ]; then
        echo "compare.sh: $program is missing: build the posix preset first" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "compare.sh: /usr/bin/time is missing (Debian package time)" >&2
    exit 1
fi
mkdir -p "$work"

# A project per template: its title, one track, and the companion file naming the template.
for kind in plain section pictures; do
    if [ ! -s "$work/$kind-$mib.nel" ]; then
        echo "making the $kind template ($mib MiB of records)..." >&2
        "$make_template" "$kind" "$work/$kind-$mib.nel.part" "$mib"
        mv "$work/$kind-$mib.nel.part" "$work/$kind-$mib.nel"
    fi
    printf 'TITLE "Side by side"\nNAME "BENCH"\nINDEX AT 00:00:00 "One"\n' >"$work/$kind.toc"
    printf '<?TOLVASleevioImportFilter version "1.0" ?>\n<SleevioProject>\n  <NelTemplate path="%s"/>\n</SleevioProject>\n' \
        "$work/$kind-$mib.nel" >"$work/$kind.xml"
done

now() { date +%s%N; }

# The median wall time of a command in seconds; the output file is removed before each run.
median() {
    local count="$1" out="$2"
    shift 2
    local times=() i start end
    # The first run warms the page cache and the program; any failure ends the comparison.
    "$@" >/dev/null || { echo "compare.sh: failed: $*" >&2; exit 1; }
    for ((i = 0; i < count; i++)); do
        rm -f "$out"
        start=$(now)
        "$@" >/dev/null || exit 1
        end=$(now)
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f", t[int((NR + 1) / 2)] / 1e9 }'
}

# Peak resident memory of one run, in MiB.
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "templates: $mib MiB of records; medians of $runs runs"
echo
printf '| %-40s | %9s | %-26s | %9s | %6s | %9s |\n' work median anchor median ratio "peak MiB"
printf '|%s|%s|%s|%s|%s|%s|\n' ------------------------------------------ ----------- \
    ---------------------------- ----------- -------- -----------

row() {
    local label="$1" kind="$2" anchor_label="$3" anchor_time="$4" mine mem
    mine=$(median "$runs" "$work/out-$kind.nel" "$import" "$work/$kind.toc" -o "$work/out-$kind.nel")
    mem=$(peak "$import" "$work/$kind.toc" -o "$work/out-$kind.nel")
    printf '| %-40s | %8ss | %-26s | %8ss | %5sx | %9s |\n' "$label" "$mine" "$anchor_label" \
        "$anchor_time" "$(ratio "$mine" "$anchor_time")" "$mem"
}

cp_plain=$(median "$runs" "$work/copy" cp "$work/plain-$mib.nel" "$work/copy")
row "import, plain template" plain "cp of the same file" "$cp_plain"
inflate=$(median "$runs" "$work/inflated" "$raw_inflate" "$work/section-$mib.nel" "$work/inflated")
row "import, records in one compressed section" section "raw inflate (zlib, 1 call)" "$inflate"
cp_pictures=$(median "$runs" "$work/copy" cp "$work/pictures-$mib.nel" "$work/copy")
row "import, with 4 pictures of 8 MiB" pictures "cp of the same file" "$cp_pictures"

album="$root/examples/album/album.toc"
small=$(median "$small_runs" "$work/out-album.nel" "$import" --codepage 1252 "$album" -o "$work/out-album.nel")
printf '| %-40s | %8ss | %-26s | %9s | %6s | %9s |\n' "import, default template + album" \
    "$small" "(goal: under 10 ms)" "" "" "$(peak "$import" --codepage 1252 "$album" -o "$work/out-album.nel")"
rm -f "$work"/out-*.nel "$work/copy" "$work/inflated"
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "goals: plain <= 1.3x cp; compressed <= 1.15x raw inflate; peak <= largest record + 2 MiB"
