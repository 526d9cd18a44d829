#!/usr/bin/env bash
# How the project's own sources are compiled, read from a
# compile_commands.json, and the hardening table against Debian's. Sources
# outside this tree's src/ and tests/ (a GoogleTest built alongside) are not
# the project's; a unity build's source stands for the sources it includes.
# A multi-configuration tree lists each source once per configuration: only
# CONFIG's entries count (its -DCMAKE_INTDIR).
#
#   flags.sh iso COMPILE_COMMANDS CONFIG
#       every source of src/ and tests/ is compiled as ISO C++17: its last
#       -std (or MSVC's /std:) is c++17, and no GNU dialect is asked for;
#       where the compiler is GCC or Clang (as its --version says), its
#       last -ffp-contract= is off: no fused multiply-add (but in the
#       analysers' probes of tests/data/, which nothing runs)
#   flags.sh hardening COMPILE_COMMANDS KIND CONFIG
#       every source of src/, and the probe that program.sh reads, is
#       compiled with the compile flags of KIND's row of hardening-table.sh,
#       none of them undone by a later flag, and fortified only where it is
#       optimised. KIND "off": no flag of any row beyond those the user gave
#       (CMAKE_CXX_FLAGS and its CONFIG's, in the tree's CMakeCache.txt), so
#       that nothing claims hardening
#   flags.sh debian KIND
#       KIND's row (linux-ARCH-gcc) has the flags that Debian's
#       dpkg-buildflags gives ARCH with every hardening feature on, and no
#       other, but for the differences that hardening-table.sh lists
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=hardening-table.sh
. "$TESTS_DIR/hardening-table.sh"

check=${1:?usage: flags.sh iso|hardening|debian ...}

# words STRING...: the array WORDS, split as the shell would.
words() {
    mapfile -t WORDS < <(xargs printf '%s\n' <<<"$*")
}

