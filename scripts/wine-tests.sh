#!/usr/bin/env bash
# The Windows build under Wine: every cross-built test program once (CTest), then the module
# as a host sees it: its imports and exports, regsvr32 registration into the machine-wide and
# into the per-user classes with every key and value checked by `reg query`, unregistration,
# creation through COM, and an import whose bytes must equal the POSIX build's; then the
# installer (the MSI the build's msi target makes): install, registration, an import through
# the installed filter, uninstall.
#   scripts/wine-tests.sh [WINDOWS_BUILD_DIR] [POSIX_BUILD_DIR]   (default build/windows, build/posix)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
win=$(realpath "${1:-build/windows}")
posix=$(realpath "${2:-build/posix}")

export WINEDEBUG=-all
export WINEPREFIX=$win/wine
export WINEDLLOVERRIDES="mscoree,mshtml="

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok   $*"; }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }
# Runs a program whose own check lines are shown indented under the script's.
indented() {
    "$@" 2>&1 | sed 's/^/    /'
    return "${PIPESTATUS[0]}"
}
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    echo "$passed passed, $failed failed"
    if [ "$failed" -eq 0 ]; then exit 0; fi
    exit 1
}

dll=$win/SleevioFilter.DLL
host=$win/filter_host.exe
for f in "$dll" "$host"; do
    [ -f "$f" ] || { fail "built: $f"; finish; }
done

# One Wine server for all the calls below (a start costs seconds), ended with the script. Its
# first program starts Wine's own services, which keep the output of that program open for
# as long as they run: that program is given no output to keep.
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1 || true # already running for this prefix: that one serves
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "== unit tests"
check "unit tests under Wine" ctest --test-dir "$win" --output-on-failure

