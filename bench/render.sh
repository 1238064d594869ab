#!/usr/bin/env bash
# Whole-process timings of the renderer: the example album imported with the default template,
# then `nel render` of that document to a PDF and to a 300 dpi PNG of each page, every one run
# RUNS times (default 20). Prints the median and the fastest run in milliseconds, the output's
# size and, where GNU time is installed, the process's peak memory.
#   bench/render.sh [BUILD_DIR] [RUNS]     (default build/posix, an optimised build)
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-$root/build/posix}")
runs=${2:-20}
nel=$build/nel
[ -x "$nel" ] && [ -x "$build/sleevio-import" ] ||
    { echo "no nel or sleevio-import in $build (build the posix preset first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SLEEVIO_CODEPAGE=1252 "$build/sleevio-import" "$root/examples/album/album.toc" -o "$work/album.nel"

measure() {
    local name=$1 output=$2
    shift 2
    local times=() start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    mapfile -t times < <(printf '%s\n' "${times[@]}" | sort -n)
    local memory=""
    if [ -x /usr/bin/time ]; then
        memory=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1)
        memory=", peak memory $((memory / 1024)) MiB"
    fi
    awk -v name="$name" -v median="${times[$((runs / 2))]}" -v fastest="${times[0]}" \
        -v size="$(stat -c %s "$output")" -v memory="$memory" 'BEGIN {
            printf "%-28s median %6.1f ms, fastest %6.1f ms, %s bytes%s\n", name,
                median / 1000, fastest / 1000, size, memory }'
}

measure "PDF, both pages" "$work/album.pdf" "$nel" render "$work/album.nel" -o "$work/album.pdf"
for page in 1 2; do
    measure "PNG at 300 dpi, page $page" "$work/album.png" \
        "$nel" render "$work/album.nel" -o "$work/album.png" --page "$page" --dpi 300
done
measure "(nel dump, for comparison)" "$work/album.nel" "$nel" dump "$work/album.nel"