# debian KIND: the check of that name.
debian() {
    local kind=$1 arch version plus minus
    [[ $kind =~ ^linux-([a-z0-9]+)-gcc$ ]] || fail "Debian's flags are for linux-ARCH-gcc kinds, not '$kind'"
    arch=${BASH_REMATCH[1]}
    need dpkg-buildflags dpkg-dev
    hardening_row "$kind"
    # Only what this check sets: the caller's DEB_ variables would change
    # the answer.
    unset "${!DEB_@}"
    # flags ON|OFF VARIABLE...: the words dpkg-buildflags gives ARCH with
    # every hardening feature on or off, one a line, without the GCC
    # driver files it names for PIE (under /usr/share/dpkg): PIE is a
    # feature of its own, below.
    flags() {
        local variable features=hardening=-all
        [[ $1 == on ]] && features=hardening=+all
        for variable in "${@:2}"; do
            DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=$features dpkg-buildflags --get "$variable"
        done | tr ' ' '\n' | grep -v -e '^$' -e '=/usr/share/dpkg/' | sort -u
    }
    # Debian's hardening flags: those that the features add.
    debian_of() { comm -23 <(flags on "$@") <(flags off "$@"); }
    mapfile -t plus < <(
        debian_of CXXFLAGS CPPFLAGS
        version=$(dpkg-buildflags --version | sed -n '1s/.* version \([^ ]*[0-9]\)\.\{0,1\}$/\1/p')
        if dpkg --compare-versions "$version" lt 1.22.0; then table_words "$debian_before_1_22" "$arch"; fi
        table_words "$debian_beyond" "$kind"
    )
    mapfile -t minus < <(table_words "$debian_left_out" "$kind")
    # The row as Debian spells it: fortify is its -D, the -U the project's
    # own, for compilers that predefine another level.
    local expected=() flag
    for flag in "${plus[@]}"; do
        [[ " ${minus[*]} " == *" $flag "* ]] || expected+=("$flag")
    done
    local row=("${ROW_FLAGS[@]/#fortify/-D_FORTIFY_SOURCE=2}") differ=()
    for flag in "${expected[@]}"; do
        [[ " ${row[*]} " == *" $flag "* ]] || differ+=("Debian gives $flag, the row does not")
    done
    for flag in "${row[@]}"; do
        [[ " ${expected[*]} " == *" $flag "* ]] || differ+=("the row gives $flag, Debian does not")
    done
    # Linked: full RELRO, and a position-independent executable.
    local link
    link=$(debian_of LDFLAGS | tr '\n' ' ')
    local relro=no pie=no
    [[ " ${ROW_PROGRAM[*]} " == *" relro "* ]] && relro=yes
    [[ " ${ROW_PROGRAM[*]} " == *" pie "* ]] && pie=yes
    if [[ $link == "-Wl,-z,now -Wl,-z,relro " ]]; then
        [[ $relro == yes ]] || differ+=("Debian links with -z relro -z now, the row has no relro")
    else
        [[ $relro == no ]] || differ+=("the row has relro, Debian links with '${link% }'")
    fi
    local features
    features=$(DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --query-features hardening)
    if awk '$1 == "Feature:" { feature = $2 } $1 == "Enabled:" && feature == "pie" { pie = $2 } END { exit pie != "yes" }' <<<"$features"; then
        [[ $pie == yes ]] || differ+=("Debian builds a PIE, the row has no pie")
    else
        [[ $pie == no ]] || differ+=("the row has pie, Debian builds no PIE")
    fi
    [[ ${#differ[@]} -eq 0 ]] || fail "the hardening table's $kind and dpkg-buildflags ($arch) differ:$(printf '\n  %s' "${differ[@]}")"
    note "$kind: the row is Debian's hardening for $arch (${row[*]}; ${ROW_PROGRAM[*]})"
}

case $check in
iso) folders=(src tests) ;;
hardening)
    kind=${3:?no kind given}
    folders=(src tests/HardeningProbe.cpp)
    if [[ $kind == off ]]; then
        hardening_all_flags
    else
        hardening_row "$kind"
    fi
    ;;
debian)
    debian "${2:?no kind given}"
    exit 0
    ;;
*) fail "unknown check '$check'" ;;
esac
commands=${2:?no compile_commands.json given}
if [[ $check == iso ]]; then build_type=${3-}; else build_type=${4-}; fi
[[ -f $commands ]] || fail "no $commands: CMake writes it for Makefile and Ninja generators with CMAKE_EXPORT_COMPILE_COMMANDS on"

# The user's flags for this build type, which a build that claims no
# hardening may hold: they are not the project's.
user_flags=()
if [[ $check == hardening && $kind == off ]]; then
    cache=$(dirname "$commands")/CMakeCache.txt
    [[ -f $cache ]] || fail "no $cache beside $commands"
    words "$(sed -n -e 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p' -e "s/^CMAKE_CXX_FLAGS_${build_type^^}:[A-Z]*=//p" "$cache")"
    user_flags=("${WORDS[@]}")
fi

# CMake writes one "key": "value" per line; each entry ends with "}".
# Prints "FILE<tab>COMMAND" for each, JSON's \" and \\ undone (a JSON
# string holds no raw tab).
entries() {
    sed -n -e 's/^[[:space:]]*"\(file\|command\)": "\(.*\)",\{0,1\}$/\1\t\2/p' -e 's/^[[:space:]]*}.*/}/p' "$commands" |
        sed -e 's/\\\\/\x01/g' -e 's/\\"/"/g' -e 's/\x01/\\/g' |
        awk -F '\t' '$1 == "file" { file = $2 } $1 == "command" { command = $2 }
            $1 == "}" { print file "\t" command; file = command = "" }'
}

