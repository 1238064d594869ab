#!/usr/bin/env bash
# Documents made to cost the renderer its memory and time, built with `nel build` from the nel
# text form, and `nel render` of each into PDF, SVG and PNG under GNU time: wall time, peak
# memory, exit status and the first line the renderer said.
#   bench/hostile-render.sh [BUILD_DIR] [WORK_DIR] [NAME...]   (default build/posix, a temporary
#                                                          folder, every document)
# Documents: pictures (20 copies of a 140-byte JPEG that declares 8192 x 8192 pixels, grey),
# cmyk-pictures (the same in CMYK), progressive (20 progressive JPEGs of 499 scans each, 8192 x
# 8192), marks (50 lines of "a" and 9,999 combining acute accents each), rectangles (1,000,000
# filled rectangles), record (one record of 200 MiB of zeros in a compressed section).
# RENDER_OPTIONS adds options to every `nel render` (e.g. RENDER_OPTIONS="--max-record 1G").
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-$root/build/posix}")
nel=$build/nel
[ -x "$nel" ] || { echo "no nel in $build (build it first)" >&2; exit 1; }
if [ -n "${2:-}" ]; then
    work=$2
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
shift $(($# > 2 ? 2 : $#))
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(pictures cmyk-pictures progressive marks rectangles record)

header='header chars "QVD" u32 1 0 0 text "NeltDraw" "8.0" ""'

# A JPEG's markers in hex. Quantisation table 0 of ones; Huffman tables of one code each (DC
# class 0: category 0; AC: end of block), so that zero bits decode as grey blocks and the
# picture ends after a few bytes of its data, which the decoder pads.
dqt="ffdb0043 00$(printf '01%.0s' $(seq 64))"
dht_dc="ffc40014 0001$(printf '00%.0s' $(seq 15))00"
dht_ac="ffc40014 1001$(printf '00%.0s' $(seq 15))00"
# 8192 x 8192, one grey component or four (CMYK, with Adobe's marker: not inverted, no transform).
sof_grey="ffc0000b 08 2000 2000 01 011100"
sof_cmyk="ffc00014 08 2000 2000 04 011100 021100 031100 041100"
adobe="ffee000e 41646f6265 0064 0000 0000 00"
sos_grey="ffda0008 01 0100 003f00"
sos_cmyk="ffda000e 04 0100 0200 0300 0400 003f00"
baseline_grey="ffd8 $dqt $sof_grey $dht_dc $dht_ac $sos_grey 00000000 ffd9"
baseline_cmyk="ffd8 $adobe $dqt $sof_cmyk $dht_dc $dht_ac $sos_cmyk 00000000 ffd9"
# Progressive (SOF2), grey: 499 first DC scans of the whole picture, one byte of data each.
progressive="ffd8 $dqt ffc2000b 08 2000 2000 01 011100 $dht_dc"
progressive+=$(printf ' ffda0008 01 0100 000000 00%.0s' $(seq 499))
progressive+=" ffd9"

# A page of 20 picture frames (4 x 5 on A4), each holding the picture.
pictures() {
    echo "$header"
    echo "4000 u32 595276 841890"
    echo "down"
    for i in $(seq 0 19); do
        local x=$((20000 + (i % 4) * 140000)) y=$((20000 + (i / 4) * 160000))
        echo "4040 i32 $x $y $((x + 130000)) $((y + 150000))"
        echo "down"
        echo "67 wtext \"bomb$i.jpg\" hex $1"
        echo "up"
    done
    echo "up"
    echo "eof"
}

marks() {
    echo "$header"
    echo "4000 u32 595276 841890"
    echo "down"
    echo "2100 i32 20000 20000 i32 0"
    echo "down"
    awk 'BEGIN {
        accents = ""
        for (i = 0; i < 9999; ++i) accents = accents "\\u0301"
        for (line = 0; line < 50; ++line) {
            print "2200"; print "down"; print "2201 wchars \"a" accents "\""; print "2203"
            print "up"
        }
    }'
    echo "up"
    echo "up"
    echo "eof"
}

rectangles() {
    echo "$header"
    echo "4000 u32 595276 841890"
    echo "down"
    echo "4030 u8 200 30 30"
    awk 'BEGIN {
        for (i = 0; i < 1000000; ++i) {
            x = 10000 + (i * 7919) % 570000; y = 10000 + (i * 104729) % 820000
            print "4020 i32 " x " " y " " x + 5000 " " y + 5000 " u32 283"
        }
    }'
    echo "up"
    echo "eof"
}

record() {
    head -c $((200 << 20)) /dev/zero >"$work/zeros.bin"
    echo "$header"
    echo "4000 u32 595276 841890"
    echo "compress u32 0 {"
    echo "  9999 file \"zeros.bin\""
    echo "  endcompress"
    echo "}"
    echo "eof"
}

make_document() {
    case $1 in
    pictures) pictures "$baseline_grey" ;;
    cmyk-pictures) pictures "$baseline_cmyk" ;;
    progressive) pictures "$progressive" ;;
    marks) marks ;;
    rectangles) rectangles ;;
    record) record ;;
    *) echo "no document $1" >&2; exit 2 ;;
    esac >"$work/$1.nel.txt"
    "$nel" build "$work/$1.nel.txt" -o "$work/$1.nel"
    rm -f "$work/zeros.bin"
}

measure() {
    local name=$1 format=$2 output=$work/$1.$2 log=$work/time.log
    local said
    # shellcheck disable=SC2086
    said=$(/usr/bin/time -v -o "$log" "$nel" render "$work/$name.nel" -o "$output" \
        ${RENDER_OPTIONS:-} 2>&1 >/dev/null | head -1) || true
    awk -v name="$name" -v format="$format" -v said="$said" \
        -v size="$(stat -c %s "$output" 2>/dev/null || echo -)" '
        /Elapsed \(wall clock\)/ { wall = $NF }
        /Maximum resident set size/ { peak = $NF }
        /Exit status/ { status = $NF }
        END { printf "%-14s %-3s %9s s %7.0f MiB  exit %s  %s bytes  %.110s\n", name, format,
                     wall, peak / 1024, status, size, said }' "$log"
    rm -f "$output"
}

for name in "${names[@]}"; do
    make_document "$name"
    echo "$name: $(stat -c %s "$work/$name.nel") bytes"
    for format in pdf svg png; do
        measure "$name" "$format"
    done
done
