#!/usr/bin/env bash
# The bash completion of sleevio-import and nel as readline calls it: for each command line of
# the table a bash started for the case (--norc) sources the completion, is given COMP_WORDS,
# COMP_CWORD, COMP_LINE and COMP_POINT as readline sets them for Tab at the end of the line, and
# calls the function `complete -p` names; its COMPREPLY must be the replies of the table. With
# --tmux it presses Tab in an interactive bash under tmux instead, for a few lines, and reads
# the line back from the screen: the replies as readline quotes them in place of the word typed
# (exit 77, skipped, without tmux).
# Usage: CompletionTest.sh [--tmux] COMPLETION_FILE TOOL_DIR (where sleevio-import and nel are)
set -uo pipefail
tmux_mode=
if [[ ${1-} == --tmux ]]; then
    tmux_mode=1
    shift
fi
completion=$(realpath "$1")
tools=$(realpath "$2")
if [[ -n $tmux_mode ]] && ! command -v tmux >/dev/null; then
    echo "tmux is not installed: Tab in an interactive bash is not tried (scripts/setup.sh installs it)"
    exit 77
fi
work=$(mktemp -d)
socket=$work/tmux.socket
trap '[[ -S $socket ]] && tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export PATH="$tools:$PATH"
export HOME="$work/home" XDG_DATA_HOME="$work/data" INPUTRC="$work/inputrc"
unset SLEEVIO_TEMPLATES
mkdir -p "$HOME" "$XDG_DATA_HOME/sleevio/templates" "$work/here/pics/sub" "$work/here/out"
echo "set bell-style none" >"$INPUTRC"
# The user's templates beside the installed ones; a name with quotes and a $ is never evaluated.
for name in "dvd party" "Sam's \"Best\" \$HOME"; do
    echo "not read for the listing" >"$XDG_DATA_HOME/sleevio/templates/$name.nel"
done
cd "$work/here"
touch album.toc sheet.cue notes.txt out/a.pdf out/b.png
touch pics/a.jpg pics/b.JPEG pics/c.Png pics/d.GIF pics/e.bmp pics/f.JpG pics/g.txt pics/h.nel
failures=0
passes=0
dvd="DVD Case Cover+Booklet+Label (A4)"
cd_="CD Jewelbox Cover+Inlay+Label (A4)"

