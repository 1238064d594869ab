#!/usr/bin/env bash
# A fuzzing campaign: builds the libFuzzer targets with ASan and UBSan and runs every target at
# once for the same time, then prints a table of what each did: runs, runs a second, the
# coverage of libFuzzer's last stats (edges cov, features ft), its corpus and the faults found.
# Each target fuzzes into a corpus of its own in the build folder, kept from campaign to
# campaign, seeded with fuzz/corpus and fuzz/regressions. A fault (crash, leak, time-out,
# out-of-memory) ends a libFuzzer process: its input goes to fuzz/pending/<target>/, one input
# for each distinct fault, and the target goes on fuzzing for the rest of its time.
#   fuzz/campaign.sh [-t SECONDS] [-w WORKERS] [-p PROCESSES] [-j JOBS] [-B BUILD_DIR] [TARGET...]
#     -t  fuzzing time of each target (default 900)
#     -w  libFuzzer processes of each target, sharing its corpus (default 1)
#     -p  fuzzing processes at most at once; targets beyond wait for a free one (default 10)
#     -j  build jobs (default 8)
#     -B  the libFuzzer build (default build/fuzzing-libfuzzer), configured when missing
#   TARGET  the targets to run (default: all but the cp932 runs), from this list:
#     record_reader compressed_section project_reader project_reader_cp932 companion_xml import
#     render nel_text cue_sheet cue_sheet_cp932 audio_length registry_hive
set -euo pipefail
shopt -s extglob
source_dir=$(realpath "$(dirname "$0")/..")
seconds=900
workers=1
processes=10
jobs=8
build=$source_dir/build/fuzzing-libfuzzer
usage() {
    sed -n '/^#   fuzz\/campaign.sh/,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
}
number() { [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "campaign.sh: $1 needs a number above 0, not '$2'" >&2; exit 2; }; }
while getopts "t:w:p:j:B:h" option; do
    case $option in
    t) number -t "$OPTARG"; seconds=$OPTARG ;;
    w) number -w "$OPTARG"; workers=$OPTARG ;;
    p) number -p "$OPTARG"; processes=$OPTARG ;;
    j) number -j "$OPTARG"; jobs=$OPTARG ;;
    B) build=$(realpath -m "$OPTARG") ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))

# name: program, dictionary, settings of the run (NAME=VALUE ...), libFuzzer options of its own.
declare -A program dictionary settings options
entry() { program[$1]=$2; dictionary[$1]=$3; settings[$1]=${4:-}; options[$1]=${5:-}; }
entry record_reader record_reader nel.dict
entry compressed_section compressed_section nel.dict
entry project_reader project_reader toc.dict
entry project_reader_cp932 project_reader toc.dict SLEEVIO_CODEPAGE=932
entry companion_xml companion_xml xml.dict
entry import import nel.dict
# GLib and Pango allocate process-wide state the first time an input takes a new path, which
# the check after each input takes for a leak; Cairo's own leak of a font subset is told from
# ours only on whole stacks, which make the run ten times slower: the renderer's corpus is
# replayed with them instead (fuzz/README.md).
entry render render nel.dict ASAN_OPTIONS=detect_leaks=0 -detect_leaks=0
entry nel_text nel_text nel-text.dict
entry cue_sheet cue_sheet cue.dict SLEEVIO_CODEPAGE=1252
entry cue_sheet_cp932 cue_sheet cue.dict SLEEVIO_CODEPAGE=932
entry audio_length audio_length audio.dict
entry registry_hive registry_hive regedit.dict
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(record_reader compressed_section project_reader companion_xml
    import render nel_text cue_sheet audio_length registry_hive)
