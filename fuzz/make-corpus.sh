#!/usr/bin/env bash
# Rebuilds the seed documents of the fuzz corpus from their nel text sources (fuzz/seeds) and
# the default template, with the nel tool of a build, and writes the audio headers of the
# audio-length target. The text seeds of the other targets (projects, companion files, cue
# sheets, hive files) are kept in the corpus as they are.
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

# The audio-length target's inputs: the type byte (the index in the target's table: 0 WAVE,
# 1 BINARY, 3 MP3), then the file, of which only the header counts; sample data is left out.
python3 - corpus/audio_length <<'PY'
import os, struct, sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

def chunk(kind, body, size=None):
    """A RIFF chunk; size, when given, is the size field of a chunk whose body is left out."""
    pad = b"\0" if len(body) % 2 else b""
    return kind + struct.pack("<I", len(body) if size is None else size) + body + pad

def pcm(channels, rate, bits, extra=b""):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits) + extra

def wave(type_byte, data_size, *chunks):
    body = b"WAVE" + b"".join(chunks) + b"data" + struct.pack("<I", data_size)
    return bytes([type_byte]) + b"RIFF" + struct.pack("<I", len(body) + data_size) + body

def flac(type_byte, rate, channels, bits, samples):
    info = struct.pack(">HH", 4096, 4096) + bytes(6)
    packed = rate << 44 | (channels - 1) << 41 | (bits - 1) << 36 | samples
    info += packed.to_bytes(8, "big") + bytes(16)  # no MD5 signature
    return bytes([type_byte]) + b"fLaC" + bytes([0x80]) + len(info).to_bytes(3, "big") + info

def write(name, content):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)

# Three minutes of CD audio.
write("cd-pcm.wav", wave(0, 31752000, chunk(b"fmt ", pcm(2, 44100, 16))))
# A LIST chunk of odd size (a byte of padding), an 18-byte "fmt " (WAVEFORMATEX) and "fact"
# before the data: 90 s of 8-bit mono at 22050 Hz.
write("list-before-fmt.wav", wave(0, 1984500, chunk(b"LIST", b"INFOx"),
                                  chunk(b"fmt ", pcm(1, 22050, 8, b"\0\0")),
                                  chunk(b"fact", struct.pack("<I", 1984500))))
# WAVE_FORMAT_EXTENSIBLE, 24 bits at 96 kHz, stereo, 20 minutes; the sheet calls it BINARY.
extensible = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 96000, 576000, 6, 24, 22, 24, 3)
extensible += bytes.fromhex("0100000000001000800000aa00389b71")
write("extensible-24bit.wav", wave(1, 691200000, chunk(b"fmt ", extensible)))
# The data chunk before "fmt ": no byte rate yet, so no length.
write("data-before-fmt.wav", b"\0RIFF" + struct.pack("<I", 1036) + b"WAVE" +
      chunk(b"data", b"", 1000) + bytes(1000) + chunk(b"fmt ", pcm(2, 44100, 16)))
# FLAC, 200 s at 44.1 kHz, 16-bit stereo; the sheet still says WAVE, as after a conversion.
write("stereo.flac", flac(0, 44100, 2, 16, 8820000))
# Raw CD audio of a BINARY FILE: two frames and a few bytes.
write("raw.bin", b"\1" + bytes(2 * 2352 + 7))
# An MP3 file with an ID3 tag, whose length the tool does not read.
write("tagged.mp3", b"\3ID3\3\0\0\0\0\0\x0fTIT2\0\0\0\5\0\0\0Song")
PY