echo "== module"
imports=$(i686-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
check "imports only system DLLs: $(echo $imports)" \
    bash -c '! grep -qvxE "(kernel32|user32|advapi32|ole32|oleaut32|msvcrt)\.dll" <<<"$1"' _ "$imports"
exports=$(i686-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
expected_exports="DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer DoubleToFixed16 Fixed16Cos Fixed16Div Fixed16Mul Fixed16Sin Fixed16ToDouble InternalDiv32by32 LongDivFixed16 LongMulFixed16 MPtoOS256 MPtoPixel MatrixCalc "
check "exports the four entry points and the twelve fixed-point functions, undecorated" \
    test "$exports" = "$expected_exports"

# ---- registry checks ------------------------------------------------------------------------
clsid='{A17CDB4A-BFB8-41A8-9316-317C5B0B2497}'
dll_win=$(winepath -w "$dll" 2>/dev/null | tr -d '\r')
has_key() { wine reg query "$1" >/dev/null 2>&1; }
no_key() { ! has_key "$1"; }
# The data of one value as "TYPE|DATA"; an empty name is the default value.
value_of() {
    local args=(/v "$2")
    [ -n "$2" ] || args=(/ve)
    wine reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \(.\{1,\}\)    \(REG_[A-Z_]*\)    \(.*\)$/\2|\3/p' | head -n 1
}
expect_value() { # expect_value KEY NAME TYPE DATA
    local got
    got=$(value_of "$1" "$2")
    if [ "$got" = "$3|$4" ]; then pass "$1 [${2:-(default)}] = $4"; else fail "$1 [${2:-(default)}] = $4 (got '$got')"; fi
}

# Every key and value the registration script writes, below the classes root given.
expect_registered() {
    local classes=$1 key="$1\\CLSID\\$clsid"
    expect_value "$classes\\SleevioFilter.Filter.1" "" REG_SZ "NeltDraw Sleevio Filter"
    expect_value "$classes\\SleevioFilter.Filter.1\\CLSID" "" REG_SZ "$clsid"
    expect_value "$classes\\SleevioFilter.Filter" "" REG_SZ "NeltDraw Sleevio Filter"
    expect_value "$classes\\SleevioFilter.Filter\\CLSID" "" REG_SZ "$clsid"
    expect_value "$classes\\SleevioFilter.Filter\\CurVer" "" REG_SZ "SleevioFilter.Filter.1"
    expect_value "$key" "" REG_SZ "NeltDraw Sleevio Filter"
    expect_value "$key" KPFVersion REG_SZ "1, 0, 0, 0"
    expect_value "$key\\ProgID" "" REG_SZ "SleevioFilter.Filter.1"
    expect_value "$key\\VersionIndependentProgID" "" REG_SZ "SleevioFilter.Filter"
    check "$key\\Implemented Categories\\{42F818E1-9EF6-4241-909B-91E783B9B9AB} exists" \
        has_key "$key\\Implemented Categories\\{42F818E1-9EF6-4241-909B-91E783B9B9AB}"
    expect_value "$key\\InprocServer32" "" REG_SZ "$dll_win"
    expect_value "$key\\InprocServer32" ThreadingModel REG_SZ "Apartment"
    expect_value "$key\\TypeLib" "" REG_SZ "{0D150330-E420-46ac-A151-0266044D3B7E}"
    expect_value "$key\\Config" TypeName REG_SZ "NeltDraw Sleevio"
    expect_value "$key\\Config" Extensions REG_SZ "*.toc"
    expect_value "$key\\Config" FilterID REG_DWORD "0x138"
}

# What unregistration leaves below the classes root given: no key of the script but CLSID.
expect_unregistered() {
    local classes=$1
    check "$classes: class key removed with its subkeys" no_key "$classes\\CLSID\\$clsid"
    check "$classes: SleevioFilter.Filter.1 removed" no_key "$classes\\SleevioFilter.Filter.1"
    check "$classes: SleevioFilter.Filter removed" no_key "$classes\\SleevioFilter.Filter"
    check "$classes: CLSID kept" has_key "$classes\\CLSID"
}

expect_no_probe_key() {
    check "no ..TestAccKey1234 left (machine)" no_key 'HKLM\Software\Classes\..TestAccKey1234'
    check "no ..TestAccKey1234 left (user)" no_key 'HKCU\Software\Classes\..TestAccKey1234'
}

machine='HKLM\Software\Classes'
user='HKCU\Software\Classes'
# A clean start, whatever an earlier run left.
wine regsvr32 /u /s "$dll_win" >/dev/null 2>&1 || true
wine "$host" unregister-as-user "$dll_win" >/dev/null 2>&1 || true

echo "== registration by a user who may write the machine-wide classes"
check "regsvr32 SleevioFilter.DLL" wine regsvr32 /s "$dll_win"
expect_registered "$machine"
check "nothing written to the user's classes" no_key "$user\\CLSID\\$clsid"
expect_no_probe_key

# ---- the filter through COM, and the bytes of an import -------------------------------------
echo "== the filter through COM"
work=$win/wine-tests
rm -rf "$work"
mkdir -p "$work"
nel=$posix/nel
template_ok=true
if [ -x "$nel" ] && "$nel" build "$root/tests/win32/fixtures/template.nel.txt" -o "$work/template.nel"; then
    pass "template built by the POSIX nel tool"
else
    fail "template built by the POSIX nel tool ($nel)"
    template_ok=false
fi
template_win=$(winepath -w "$work/template.nel" 2>/dev/null | tr -d '\r')
for side in windows posix windows-default posix-default; do
    dir=$work/$side
    mkdir -p "$dir"
    printf 'TITLE "Road Songs"\nNAME "Disc 1"\nCOVERBMP cover.jpg\nINDEX AT 00:00:00 "Intro"\nINDEX AT 04:31:12 "Song \xe9"\n' >"$dir/project.toc"
    printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00\xff\xd9' >"$dir/cover.jpg"
    # The default-template projects have no companion file: the template beside the module.
    case $side in *-default) continue ;; esac
    template=$work/template.nel
    [ "$side" = windows ] && template=$template_win
    printf '<?TOLVASleevioImportFilter version "1.0" ?>\r\n<Sleevio>\r\n  <NelTemplate path="%s"/>\r\n</Sleevio>\r\n' \
        "$template" >"$dir/project.xml"
done
check "host checks of the filter" indented bash -c 'cd "$1" && wine "$2" check project.toc out.nel' \
    _ "$work/windows" "$host"

import=$posix/sleevio-import
if [ -x "$import" ] && $template_ok; then
    if (cd "$work/posix" && SLEEVIO_CODEPAGE=1252 "$import" project.toc -o out.nel >/dev/null); then
        check "DoImport under Wine writes the bytes the POSIX build writes" \
            cmp "$work/windows/out.nel" "$work/posix/out.nel"
    else
        fail "POSIX import of the same project"
    fi
    default_template="Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel"
    if [ -f "$win/$default_template" ] && [ -f "$posix/$default_template" ] &&
        (cd "$work/windows-default" && wine "$host" import project.toc out.nel >/dev/null) &&
        (cd "$work/posix-default" && SLEEVIO_CODEPAGE=1252 "$import" project.toc -o out.nel >/dev/null); then
        check "with the default template beside the module, the same bytes as the POSIX build" \
            cmp "$work/windows-default/out.nel" "$work/posix-default/out.nel"
    else
        fail "import with the default template beside the module, on both builds"
    fi
    # The command-line host, cross-built: the same project, then each example project, with
    # the bytes of the POSIX tool. Outputs go to the work folder, never into the examples.
    tool=$win/sleevio-import.exe
    if [ ! -f "$tool" ]; then
        fail "built: $tool"
    elif (cd "$work/windows" && wine "$tool" project.toc -o tool.nel >/dev/null 2>&1); then
        check "sleevio-import.exe under Wine writes the bytes of the POSIX tool" \
            cmp "$work/windows/tool.nel" "$work/posix/out.nel"
    else
        fail "sleevio-import.exe under Wine"
    fi
    # The album is imported from the sources; the summer party from each build's copy, whose
    # companion file names that build's template.
    for example in "$root/examples/album/album.toc" summer-party/summer-party.toc; do
        [ -f "$tool" ] || continue
        name=$(basename "$example" .toc)
        case $example in
        /*) win_project=$example posix_project=$example ;;
        *) win_project=$win/examples/$example posix_project=$posix/examples/$example ;;
        esac
        win_output=$(winepath -w "$work/$name-windows.nel" 2>/dev/null | tr -d '\r')
        if [ -f "$win_project" ] && [ -f "$posix_project" ] &&
            (cd "$(dirname "$win_project")" &&
                wine "$tool" "$(basename "$win_project")" -o "$win_output" >/dev/null 2>&1) &&
            (cd "$(dirname "$posix_project")" && SLEEVIO_CODEPAGE=1252 "$import" \
                "$(basename "$posix_project")" -o "$work/$name-posix.nel" >/dev/null); then
            check "the $name example: sleevio-import.exe under Wine writes the POSIX tool's bytes" \
                cmp "$work/$name-windows.nel" "$work/$name-posix.nel"
        else
            fail "the $name example imported by both tools"
        fi
    done

    # Names beyond ASCII in every role, the names of tests/common/NameCases.h: the project and
    # its folder, the companion file, the template it names, the cover by a relative and by an
    # absolute path; then a module in such a folder, with its default template beside it. Wine
    # takes its ANSI code page from the locale: 932 from the Japanese one (.ci/run makes it),
    # 1252 from C.UTF-8. The POSIX tool reads the same names under SLEEVIO_CODEPAGE.
    echo "== names beyond ASCII"
    names=$work/names
    mkdir -p "$names"
    # CODE_PAGE ICONV_CHARSET FOLDER PROJECT TEMPLATE COVER ABSOLUTE_COVER TITLE
    name_cases=(
        "1252|CP1252|Disques/Été à Noël|Café|Modèles/Pochette Ü.nel|Images/Façade ½.jpg|no|Été"
        "1252|CP1252|Ærø/Crème brûlée|Ñandú|Modèles/Étiquette.nel|Façade.jpg|yes|Señor"
        "932|CP932|予定表/ソフト|予定表|表ポ/ソ.nel|表紙/ポスター.jpg|no|予定表"
        "932|CP932|ソ表/ポ|表ソポ|テンプレート表/表.nel|ソ/表.jpg|yes|ソポ"
    )
    # The locale that gives Wine the code page, or nothing when it is not installed.
    wine_locale() {
        case $1 in
        932) locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\{0,1\}8' && echo ja_JP.UTF-8 ;;
        *) echo C.UTF-8 ;;
        esac
    }
    # windows_path PATH: the path as Wine's programs name it.
    windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
    # write_case SIDE_DIR CHARSET FOLDER PROJECT TEMPLATE COVER ABSOLUTE TITLE PATH_STYLE
    write_case() {
        local dir=$1 charset=$2 folder=$1/$3 project=$4 template=$1/$5 cover=$6 title=$8
        mkdir -p "$folder" "$(dirname "$folder/$cover")" "$(dirname "$template")"
        cp "$work/template.nel" "$template"
        printf '\xff\xd8\xff\xe0 cover \xff\xd9' >"$folder/$cover"
        local cover_path=$cover template_path=$template
        [ "$7" = yes ] && cover_path=$folder/$cover
        if [ "$9" = windows ]; then
            template_path=$(windows_path "$template")
            [ "$7" = yes ] && cover_path=$(windows_path "$cover_path")
        fi
        printf 'TITLE "%s"\r\nNAME "x"\r\nCOVERBMP %s\r\nINDEX AT 00:00:00 "%s"\r\n' \
            "$title" "$cover_path" "$title" | iconv -t "$charset" >"$folder/$project.toc"
        printf '<?TOLVASleevioImportFilter version "1.0" ?>\r\n<SleevioProject><NelTemplate path="%s"/></SleevioProject>\r\n' \
            "$template_path" >"$folder/$project.xml"
    }
    n=0
    for entry in "${name_cases[@]}"; do
        n=$((n + 1))
        IFS='|' read -r cp charset folder project template cover absolute title <<<"$entry"
        what="code page $cp, $folder/$project.toc"
        lang=$(wine_locale "$cp")
        if [ -z "$lang" ]; then
            fail "$what: the locale for code page $cp (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)"
            continue
        fi
        write_case "$names/$n-windows" "$charset" "$folder" "$project" "$template" "$cover" \
            "$absolute" "$title" windows
        write_case "$names/$n-posix" "$charset" "$folder" "$project" "$template" "$cover" \
            "$absolute" "$title" posix
        if ! (cd "$names/$n-posix/$folder" &&
            SLEEVIO_CODEPAGE=$cp "$import" "$project.toc" -o "$names/$n-posix.nel" >/dev/null); then
            fail "$what: the POSIX tool's import"
            continue
        fi
        check "$what: the document holds the title and the cover picture" bash -c \
            '"$1" dump "$2" | grep -qF "wchars \"$3\"" && grep -qa " cover " "$2"' _ \
            "$nel" "$names/$n-posix.nel" "$title"
        check "$what: DoImport under Wine writes the POSIX tool's bytes" bash -c \
            'cd "$1" && LANG=$2 wine "$3" import "$4" "$5" >/dev/null 2>&1 && cmp "$5" "$6"' _ \
            "$names/$n-windows/$folder" "$lang" "$host" "$project.toc" "$names/$n-host.nel" \
            "$names/$n-posix.nel"
        check "$what: sleevio-import.exe under Wine writes the POSIX tool's bytes" bash -c \
            'cd "$1" && LANG=$2 wine "$3" "$4" -o "$5" >/dev/null 2>&1 && cmp "$6" "$7"' _ \
            "$names/$n-windows/$folder" "$lang" "$tool" "$project.toc" \
            "$(windows_path "$names/$n-tool.nel")" "$names/$n-tool.nel" "$names/$n-posix.nel"
    done
    # A module in a folder of such names finds its default template beside itself.
    for entry in "1252|josé/Modules" "932|表ソ/ポ"; do
        IFS='|' read -r cp folder <<<"$entry"
        lang=$(wine_locale "$cp")
        [ -n "$lang" ] || { fail "code page $cp: the locale for it"; continue; }
        for side in windows posix; do
            mkdir -p "$names/module-$side/$folder"
            cp -r "$win/Templates" "$names/module-$side/$folder/"
            printf 'TITLE "Night"\r\nINDEX AT 00:00:00 "One"\r\n' >"$names/module-$side/night.toc"
        done
        cp "$dll" "$names/module-windows/$folder/"
        cp "$posix/SleevioFilter.so" "$names/module-posix/$folder/"
        check "code page $cp, a module in $folder: sleevio-import.exe under Wine writes the POSIX tool's bytes" \
            bash -c '(cd "$1" && SLEEVIO_CODEPAGE=$2 "$3" --module "$4" night.toc -o "$1/posix.nel" >/dev/null) &&
                (cd "$5" && LANG=$6 wine "$7" --module "$8" night.toc -o windows.nel >/dev/null 2>&1) &&
                cmp "$5/windows.nel" "$1/posix.nel"' _ \
            "$names/module-posix" "$cp" "$import" "$names/module-posix/$folder/SleevioFilter.so" \
            "$names/module-windows" "$lang" "$tool" "$folder/SleevioFilter.DLL"
        rm -rf "$names/module-windows" "$names/module-posix"
    done
else
    fail "POSIX reference output (needs $import and the template)"
fi

echo "== unregistration"
check "regsvr32 /u SleevioFilter.DLL" wine regsvr32 /u /s "$dll_win"
expect_unregistered "$machine"
expect_no_probe_key

echo "== registration by a user who may not write the machine-wide classes"
check "register with an unwritable classes root" indented wine "$host" register-as-user "$dll_win"
expect_registered "$user"
check "nothing written to the machine-wide classes" no_key "$machine\\CLSID\\$clsid"
check "nothing written to the machine-wide classes (ProgID)" no_key "$machine\\SleevioFilter.Filter"
expect_no_probe_key
check "unregister with an unwritable classes root" indented wine "$host" unregister-as-user "$dll_win"
expect_unregistered "$user"

# ---- the installer ---------------------------------------------------------------------------
# The MSI (cmake --build build/windows --target msi) installed for all users: its own registry
# entries register the installed module, which the host finds through the registry and imports
# the example album through, with the default template beside it; uninstalled, nothing is left.
echo "== the installer"
msi=$(ls "$win"/Sleevio-*-x86.msi 2>/dev/null | head -n 1)
if [ -z "$msi" ]; then
    fail "built: $win/Sleevio-VERSION-x86.msi (cmake --build $win --target msi)"
    finish
fi
msi_win=$(winepath -w "$msi" 2>/dev/null | tr -d '\r')
check "msiexec /i $(basename "$msi") /qn" wine msiexec /i "$msi_win" /qn
installed_win=$(value_of "$machine\\CLSID\\$clsid\\InprocServer32" "" | sed 's/^REG_SZ|//')
installed=$(winepath -u "$installed_win" 2>/dev/null | tr -d '\r')
folder=$(dirname "$installed")
check "the registered module is the installed one: $installed_win" test -f "$installed"
dll_win=$installed_win
expect_registered "$machine"
check "nothing written to the user's classes" no_key "$user\\CLSID\\$clsid"
for file in sleevio-import.exe nel.exe LICENSE.txt THIRD-PARTY-NOTICES.txt \
    "Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel"; do
    check "installed beside the module: $file" test -f "$folder/$file"
done
check "the installed module and programs are stripped" bash -c \
    '! i686-w64-mingw32-objdump -h "$@" | grep -q "\.debug_info"' _ "$installed" \
    "$folder/sleevio-import.exe" "$folder/nel.exe"
check "host checks of the installed filter" indented bash -c \
    'cd "$1" && wine "$2" check project.toc out-installed.nel' _ "$work/windows" "$host"
album=$root/examples/album
if [ -f "$work/album-posix.nel" ]; then
    check "the album through the installed filter, its default template: the POSIX tool's bytes" \
        bash -c 'cd "$1" && wine "$2" import album.toc "$3" >/dev/null && cmp "$4" "$5"' _ \
        "$album" "$host" "$(winepath -w "$work/album-installed.nel" 2>/dev/null | tr -d '\r')" \
        "$work/album-installed.nel" "$work/album-posix.nel"
else
    fail "the POSIX tool's import of the album"
fi
check "msiexec /x $(basename "$msi") /qn" wine msiexec /x "$msi_win" /qn
expect_unregistered "$machine"
check "the installed folder is removed" test ! -e "$folder"

finish
