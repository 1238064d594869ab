#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# As root it installs them; otherwise it names the command to run and fails.
set -euo pipefail

# go-md2man makes the manual pages; man-db and jq are for the tests of the installed tools.
# The renderer (POSIX only) draws with Cairo and Pango, decodes pictures with libjpeg-turbo,
# libpng and giflib and needs a font, and one for Chinese, Japanese and Korean (Noto Sans CJK:
# one family for all three, where the IPA faces hold Japanese only); its tests read PDFs back with poppler-utils and
# PyMuPDF (python3-fitz). sleevio-import finds the encoding of a project with uchardet, reads
# audio files' tags with TagLib and discs and disc images with libcdio; its tests make the audio files they read with flac, lame and oggenc (vorbis-tools).
# The test of the bash completion presses Tab in an interactive bash under tmux.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
          libpugixml-dev go-md2man man-db jq libcairo2-dev libpango1.0-dev libjpeg62-turbo-dev
          libpng-dev libgif-dev
          fonts-dejavu-core fonts-noto-cjk poppler-utils python3-fitz libuchardet-dev libtag1-dev
          libcdio-dev flac lame vorbis-tools tmux)
# Extra packages may be asked for by the caller (the Windows build adds its toolchain).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "missing packages: ${missing[*]}" >&2
    echo "run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
