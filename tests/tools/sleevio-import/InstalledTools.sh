#!/usr/bin/env bash
# The installed tools as a user runs them, from PATH: templates chosen by name and by path,
# the template listing, the encoding warnings, cue sheets of several shapes, a batch whose
# projects would write one document, the manual pages and the JSON dump read by jq.
# Usage: InstalledTools.sh PREFIX SOURCE_DIR TEMPLATE_DIR (the installed Templates/ENG)
set -uo pipefail
prefix=$1
source_dir=$2
installed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$prefix/bin:$PATH"
export HOME="$work/home" XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp"
unset SLEEVIO_TEMPLATES SLEEVIO_CODEPAGE
mkdir -p "$HOME" "$TMPDIR" "$XDG_DATA_HOME/sleevio/templates"
failures=0
passes=0

check() { # description, then the command that must succeed
    local what=$1
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
contains() { grep -qF -- "$2" "$1"; }
texts() { nel dump --json "$1" | jq -r 'select(.tag == 2201) | .text'; }
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# The picture bytes of the document's cover record (67 #JPG_COVER1.JPG), in hex.
cover_hex() {
    nel dump --json "$1" | jq -r 'select(.name == "#JPG_COVER1.JPG") | .body' |
        sed 's/^2300*4a00500047005f0043004f0056004500520031002e004a005000470000 00//' | head -1
}

cp -r "$source_dir/examples/album" "$work/album"
cp "$installed/DVD Case Cover+Booklet+Label (A4).nel" "$XDG_DATA_HOME/sleevio/templates/Mine.nel"
cd "$work"

# --- --template by name and by path; the cover is a relative path in the project -------------
sleevio-import --codepage 1252 -t "DVD Case Cover+Booklet+Label (A4)" album/album.toc \
    -o byname.nel 2>err.txt
check "--template by name imports" test -s byname.nel
texts byname.nel >byname.txt
check "--template by name uses the DVD template" contains byname.txt "DVD-Booklet"
check "--template by name keeps the project's title" contains byname.txt "Marchetti Quartet"
cover=$(hex album/cover.jpg)
check "--template finds the relative cover beside the project" \
    bash -c "nel dump --json byname.nel | jq -r 'select(.tag == 67) | .body' | grep -q '$cover\$'"
sleevio-import --codepage=1252 --template "$XDG_DATA_HOME/sleevio/templates/Mine.nel" \
    album/album.toc -o bypath.nel
check "--template by path imports" contains <(texts bypath.nel) "DVD-Label"
sleevio-import --codepage 1252 -tMine album/album.toc -o user.nel
check "--template finds the user's template by name" contains <(texts user.nel) "DVD-Cover"
check "the project's folder is left as it was" test "$(ls album)" = "$(printf 'album.toc\ncover.jpg')"
check "the private copy is removed" test -z "$(ls -A "$TMPDIR")"
sleevio-import -t Nowhere album/album.toc -o none.nel 2>err.txt
check "an unknown template is refused and names --list-templates" \
    contains err.txt "no template is named Nowhere (--list-templates shows those there are)"
check "an unknown template writes nothing" test ! -e none.nel
check "an unknown template exits 2" bash -c "sleevio-import -t Nowhere album/album.toc 2>/dev/null; test \$? -eq 2"
# Template names in any case and by a unique beginning; a mistyped one names the closest.
for name in "dvd case cover+booklet+label (a4)" "DVD" "mi"; do
    sleevio-import -q -t "$name" album/album.toc -o loose.nel 2>err.txt
    check "--template '$name' picks its one template" contains <(texts loose.nel) "DVD-"
done
sleevio-import -t "DVD Case Cover+Booklett+Label (A4)" album/album.toc -o typo.nel 2>err.txt
check "a mistyped template name exits 2" test $? -eq 2
check "a mistyped template name names the closest" contains err.txt \
    "did you mean DVD Case Cover+Booklet+Label (A4)?"

# A companion naming its template by a relative path: the filter takes it from the project's
# folder, and the tool's diagnosis agrees (no warning), also for the copy a BOM makes.
mkdir -p relative/designs
cp "$installed/DVD Case Cover+Booklet+Label (A4).nel" relative/designs/Case.nel
printf '\xEF\xBB\xBFTITLE "Relative"\r\nINDEX AT 00:00:00 "One"\r\n' >relative/disc.toc
printf '<?TOLVASleevioImportFilter version "1.0" ?>\n<P><NelTemplate path="designs/Case.nel"/></P>\n' >relative/disc.xml
sleevio-import relative/disc.toc -o relative.nel 2>err.txt
check "a relative template path in the companion is used" contains <(texts relative.nel) "DVD-Label"
check "a relative template path in the companion gets no warning" test ! -s err.txt
printf '<?TOLVASleevioImportFilter version "1.0" ?>\n<P><NelTemplate path="designs/Gone.nel"/></P>\n' >relative/disc.xml
sleevio-import relative/disc.toc -o gone.nel 2>err.txt
check "a missing relative template is warned about" contains err.txt \
    "disc.xml names the template designs/Gone.nel, which does not exist; the default template is used"
check "a missing relative template falls back to the default" contains <(texts gone.nel) "CD-Label"

# --- --list-templates -------------------------------------------------------------------------
sleevio-import --list-templates >list.txt
check "the listing has the default template" contains list.txt \
    "CD Jewelbox Cover+Inlay+Label (A4) (installed, default)"
check "the listing has the user's template" contains list.txt "Mine (user)"
check "the listing describes a template" contains list.txt \
    "a CD design with the title, the cover picture and track lines (number, title and time)"
check "the listing names the placeholders" contains list.txt \
    "placeholders: #JPG_COVER1.JPG #TXT_TITLE #TXT_DVDCOVER"
sleevio-import --list-templates --json >list.json
check "--list-templates --json names the default template for jq" test "$(jq -r \
    '.templates[] | select(.default) | .name' list.json)" = "CD Jewelbox Cover+Inlay+Label (A4)"
check "--list-templates --json lists the user's template" jq -e \
    '.templates | map(select(.kind == "user" and .name == "Mine")) | length == 1' list.json
sleevio-import --check --json album/album.toc list.txt >check.json
check "--check --json scores each project for jq" jq -e \
    '.projects | map(.score) == [10, 0]' check.json
sleevio-import --list-templates >/dev/full 2>err.txt
check "--list-templates into a full disk exits 1" test $? -eq 1
sleevio-import --check album/album.toc >/dev/full 2>err.txt
check "--check into a full disk exits 1" test $? -eq 1
check "a write error is named" contains err.txt "cannot write to standard output"

# --- encodings ---------------------------------------------------------------------------------
sleevio-import album/album.toc -o plain.nel 2>err.txt
check "the 1252 example imports right with no code page given" contains <(texts plain.nel) \
    "Hélène Marchetti Quartet – Nuits d'Été"
check "the code page chosen is noted, with the way to choose another" contains err.txt \
    "album/album.toc: note: read in code page 1252, the detector's choice (WINDOWS-1252); --codepage N reads it in another"
SLEEVIO_CODEPAGE=65001 sleevio-import album/album.toc -o utf8.nel 2>err.txt
check "a 1252 project under a UTF-8 code page asked for still imports" test -s utf8.nel
check "a 1252 project under a UTF-8 code page asked for is warned about, naming the lines and the code page the detector reads" \
    contains err.txt "album/album.toc: warning: the text of lines 1, 4, 5, 6 and 9 more is not valid in code page 65001 (UTF-8), the code page in use: those characters are lost; the detector reads it in code page 1252 (WINDOWS-1252): import with --codepage 1252"
sleevio-import --codepage 1252 album/album.toc -o right.nel 2>err.txt
check "the right code page gets no warning" test ! -s err.txt
printf '\xEF\xBB\xBFTITLE "Marked"\r\nINDEX AT 00:00:00 "One"\r\n' >bom.toc
sleevio-import -v bom.toc 2>err.txt
check "a byte-order mark is noted under -v" contains err.txt "bom.toc: note: the UTF-8 byte-order mark"
check "the title after a byte-order mark is read" contains <(texts bom.nel) "Marked"
check "the project with the mark is kept as it was" test "$(head -c 3 bom.toc | od -An -tx1 | tr -d ' ')" = efbbbf
printf '\x89PNG\r\n\x1a\n\x00\x00garbage' >garbage.toc
sleevio-import garbage.toc 2>err.txt
check "a file that is no project is refused" test $? -eq 1
check "a file that is no project is refused with the reason" contains err.txt \
    "garbage.toc: no title and no track were read: is it a Sleevio project? Its first byte must begin the line TITLE \"Disc title\""
check "nothing is written for a file that is no project" test ! -e garbage.nel

# --- cue sheets -------------------------------------------------------------------------------
mkdir -p cue/single cue/multi cue/binary
printf 'REM GENRE "Jazz"\r\nREM DATE 2001\r\nPERFORMER "Quartet"\r\nTITLE "Blue Rooms"\r\nFILE "Blue Rooms.wav" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE "Opening"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE Second Room\r\n    INDEX 00 05:10:00\r\n    INDEX 01 05:12:40\r\n  TRACK 03 AUDIO\r\n    TITLE "Coda"\r\n    PREGAP 00:02:00\r\n    INDEX 01 09:00:00\r\n' >cue/single/blue.cue
cp album/cover.jpg cue/single/folder.jpg
sleevio-import --write-project cue/single/blue.cue
check "a single-file sheet becomes the expected project" test "$(cat cue/single/blue.toc)" = "$(printf 'TITLE "Quartet \xe2\x80\x93 Blue Rooms"\r\nNAME "Quartet"\r\nCOVERBMP folder.jpg\r\nINDEX AT 00:00:00 "Opening"\r\nINDEX AT 05:12:40 "Second Room"\r\nINDEX AT 09:02:00 "Coda"\r')"
sleevio-import --write-project cue/single/blue.cue 2>err.txt
check "--write-project does not replace a project" contains err.txt "exists already"
sleevio-import cue/single/blue.cue -o blue.nel
texts blue.nel >blue.txt
check "a cue sheet imports its track lines" bash -c \
    "grep -qx 'Second Room' blue.txt && grep -qx '05:12' blue.txt && grep -qx '09:02' blue.txt"
check "a cue sheet's cover beside it is imported" \
    bash -c "nel dump --json blue.nel | jq -r 'select(.tag == 67) | .body' | grep -q '$cover\$'"
# WAVE and FLAC headers that give 2:00 and 3:00:30; the WAVE file holds its data (as zeros, a
# sparse file), the FLAC file only its STREAMINFO.
wave_header() { # seconds
    local bytes=$(($1 * 176400))
    printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00data'
    printf "\\x$(printf %02x $((bytes & 255)))\\x$(printf %02x $((bytes >> 8 & 255)))\\x$(printf %02x $((bytes >> 16 & 255)))\\x$(printf %02x $((bytes >> 24 & 255)))"
}
wave_header 120 >cue/multi/01.wav
truncate -s $((44 + 120 * 176400)) cue/multi/01.wav
# FLAC STREAMINFO: 44100 Hz, 2 channels, 16 bits, 7955640 samples (3:00:30).
printf 'fLaC\x80\x00\x00\x22\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00\x0a\xc4\x42\xf0\x00\x79\x64\xb8' >cue/multi/02.flac
head -c 16 /dev/zero >>cue/multi/02.flac
printf 'TITLE "Pieces"\nFILE "01.wav" WAVE\nTRACK 01 AUDIO\nTITLE "First"\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE "Second"\nINDEX 00 01:58:00\nFILE "02.wav" WAVE\nINDEX 01 00:00:00\nFILE "03.mp3" MP3\nTRACK 03 AUDIO\nTITLE "Third"\nINDEX 01 00:00:00\n' >cue/multi/pieces.cue
sleevio-import --write-project cue/multi/pieces.cue 2>err.txt
check "a multi-file sheet places each FILE after the one before" test "$(cat cue/multi/pieces.toc)" = "$(printf 'TITLE "Pieces"\r\nINDEX AT 00:00:00 "First"\r\nINDEX AT 02:00:00 "Second"\r\nINDEX AT 05:00:30 "Third"\r')"
printf 'FILE "03.mp3" MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE "01.wav" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n' >cue/multi/unplaced.cue
sleevio-import cue/multi/unplaced.cue 2>err.txt
check "a FILE that cannot be measured is an error naming the line" test $? -eq 1
check "the error says why the track cannot be placed" contains err.txt \
    "unplaced.cue: line 4: FILE \"01.wav\" follows FILE \"03.mp3\", whose length is needed to place it on the disc: the file is not there"
check "nothing is written for an unplaced sheet" test ! -e cue/multi/unplaced.nel
truncate -s $((2352 * 75 * 61)) cue/binary/disc1.bin
printf 'TITLE "Raw"\nFILE "disc1.bin" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE "disc2.bin" BINARY\nTRACK 02 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\nPOSTGAP 00:01:00\nTRACK 03 AUDIO\nINDEX 01 00:30:00\n' >cue/binary/raw.cue
sleevio-import --write-project --template Mine --cover album/cover.jpg cue/binary/raw.cue
check "BINARY lengths, PREGAP and POSTGAP place the tracks" test "$(cat cue/binary/raw.toc)" = "$(printf 'TITLE "Raw"\r\nCOVERBMP %s\r\nINDEX AT 00:00:00 "Track 1"\r\nINDEX AT 01:03:00 "Track 2"\r\nINDEX AT 01:34:00 "Track 3"\r' "$work/album/cover.jpg")"
check "--write-project with --template writes the companion file" contains cue/binary/raw.xml \
    "<NelTemplate path=\"$XDG_DATA_HOME/sleevio/templates/Mine.nel\"/>"
sleevio-import cue/binary/raw.toc -o raw.nel 2>err.txt
check "the written project and companion import with that template" contains <(texts raw.nel) "DVD-Cover"
check "the written companion gets no warning" test ! -s err.txt

# --- a batch whose projects would write one document ------------------------------------------
mkdir -p a b
printf 'TITLE "A"\r\n' >a/u.toc
printf 'TITLE "B"\r\n' >b/u.toc
sleevio-import -d out a/u.toc b/u.toc 2>err.txt
check "a batch clash exits 2" test $? -eq 2
check "a batch clash names both projects" contains err.txt "a/u.toc and b/u.toc would both be written to $work/out/u.nel"
check "a batch clash writes nothing" test ! -e out/u.nel

# --- standard input and output, -q and --force --------------------------------------------------
printf 'TITLE "Piped"\r\nINDEX AT 00:00:00 "One"\r\n' >piped.toc
sleevio-import - <piped.toc >piped.nel 2>err.txt
check "a project read from standard input goes to standard output" contains <(texts piped.nel) "Piped"
sleevio-import /dev/stdin -o devstdin.nel <piped.toc
check "/dev/stdin reads standard input as - does" contains <(texts devstdin.nel) "Piped"
cat piped.toc | sleevio-import -d fromstdin -
check "standard input with -d is written as stdin.nel" test -s fromstdin/stdin.nel
printf 'TITLE "Sheet"\nFILE "a.wav" WAVE\nTRACK 01 AUDIO\nTITLE "Only"\nINDEX 01 00:00:00\n' >sheet.cue
sleevio-import --write-project - -o - <sheet.cue >sheet-out.toc 2>err.txt
check "a cue sheet from standard input is written as a project to standard output" \
    test "$(cat sheet-out.toc)" = "$(printf 'TITLE "Sheet"\r\nINDEX AT 00:00:00 "Only"\r')"
sleevio-import - - <piped.toc 2>err.txt
check "standard input named twice exits 2" test $? -eq 2
check "the private copy of standard input is removed" test -z "$(ls -A "$TMPDIR")"
if command -v script >/dev/null; then
    script -qec "sleevio-import - -o - <piped.toc" /dev/null >tty.txt
    check "a document is not written to a terminal (exit 2)" test $? -eq 2
    check "a document is not written to a terminal: --force is named" contains tty.txt "or give --force"
    script -qec "sleevio-import --force - -o - <piped.toc" /dev/null >tty.txt
    check "--force writes a document to a terminal" contains tty.txt "NELT"
fi
# Drawings to standard output and of every page.
sleevio-import -q album/album.toc -o drawn.nel --pdf=- >drawn.pdf
check "--pdf=- draws the document to standard output" test "$(head -c 5 drawn.pdf)" = "%PDF-"
nel render drawn.nel -o - >rendered.pdf
check "nel render -o - draws a PDF to standard output" test "$(head -c 5 rendered.pdf)" = "%PDF-"
nel render drawn.nel -o pages.png
check "nel render of two pages into PNG writes one file a page" test -s pages-1.png -a -s pages-2.png -a ! -e pages.png
if command -v script >/dev/null; then
    script -qec "nel render drawn.nel -o -" /dev/null >tty.txt
    check "nel does not draw a PDF onto a terminal" contains tty.txt "--force"
fi
sleevio-import -q --write-project sheet.cue 2>err.txt
check "-q silences the warning of a missing cover" test ! -s err.txt -a -s sheet.toc
sleevio-import --write-project sheet.cue 2>err.txt
check "--write-project refuses to replace a project and names --force" contains err.txt \
    "sheet.toc exists already; remove it, name another file with -o, or give --force to replace it"
printf 'TITLE "Changed"\nFILE "a.wav" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n' >sheet.cue
sleevio-import -q --force --write-project sheet.cue
check "--write-project --force replaces the project" contains sheet.toc "Changed"

# --- manual pages and the JSON dump -----------------------------------------------------------
for page in man1/sleevio-import.1 man1/nel.1 man5/sleevio.5; do
    MANWIDTH=100 man -l "$prefix/share/man/$page" >page.txt 2>err.txt
    check "man -l $page" test -s page.txt -a ! -s err.txt
done
MANWIDTH=100 man -l "$prefix/share/man/man1/sleevio-import.1" >page.txt
check "sleevio-import(1) documents cue sheets" contains page.txt "CUE SHEETS"
MANWIDTH=100 man -l "$prefix/share/man/man5/sleevio.5" >page.txt
check "sleevio(5) shows the companion file" contains page.txt '<?TOLVASleevioImportFilter version "1.0" ?>'
check "the completion file is installed" test -f "$prefix/share/bash-completion/completions/sleevio-import"
check "the completion file loads" bash -c \
    "source '$prefix/share/bash-completion/completions/nel' && complete -p nel >/dev/null"
# The completion's table of command lines (tests/tools/CompletionTest.sh: template names in any
# case, bare, in quotes and after --template=, covers of every kind, papers, options), run on the
# installed file with the installed tools.
check "the bash completion of the installed tools" bash "$source_dir/tests/tools/CompletionTest.sh" \
    "$prefix/share/bash-completion/completions/sleevio-import" "$prefix/bin"
printf 'header chars "QVD" u32 1 0 0 text "x" "1" ""\n2201 wchars "lone \\uD800 half"\neof\n' >lone.nel.txt
nel build lone.nel.txt
nel dump --json lone.nel >lone.json
check "jq reads the JSON of a lone surrogate" jq -es \
    'map(select(.tag == 2201))[0] | .text == "lone \ufffd half" and .text_units[5] == 55296' lone.json
nel dump lone.nel -o back.nel.txt && nel build back.nel.txt -o back.nel
check "nel build takes the dump back" cmp -s lone.nel back.nel
check "nel --version" bash -c "nel --version | grep -q '^nel '"
for tool in nel sleevio-import; do
    check "$tool --help names installed files, no source path" bash -c "! $tool --help | grep -q docs/"
done

echo "$passes passed, $failures failed"
test "$failures" -eq 0
