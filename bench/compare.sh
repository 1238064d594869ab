#!/usr/bin/env bash
# Side by side: whole sleevio-import processes against programs doing the same I/O, each pair
# run in turn (A B A B ...) by bench/PairedTimer.cpp (sleevio_pair), which times the processes
# themselves: the median time of each, the median of the pairs' ratios and their spread (lowest
# and highest ratio). The plain template's import against a copy that walks its records
# (RecordCopy.cpp) and against `cp`; the import of the same records in one compressed section
# against a streaming inflate with the CRC-32 of every byte (StreamInflate.cpp) and against
# zlib's inflate in one call (RawInflate.cpp); a template with a few large pictures against `cp`;
# the example album (with and without --pdf) against `cp` of its template; a batch of album
# projects; nel dump of the plain template. Peak memory is each process's peak resident set
# above that of the same program's start (`--version`). The templates are made by nel's builder,
# again whenever the builder is newer than they are.
#
#     bench/compare.sh [BUILD_DIR [WORK_DIR]]      (defaults: build/posix, $TMPDIR/sleevio-compare)
#     SLEEVIO_COMPARE_MIB=50 bench/compare.sh      (smaller templates, default 200 MiB)
#     SLEEVIO_COMPARE_RUNS=15 bench/compare.sh     (pairs per row, default 9)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/posix}" && pwd)"
work="${2:-${TMPDIR:-/tmp}/sleevio-compare}"
mib="${SLEEVIO_COMPARE_MIB:-200}"
runs="${SLEEVIO_COMPARE_RUNS:-9}"
batch=50

import="$build/sleevio-import"
nel="$build/nel"
make_template="$build/bench/sleevio_large_template"
pair="$build/bench/sleevio_pair"
for program in "$import" "$nel" "$make_template" "$pair" "$build/bench/sleevio_raw_inflate" \
    "$build/bench/sleevio_stream_inflate" "$build/bench/sleevio_record_copy"; do
    if [ ! -x "$program" ]; then
        echo "compare.sh: $program is missing: build the posix preset first" >&2
        exit 1
    fi
done
mkdir -p "$work"

# A project per template: its title, one track, and the companion file naming the template.
for kind in plain section pictures; do
    template="$work/$kind-$mib.nel"
    if [ ! -s "$template" ] || [ "$make_template" -nt "$template" ]; then
        echo "making the $kind template ($mib MiB of records)..." >&2
        "$make_template" "$kind" "$template.part" "$mib"
        mv "$template.part" "$template"
    fi
    printf 'TITLE "Side by side"\nNAME "BENCH"\nINDEX AT 00:00:00 "One"\n' >"$work/$kind.toc"
    printf '<?TOLVASleevioImportFilter version "1.0" ?>\n<SleevioProject>\n  <NelTemplate path="%s"/>\n</SleevioProject>\n' \
        "$template" >"$work/$kind.xml"
done
album="$root/examples/album/album.toc"
default_template="$build/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel"
rm -rf "$work/batch" && mkdir -p "$work/batch"
for ((i = 0; i < batch; i++)); do
    cp "$album" "$work/batch/album-$i.toc"
done
cp "$root/examples/album/cover.jpg" "$work/batch/"

own_import=$("$pair" --peak "$import" --version)
own_nel=$("$pair" --peak "$nel" --help)

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "templates: $mib MiB of records; $runs pairs a row, run in turn"
echo
printf '| %-38s | %9s | %-30s | %9s | %-20s | %8s |\n' work median anchor median "ratio (spread)" \
    "peak MiB"
printf '|%s|%s|%s|%s|%s|%s|\n' ---------------------------------------- ----------- \
    -------------------------------- ----------- ---------------------- ----------

# row LABEL ANCHOR-LABEL OWN-PEAK-KIB A-COMMAND... -- B-COMMAND...
row() {
    local label="$1" anchor="$2" own="$3" result
    shift 3
    result=$("$pair" --runs "$runs" --remove "$work/out.nel" --remove "$work/out.pdf" \
        --remove "$work/copy" "$@")
    read -r a b ratio low high peak _ <<<"$result"
    printf '| %-38s | %8.4fs | %-30s | %8.4fs | %5.2fx (%.2f-%.2f) | %8.1f |\n' "$label" "$a" \
        "$anchor" "$b" "$ratio" "$low" "$high" "$(awk -v p="$peak" -v o="$own" 'BEGIN { print (p - o) / 1024 }')"
}

row "import, plain template" "record-walking copy" "$own_import" \
    "$import" "$work/plain.toc" -o "$work/out.nel" -- \
    "$build/bench/sleevio_record_copy" "$work/plain-$mib.nel" "$work/copy"
row "import, plain template" "cp of the same file" "$own_import" \
    "$import" "$work/plain.toc" -o "$work/out.nel" -- cp "$work/plain-$mib.nel" "$work/copy"
row "import, one compressed section" "streaming inflate + CRC-32" "$own_import" \
    "$import" "$work/section.toc" -o "$work/out.nel" -- \
    "$build/bench/sleevio_stream_inflate" "$work/section-$mib.nel" "$work/copy"
row "import, one compressed section" "raw inflate (zlib, 1 call)" "$own_import" \
    "$import" "$work/section.toc" -o "$work/out.nel" -- \
    "$build/bench/sleevio_raw_inflate" "$work/section-$mib.nel" "$work/copy"
row "import, with 4 pictures of 8 MiB" "cp of the same file" "$own_import" \
    "$import" "$work/pictures.toc" -o "$work/out.nel" -- cp "$work/pictures-$mib.nel" "$work/copy"
row "import, default template + album" "cp of the template" "$own_import" \
    "$import" "$album" -o "$work/out.nel" -- cp "$default_template" "$work/copy"
row "import + --pdf, default template + album" "cp of the template" "$own_import" \
    "$import" "$album" -o "$work/out.nel" --pdf "$work/out.pdf" -- \
    cp "$default_template" "$work/copy"
row "import, a batch of $batch albums (-d)" "cp of the template" "$own_import" \
    "$import" -d "$work/batch/out" "$work/batch"/album-*.toc -- cp "$default_template" "$work/copy"
row "nel dump, plain template" "cp of the same file" "$own_nel" \
    "$nel" dump "$work/plain-$mib.nel" -- cp "$work/plain-$mib.nel" "$work/copy"
rm -rf "$work/batch"
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "the batch row is the whole run of $batch projects: divide its time by $batch for one"