for target in "${targets[@]}"; do
    [ -n "${program[$target]:-}" ] || { echo "campaign.sh: no target $target" >&2; usage; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSLEEVIO_FUZZ=ON -DSLEEVIO_SANITIZE=ON >/dev/null
fi
programs=$(for target in "${targets[@]}"; do echo "fuzz_${program[$target]}"; done | sort -u)
# shellcheck disable=SC2086 # one argument per program
cmake --build "$build" -j "$jobs" --target $programs >"$build/campaign-build.log" 2>&1 ||
    { tail -n 30 "$build/campaign-build.log" >&2; echo "campaign.sh: the build failed; its log: $build/campaign-build.log" >&2; exit 1; }

campaign=$build/campaign
mkdir -p "$campaign"
# The targets write their inputs to scratch files: a memory file system spares the disk.
scratch=$(mktemp -d "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/fuzz-campaign.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The fault a log ends with: the sanitizer's summary, and where in the code under test it lies
# (the first frame in src/ or tools/), else the target's own message before the report.
signature() {
    awk -v src="$source_dir/" '
        /^==[0-9]+==ERROR|^==[0-9]+== ERROR/ && !report { report = 1; message = last }
        { if ($0 !~ /^(#|INFO|MS:|\s*$)/) last = $0 }
        report && !frame && /^ +#[0-9]+ 0x/ && (index($0, " " src "src/") || index($0, " " src "tools/")) {
            frame = $0; sub(/^.* in /, "", frame); gsub(src, "", frame) }
        /^SUMMARY: / && !summary { summary = $0 }
        END { print summary " | " (frame != "" ? frame : message) }' "$1"
}

# One libFuzzer process of a target, started again after each fault until its time is over.
worker() {
    local target=$1 number=$2 deadline=$3 base=${program[$1]}
    local folder=$campaign/$target run=0
    local seeds=("$source_dir/fuzz/corpus/$base")
    [ -d "$source_dir/fuzz/regressions/$base" ] && seeds+=("$source_dir/fuzz/regressions/$base")
    while [ "$(date +%s)" -lt "$deadline" ]; do
        run=$((run + 1))
        local log=$folder/log/worker$number-run$run.log remaining=$((deadline - $(date +%s)))
        local artifacts=$folder/artifacts/worker$number-run$run/
        mkdir -p "$artifacts" "$scratch/$target-$number"
        # shellcheck disable=SC2086 # settings and options are lists of words
        env TMPDIR="$scratch/$target-$number" LSAN_OPTIONS="suppressions=$source_dir/tests/lsan-suppressions.txt" \
            ${settings[$target]} timeout -s INT $((remaining + 120)) \
            "$build/fuzz/fuzz_$base" "$folder/corpus" "${seeds[@]}" \
            -dict="$source_dir/fuzz/dictionaries/${dictionary[$target]}" \
            -max_total_time="$remaining" -rss_limit_mb=2048 -timeout=10 -max_len=16384 \
            -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$artifacts" \
            ${options[$target]} >"$log" 2>&1 || true
        compgen -G "$artifacts/@(crash|leak|timeout|oom)-*" >/dev/null || break
        # A fault in the corpus itself would end every run at its start.
        grep -q 'INITED' "$log" || break
    done
}

# The campaign's faults of a target: one input of each distinct fault into fuzz/pending.
keep_faults() {
    local target=$1 base=${program[$1]} folder=$campaign/$1 total=0 distinct=0
    local -A seen=()
    local artifact log sig
    for artifact in "$folder"/artifacts/*/*; do
        [ -f "$artifact" ] || continue
        case $(basename "$artifact") in crash-* | leak-* | timeout-* | oom-*) ;; *) continue ;; esac
        total=$((total + 1))
        log=$folder/log/$(basename "$(dirname "$artifact")").log
        sig=$(signature "$log")
        if [ -z "${seen[$sig]:-}" ]; then
            seen[$sig]=1
            distinct=$((distinct + 1))
            mkdir -p "$source_dir/fuzz/pending/$base"
            cp "$artifact" "$source_dir/fuzz/pending/$base/"
            echo "$target: $sig: fuzz/pending/$base/$(basename "$artifact") (log $log)" >>"$campaign/faults.txt"
        fi
    done
    echo "$total $distinct"
}

start=$(date +%s)
deadline=$((start + seconds))
echo "fuzzing ${targets[*]} for $seconds s each, $workers process(es) each; logs in $campaign"
: >"$campaign/faults.txt"
running=0
for target in "${targets[@]}"; do
    rm -rf "$campaign/$target/log" "$campaign/$target/artifacts"
    mkdir -p "$campaign/$target/corpus" "$campaign/$target/log"
    for number in $(seq "$workers"); do
        if [ "$running" -ge "$processes" ]; then
            wait -n || true
            running=$((running - 1))
        fi
        # A target that waited for a free process still fuzzes its whole time.
        worker "$target" "$number" $(($(date +%s) + seconds)) &
        running=$((running + 1))
    done
done
wait

echo
{
printf '| target | time | runs | runs/s | cov / ft | corpus | faults (distinct) |\n'
printf '|---|---|---|---|---|---|---|\n'
for target in "${targets[@]}"; do
    folder=$campaign/$target
    runs=0 cov=0 ft=0
    for log in "$folder"/log/*.log; do
        [ -f "$log" ] || continue
        executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        runs=$((runs + ${executed:-0}))
        last=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
        if [ -n "$last" ]; then
            read -r _ edges _ features <<<"$last"
            [ "$edges" -gt "$cov" ] && cov=$edges
            [ "$features" -gt "$ft" ] && ft=$features
        fi
    done
    inputs=$(find "$folder/corpus" -type f | wc -l)
    size=$(find "$folder/corpus" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
    read -r total distinct <<<"$(keep_faults "$target")"
    printf '| %s | %d s | %d | %d | %d / %d | %d inputs, %d KB | %d (%d) |\n' "$target" "$seconds" \
        "$runs" $((runs / seconds)) "$cov" "$ft" "$inputs" "$size" "$total" "$distinct"
done
} | tee "$campaign/summary.md"
if [ -s "$campaign/faults.txt" ]; then
    echo
    echo "faults, one input each in fuzz/pending/<target>/ (replay: $build/fuzz/fuzz_TARGET FILE):"
    cat "$campaign/faults.txt"
fi
