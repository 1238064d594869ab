#!/usr/bin/env bash
# The first thing to run on a fresh clone: installs what is missing (scripts/setup.sh), builds
# the posix preset, imports the example album with the default template into a document and a
# PDF of it, and shows what came out through `nel dump`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
echo "== building (preset posix)"
cmake --preset posix >/dev/null
cmake --build --preset posix -j "$(nproc)" --target sleevio-import nel templates >/dev/null

build=build/posix
project=examples/album/album.toc
document=$build/examples/album.nel
mkdir -p "$build/examples"
echo "== importing $project"
# Sleevio writes its projects in the Windows code page of the user (1252 for this one): the
# tool finds it from the bytes.
"$build/sleevio-import" --verbose "$project" -o "$document" --pdf

echo "== what came out: the texts and pictures of $document (nel dump, shortened)"
"$build/nel" dump "$document" |
    grep -E ' (2201|67) ' |
    sed -E 's/^(.* wtext "[^"]*") hex (([0-9a-f]+ ){3}[0-9a-f]+).*/\1 hex \2 .../'

# The picture records must hold the example's cover picture byte for byte.
cover_hex=$(od -An -v -tx1 examples/album/cover.jpg | tr -d ' \n')
pictures=0
while IFS= read -r line; do
    body=${line##*\"body\":\"}
    body=${body%%\"*}
    [[ $body == *"$cover_hex" ]] || { echo "a cover picture differs from the example's" >&2; exit 1; }
    pictures=$((pictures + 1))
done < <("$build/nel" dump --json "$document" | grep '"name":"#JPG_COVER1.JPG"')
echo "== $pictures cover pictures, each the $(stat -c %s examples/album/cover.jpg) bytes of examples/album/cover.jpg"
echo "== the whole document: $build/nel dump $document"
echo "== printable at true size: ${document%.nel}.pdf"
echo "== the second example (companion file, DVD template):"
echo "   $build/sleevio-import $build/examples/summer-party/summer-party.toc"