# expect WHAT LINE WORD... :: REPLY...: the words are those readline makes of LINE (it splits
# --option=value at "=" and keeps a word's quotes and backslashes), the last the one completed.
expect() {
    local what=$1 line=$2
    shift 2
    local words=()
    while [[ $1 != :: ]]; do
        words+=("$1")
        shift
    done
    shift
    local want got
    want=$(printf '%s\n' "$@" | LC_ALL=C sort)
    got=$(bash --norc --noprofile -c '
        source "$1" || exit 1
        COMP_LINE=$2 COMP_POINT=${#2} COMP_TYPE=9 COMP_KEY=9
        shift 2
        COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
        registered=$(complete -p "$1") || exit 1
        function=${registered##*-F }
        "${function%% *}"
        printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$line" "${words[@]}" |
        LC_ALL=C sort)
    if [[ $got == "$want" ]]; then
        passes=$((passes + 1))
    else
        echo "FAILED: $what: $line" >&2
        diff <(echo "$want") <(echo "$got") | sed 's/^/    /' >&2
        failures=$((failures + 1))
    fi
}

if [[ -z $tmux_mode ]]; then
    # Template names: in any case, bare, in quotes, after backslashes, after "="; quoted for
    # the word's context, readline adding the closing quote.
    dvd_bare='DVD\ Case\ Cover+Booklet+Label\ \(A4\)'
    cd_bare='CD\ Jewelbox\ Cover+Inlay+Label\ \(A4\)'
    expect "template names in any case" 'sleevio-import -t dvd' \
        sleevio-import -t dvd :: "$dvd_bare" 'dvd\ party'
    expect "template names by their first letter" 'sleevio-import -t D' \
        sleevio-import -t D :: "$dvd_bare" 'dvd\ party'
    expect "a template name typed with backslashes" 'sleevio-import -t dvd\ c' \
        sleevio-import -t 'dvd\ c' :: "$dvd_bare"
    expect "a template name in double quotes" 'sleevio-import -t "dvd c' \
        sleevio-import -t '"dvd c' :: "$dvd"
    expect "a template name in single quotes" "sleevio-import --template 'DVD C" \
        sleevio-import --template "'DVD C" :: "$dvd"
    expect "a template name after --template=" 'sleevio-import --template=cd' \
        sleevio-import --template = cd :: "$cd_bare"
    expect "a template name in quotes after --template=" 'sleevio-import --template="cd j' \
        sleevio-import --template = '"cd j' :: "$cd_"
    expect "every template after --template=" 'sleevio-import --template=' \
        sleevio-import --template = :: "$cd_bare" "$dvd_bare" 'dvd\ party' \
        'Sam\'"'"'s\ \"Best\"\ \$HOME'
    expect "a name with quotes and a \$, bare" 'sleevio-import -t sam' \
        sleevio-import -t sam :: 'Sam\'"'"'s\ \"Best\"\ \$HOME'
    expect "a name with quotes and a \$, in double quotes" 'sleevio-import -t "sam' \
        sleevio-import -t '"sam' :: 'Sam'"'"'s \"Best\" \$HOME'
    expect "a name with quotes and a \$, in single quotes" "sleevio-import -t 'sam" \
        sleevio-import -t "'sam" :: 'Sam'"'"'\'"'"''"'"'s "Best" $HOME'
    expect "a template name further on the line" 'sleevio-import album.toc -v -t cd' \
        sleevio-import album.toc -v -t cd :: "$cd_bare"
    expect "no template of another name" 'sleevio-import -t zz' sleevio-import -t zz ::
    # Covers of every kind, by their extensions in any case, and folders.
    expect "covers of every kind" 'sleevio-import --cover pics/' \
        sleevio-import --cover pics/ :: pics/a.jpg pics/b.JPEG pics/c.Png pics/d.GIF \
        pics/e.bmp pics/f.JpG pics/sub
    expect "covers after --cover=" 'sleevio-import x.cue --cover=pics/' \
        sleevio-import x.cue --cover = pics/ :: pics/a.jpg pics/b.JPEG pics/c.Png pics/d.GIF \
        pics/e.bmp pics/f.JpG pics/sub
    # Drawings: files of the format, or projects; after "=", standard output too.
    expect "a drawing's file or a project" 'sleevio-import --pdf ' \
        sleevio-import --pdf '' :: album.toc sheet.cue out pics
    expect "a drawing's file after --png=" 'sleevio-import --png=out/' \
        sleevio-import --png = out/ :: out/b.png
    expect "standard output after --svg=" 'sleevio-import --svg=-' \
        sleevio-import --svg = - :: -
    expect "the page of a drawing" 'sleevio-import --page ' \
        sleevio-import --page '' :: 1 2 3 4
    # A drawing's layout for print: the papers, a few bleeds.
    expect "the papers of a drawing" 'sleevio-import --paper ' \
        sleevio-import --paper '' :: A4 letter
    expect "a paper after --paper=" 'sleevio-import --paper=l' \
        sleevio-import --paper = l :: letter
    expect "a bleed after --bleed=" 'sleevio-import --bleed=' \
        sleevio-import --bleed = :: 0 2 3 5
    # Options and inputs.
    expect "sleevio-import's options" 'sleevio-import --p' \
        sleevio-import --p :: --page --paper --pdf --png
    expect "--no-crop-marks" 'sleevio-import --no' sleevio-import --no :: --no-crop-marks
    expect "--force" 'sleevio-import --fo' sleevio-import --fo :: --force
    expect "the inputs of an import" 'sleevio-import ' \
        sleevio-import '' :: album.toc sheet.cue out pics
    # nel: its commands, each command's options, the formats of --format.
    expect "nel's commands" 'nel ' nel '' :: --help --version build dump render
    expect "nel render's options" 'nel render album.nel --f' \
        nel render album.nel --f :: --force --format
    expect "nel render --format" 'nel render album.nel -o - --format ' \
        nel render album.nel -o - --format '' :: pdf png svg
    expect "nel render's layout for print" 'nel render album.nel --p' \
        nel render album.nel --p :: --page --paper
    expect "nel render --paper" 'nel render album.nel --paper l' \
        nel render album.nel --paper l :: letter
    expect "nel dump takes no --paper" 'nel dump album.nel --paper ' \
        nel dump album.nel --paper '' :: out pics
    expect "nel build's options" 'nel build --' nel build -- :: --force --help --max-input
    expect "nel dump takes no --force" 'nel dump --f' nel dump --f ::
else
    # An interactive bash in a tmux pane wide enough for every line.
    tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 10 \
        "env PS1='$ ' bash --norc --noprofile" || exit 1
    # The pane's last command line, without its prompt.
    screen() { tmux -S "$socket" capture-pane -p | sed -n 's/^\$ \{0,1\}//p' | tail -1; }
    # Waits for the pane's last line to be the text, a bounded number of times.
    await() {
        local tries
        for ((tries = 0; tries < 100; tries++)); do
            [[ $(screen) == "$1" ]] && return 0
            sleep 0.05
        done
        return 1
    }
    tmux -S "$socket" send-keys -l "source '$completion'; cd '$work/here'; clear" || exit 1
    tmux -S "$socket" send-keys Enter
    await "" || echo "the interactive bash did not start" >&2
    # press TYPED SHOWN: types the line and presses Tab; the line must become what is shown, the
    # space readline adds after a whole word included: a # typed after Tab marks the line's end.
    press() {
        tmux -S "$socket" send-keys -l "$1"
        tmux -S "$socket" send-keys Tab
        tmux -S "$socket" send-keys -l "#"
        if await "$2#"; then
            passes=$((passes + 1))
        else
            echo "FAILED: Tab after: $1" >&2
            echo "    want: $2#" >&2
            echo "    got:  $(screen)" >&2
            failures=$((failures + 1))
        fi
        tmux -S "$socket" send-keys C-a C-k
        await ""
    }
    press 'sleevio-import -t dvd\ c' 'sleevio-import -t DVD\ Case\ Cover+Booklet+Label\ \(A4\) '
    press 'sleevio-import -t "dvd c' 'sleevio-import -t "DVD Case Cover+Booklet+Label (A4)" '
    press "sleevio-import -t 'dvd c" "sleevio-import -t 'DVD Case Cover+Booklet+Label (A4)' "
    press 'sleevio-import --template=cd' \
        'sleevio-import --template=CD\ Jewelbox\ Cover+Inlay+Label\ \(A4\) '
    press 'sleevio-import -t sam' 'sleevio-import -t Sam\'"'"'s\ \"Best\"\ \$HOME '
    press 'sleevio-import -t "sam' 'sleevio-import -t "Sam'"'"'s \"Best\" \$HOME" '
    press 'sleevio-import --cover pics/b' 'sleevio-import --cover pics/b.JPEG '
    press 'nel render album.nel --form' 'nel render album.nel --format '
fi

echo "$passes passed, $failures failed"
test "$failures" -eq 0