# ours FILE: whether FILE is one of the project's sources checked here, or a
# unity source that includes one.
ours() {
    local file=$1 folder included
    local files=("$file")
    if [[ $file == */Unity/unity_* ]]; then
        mapfile -t files < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
    fi
    for included in "${files[@]}"; do
        for folder in "${folders[@]}"; do
            [[ $included == "$SOURCE_DIR/$folder" || $included == "$SOURCE_DIR/$folder/"* ]] && return 0
        done
    done
    return 1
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
declare -A families=()
check_iso() {
    local word std="" gnu="" contract=""
    for word in "${words[@]}"; do
        case $word in
        -std=* | /std:*) std=$word ;;
        -ffp-contract=*) contract=$word ;;
        esac
        [[ $word == -std=gnu* ]] && gnu=$word
    done
    [[ $std == -std=c++17 || $std == /std:c++17 ]] || wrong_here+=("not ISO C++17: its last -std is '${std:-none}'")
    [[ -z $gnu || $gnu == "$std" ]] || wrong_here+=("a GNU dialect, $gnu, before the $std")
    if [[ -z ${families[${words[0]}]+set} ]]; then
        compiler_family "${words[0]}"
        families[${words[0]}]=$FAMILY
    fi
    # The analysers' probes of data/ are compiled for their findings only.
    [[ $file != "$SOURCE_DIR/tests/data/"* ]] || return 0
    if [[ -n ${families[${words[0]}]} && $contract != -ffp-contract=off ]]; then
        wrong_here+=("contracted: its last -ffp-contract= is '${contract:-none}', not off")
    fi
}
check_hardening() {
    local flag i found word level=""
    if [[ $kind == off ]]; then
        for word in "${words[@]}"; do
            if [[ " ${ALL_FLAGS[*]} " == *" $word "* && " ${user_flags[*]} " != *" $word "* ]]; then
                wrong_here+=("$word, in a build that claims no hardening")
            fi
        done
        return 0
    fi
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
    # Fortified only where optimised: the last -O is not -O0.
    for word in "${words[@]}"; do
        [[ $word == -O* ]] && level=$word
    done
    local line=" ${words[*]} " pair=" -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 "
    case ${build_type,,} in
    release | relwithdebinfo | minsizerel)
        if [[ $line != *"$pair"* || ${line##*"$pair"} == *_FORTIFY_SOURCE* ]]; then
            wrong_here+=("no${pair% } last, in a $build_type build")
        fi
        [[ -n $level && $level != -O0 ]] || wrong_here+=("fortified, but not optimised (last -O: ${level:-none})")
        ;;
    *) [[ $line == *"$pair"* ]] && wrong_here+=("${pair# }in a ${build_type:-plain} build, which is not optimised") ;;
    esac
    return 0
}

checked=0
wrong=""
while IFS=$'\t' read -r file command; do
    ours "$file" || continue
    # The command's words, as the shell would split them: xargs takes
    # quotes as it does.
    words "$command"
    words=("${WORDS[@]}")
    # A multi-configuration tree's entry for another configuration.
    config=""
    for word in "${words[@]}"; do
        [[ $word == -DCMAKE_INTDIR=* ]] && config=${word#-DCMAKE_INTDIR=}
    done
    config=${config//\"/}
    [[ -z $config || ${config,,} == "${build_type,,}" ]] || continue
    checked=$((checked + 1))
    wrong_here=()
    "check_$check"
    if [[ ${#wrong_here[@]} -gt 0 ]]; then
        printf -v joined '%s; ' "${wrong_here[@]}"
        wrong+=$'\n'"  $file: ${joined%; }"$'\n'"    $command"
    fi
done < <(entries)

[[ $checked -gt 0 ]] || fail "$commands lists no source of $SOURCE_DIR/{${folders[*]}}${build_type:+ for $build_type}"
[[ -z $wrong ]] || fail "not compiled as the table says ($check${kind:+, $kind}):$wrong"
note "$checked sources compiled as the table says ($check${kind:+, $kind}${build_type:+ $build_type})"
