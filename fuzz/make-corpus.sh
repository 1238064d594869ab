#!/usr/bin/env bash
# Rebuilds the seed documents of the fuzz corpus from their nel text sources (fuzz/seeds) and
# the default template, with the nel tool of a build. The text seeds of the other targets
# (projects, companion files) are kept in the corpus as they are.
#   fuzz/make-corpus.sh [BUILD_DIR]   (default build/posix)
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build/posix}")
cd "$(dirname "$0")"
nel=$build/nel
[ -x "$nel" ] || { echo "no nel tool in $build (build the target nel first)" >&2; exit 1; }

for source in seeds/*/*.nel.txt; do
    target=$(basename "$(dirname "$source")")
    mkdir -p "corpus/$target"
    "$nel" build "$source" -o "corpus/$target/$(basename "$source" .txt)"
done

# The default template is a realistic document for the reader and a realistic template for
# the import; its pictures are named relative to its folder.
template="../templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel.txt"
for target in record_reader import; do
    (cd "$(dirname "$template")" &&
        "$nel" build "$(basename "$template")" -o "$OLDPWD/corpus/$target/default-template.nel")
done
# The renderer's inputs begin with a control byte: 2 draws a PDF of every page.
{ printf '\002'; cat corpus/record_reader/default-template.nel; } >corpus/render/default-template.nel
