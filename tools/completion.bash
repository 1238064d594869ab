# bash completion of sleevio-import and nel: options, the files each takes, and the names of
# the templates sleevio-import --list-templates shows. Installed once under each command name.

_sleevio_import() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # bash splits --option=value at "=": the value is completed as after "--option value".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi
    case $prev in
    -t | --template)
        local IFS=$'\n' name
        # Template names are the lines of the listing that do not start with a blank. They are
        # matched against the word as typed without its opening quote and backslashes, and
        # given back plain: -o filenames has bash quote them for the context (backslashes for
        # a bare word, nothing inside quotes). The word is never evaluated.
        name=${cur#[\"\']}
        name=${name//\\/}
        COMPREPLY=($(compgen -W "$("${COMP_WORDS[0]}" --list-templates 2>/dev/null |
            sed -n 's/^\([^ ].*\) (\(installed\|user\)\(, default\)\?)$/\1/p' |
            sed 's/[\\"$`]/\\&/g')" -- "$name"))
        return
        ;;
    -o | --output)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    -d | --directory)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --module)
        COMPREPLY=($(compgen -f -X '!*.so' -- "$cur") $(compgen -d -- "$cur"))
        return
        ;;
    --cover)
        # The pictures the tool takes, by the extensions they are found by, in any case.
        COMPREPLY=($(compgen -f -X '!*.@([jJ][pP]?([eE])[gG]|[pP][nN][gG]|[bB][mM][pP]|[gG][iI][fF])' -- "$cur")
            $(compgen -d -- "$cur"))
        return
        ;;
    --codepage)
        COMPREPLY=($(compgen -W "1252 65001 932 936 949 950 1250 1251" -- "$cur"))
        return
        ;;
    --disc)
        # A drive or a disc image; or nothing, for the system's drive.
        COMPREPLY=($(compgen -f -X '!*.@(cue|CUE|toc|TOC|nrg|NRG)' -- "$cur")
            $(compgen -f -X '!/dev/@(sr|cdrom|dvd)*' -- "$cur") $(compgen -d -- "$cur"))
        return
        ;;
    --disc-number)
        COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur"))
        return
        ;;
    --times)
        COMPREPLY=($(compgen -W "length start" -- "$cur"))
        return
        ;;
    --title-format)
        COMPREPLY=($(compgen -W "'%p - %t' '%t' '%t (%p)'" -- "$cur"))
        return
        ;;
    --paper)
        COMPREPLY=($(compgen -W "A4 letter" -- "$cur"))
        return
        ;;
    --bleed)
        COMPREPLY=($(compgen -W "0 2 3 5" -- "$cur"))
        return
        ;;
    --pdf | --svg | --png)
        # The drawing's file is optional: offer files of the format and the projects.
        COMPREPLY=($(compgen -f -X "!*.${prev#--}" -- "$cur")
            $(compgen -f -X '!*.@(toc|cue|CUE)' -- "$cur") $(compgen -d -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-o --output -d --directory -t --template --list-templates
            --codepage --cover --write-project --pdf --svg --png --check --module --registered
            --list-filters --json --register --unregister -v --verbose -h --help --version --any-cover
            --max-project --max-record --max-output --max-ratio --disc --disc-number --times
            --title-format --allow-empty -q --quiet --force --paper --bleed
            --no-crop-marks" -- "$cur"))
        return
    fi
    # Projects, cue sheets, burners' tables, audio files and their folders.
    COMPREPLY=($(compgen -f -X '!*.@(toc|TOC|cue|CUE|flac|FLAC|mp3|MP3|ogg|opus|m4a|wav|WAV)' -- "$cur")
        $(compgen -d -- "$cur"))
}

_nel() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "dump build render --help --version" -- "$cur"))
        return
    fi
    if [[ $prev == -o ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [[ ${COMP_WORDS[1]} == render ]]; then
        case $prev in
        --paper) COMPREPLY=($(compgen -W "A4 letter" -- "$cur")); return ;;
        --bleed) COMPREPLY=($(compgen -W "0 2 3 5" -- "$cur")); return ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        local options="-o --max-input --help"
        [[ ${COMP_WORDS[1]} == dump ]] && options="--json --max-record --max-ratio $options"
        [[ ${COMP_WORDS[1]} == render ]] &&
            options="--page --dpi --paper --bleed --no-crop-marks -v --max-record --max-ratio --max-pixels --max-objects --max-text --max-fonts --max-fill $options"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case ${COMP_WORDS[1]} in
    dump | render) COMPREPLY=($(compgen -f -X '!*.nel' -- "$cur") $(compgen -d -- "$cur")) ;;
    build) COMPREPLY=($(compgen -f -X '!*.txt' -- "$cur") $(compgen -d -- "$cur")) ;;
    esac
}

shopt -s extglob
complete -o filenames -F _sleevio_import sleevio-import
complete -o filenames -F _nel nel
