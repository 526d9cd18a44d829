#!/usr/bin/env bash
# Holds what a build made to what is said of it. Each CLAIM is
# "VALUE=WHO": what must be found, and who says so, for the message.
#
#   bash target.sh machine PROGRAM CLAIM...
#       the program is built for the architecture (Debian's name, or
#       win32) of each CLAIM: its headers are that architecture's row of
#       the fixed table in machine-table.sh
#   CMAKE=cmake bash target.sh compiler COMPILE_COMMANDS CLAIM...
#       every entry of the compile commands, GoogleTest's too where it is
#       built alongside, is compiled by the compiler family (gcc or clang)
#       of each CLAIM, as the compiler itself says when asked for its
#       --version (commands.cmake reads them)
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=machine-table.sh
. "$TESTS_DIR/machine-table.sh"

check=${1:?usage: target.sh machine|compiler FILE CLAIM...}
file=${2:?no file given}
claims=("${@:3}")
[[ ${#claims[@]} -gt 0 ]] || fail "nothing is claimed of $file"

# found WHAT VALUE: fails unless every claim is VALUE.
found() {
    local claim wrong=() who=() said
    for claim in "${claims[@]}"; do
        [[ ${claim%%=*} == "$2" ]] || wrong+=("${claim#*=} says ${claim%%=*}")
        who+=("${claim#*=}")
    done
    [[ ${#wrong[@]} -eq 0 ]] || fail "$1 is ${2:-of no known kind}:$(printf '\n  %s' "${wrong[@]}")"
    printf -v said '%s; ' "${who[@]}"
    note "$1 is $2, as said by ${said%; }"
}

case $check in
machine)
    machine_of "$file"
    found "$file ($MACHINE)" "$MACHINE_ARCH"
    ;;
compiler)
    [[ -f $file ]] || fail "no $file"
    "${CMAKE:-cmake}" -DCOMMANDS="$file" -DOUTPUT="$WORK/commands" -P "$TESTS_DIR/commands.cmake"
    mapfile -t compilers < <(cut -f2 "$WORK/commands" | sort -u)
    [[ ${#compilers[@]} -gt 0 ]] || fail "$file has no command"
    for compiler in "${compilers[@]}"; do
        version=$("$compiler" --version 2>&1) || fail "$compiler --version failed: $version"
        # Clang, Debian's or Apple's, says "clang version" and GCC names
        # its copyright holder, in every build of either.
        family=""
        if [[ $version == *"clang version"* ]]; then
            family=clang
        elif [[ $version == *"Free Software Foundation"* ]]; then
            family=gcc
        fi
        found "$compiler (${version%%$'\n'*})" "$family"
    done
    ;;
*) fail "unknown check '$check'" ;;
esac
