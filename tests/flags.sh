#!/usr/bin/env bash
# How the project's own sources are compiled, read from a
# compile_commands.json; sources outside this tree's src/ and tests/ (a
# GoogleTest built alongside) are not the project's.
#
#   flags.sh iso COMPILE_COMMANDS
#       every source of src/ and tests/ is compiled as ISO C++17: its last
#       -std (or MSVC's /std:) is c++17, and no GNU dialect is asked for
#   flags.sh hardening COMPILE_COMMANDS KIND BUILD_TYPE
#       every source of src/ is compiled with the compile flags of KIND's
#       row of hardening-table.sh, none of them undone by a later flag
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=hardening-table.sh
. "$TESTS_DIR/hardening-table.sh"

check=${1:?usage: flags.sh iso|hardening COMPILE_COMMANDS [KIND BUILD_TYPE]}
commands=${2:?no compile_commands.json given}
case $check in
iso) folders=(src tests) ;;
hardening)
    kind=${3:?no kind given}
    build_type=${4-}
    folders=(src)
    [[ $kind == off ]] && skip "built with -DFLACORINE_HARDENING=OFF"
    hardening_row "$kind"
    ;;
*) fail "unknown check '$check'" ;;
esac
[[ -f $commands ]] || skip "no $commands: CMake writes it for Makefile and Ninja generators with CMAKE_EXPORT_COMPILE_COMMANDS on"

# CMake writes one "key": "value" per line; each entry ends with "}".
# Prints "FILE<tab>COMMAND" for each, JSON's \" and \\ undone (a JSON
# string holds no raw tab).
entries() {
    sed -n -e 's/^[[:space:]]*"\(file\|command\)": "\(.*\)",\{0,1\}$/\1\t\2/p' -e 's/^[[:space:]]*}.*/}/p' "$commands" |
        sed -e 's/\\\\/\x01/g' -e 's/\\"/"/g' -e 's/\x01/\\/g' |
        awk -F '\t' '$1 == "file" { file = $2 } $1 == "command" { command = $2 }
            $1 == "}" { print file "\t" command; file = command = "" }'
}

# A flag counts unless a later one undoes it: -fno-X or -fX=none for -fX,
# -Wno-X for -WX, -Wno-error(=X) for -Werror=X.
undone() {
    local flag=$1 later
    for later in "${@:2}"; do
        case $flag in
        -Werror=*) [[ $later == -Wno-error || $later == "-Wno-error=${flag#-Werror=}" ]] && return 0 ;;
        -f*) [[ $later == "-fno-${flag#-f}" || $later == "$flag=none" ]] && return 0 ;;
        -W*) [[ $later == "-Wno-${flag#-W}" ]] && return 0 ;;
        esac
    done
    return 1
}

# Add to "wrong_here" what is wrong with the command (the array "words").
check_iso() {
    local word std="" gnu=""
    for word in "${words[@]}"; do
        case $word in
        -std=* | /std:*) std=$word ;;
        esac
        [[ $word == -std=gnu* ]] && gnu=$word
    done
    [[ $std == -std=c++17 || $std == /std:c++17 ]] || wrong_here+=("not ISO C++17: its last -std is '${std:-none}'")
    [[ -z $gnu || $gnu == "$std" ]] || wrong_here+=("a GNU dialect, $gnu, before the $std")
}
check_hardening() {
    local flag i found
    for flag in "${ROW_FLAGS[@]}"; do
        [[ $flag == fortify ]] && continue
        found=""
        for i in "${!words[@]}"; do
            if [[ ${words[i]} == "$flag" ]] && ! undone "$flag" "${words[@]:i+1}"; then
                found=yes
            fi
        done
        [[ -n $found ]] || wrong_here+=("no $flag")
    done
    # The pair, and no _FORTIFY_SOURCE flag after it; or none of it at all.
    local line=" ${words[*]} " pair=" -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 "
    case $build_type in
    Release | RelWithDebInfo | MinSizeRel)
        if [[ $line != *"$pair"* || ${line##*"$pair"} == *_FORTIFY_SOURCE* ]]; then
            wrong_here+=("no${pair% } last, in a $build_type build")
        fi
        ;;
    *) [[ $line == *"$pair"* ]] && wrong_here+=("${pair# }in a ${build_type:-plain} build, which is not optimised") ;;
    esac
    return 0
}

checked=0
wrong=""
while IFS=$'\t' read -r file command; do
    ours=""
    for folder in "${folders[@]}"; do
        [[ $file == "$SOURCE_DIR/$folder/"* ]] && ours=yes
    done
    [[ -n $ours ]] || continue
    checked=$((checked + 1))
    # The command's words, as the shell would split them: xargs takes
    # quotes as it does.
    mapfile -t words < <(xargs printf '%s\n' <<<"$command")
    wrong_here=()
    "check_$check"
    if [[ ${#wrong_here[@]} -gt 0 ]]; then
        printf -v joined '%s; ' "${wrong_here[@]}"
        wrong+=$'\n'"  $file: ${joined%; }"$'\n'"    $command"
    fi
done < <(entries)

[[ $checked -gt 0 ]] || fail "$commands lists no source of $SOURCE_DIR/{${folders[*]}}"
[[ -z $wrong ]] || fail "not compiled as the table says ($check${kind:+, $kind}):$wrong"
note "$checked sources compiled as the table says ($check${kind:+, $kind${build_type:+ $build_type}})"
