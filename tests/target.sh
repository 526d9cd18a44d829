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
#   bash target.sh hardening KIND CLAIM...
#       KIND, the hardening kind the build took (FLACORINE_HARDENING_KIND),
#       is the stated target's kind where hardening-table.sh has its row,
#       and "off" where it has none: the target of each CLAIM,
#       linux-ARCH-gcc, linux-ARCH-clang, mingw-w64-i686, or linux-ARCH
#       with the family of the compiler COMPILER (environment) names
#       (the kind of neither GCC nor Clang has no row). With ROW=required
#       (a target that a preset states), linux-ARCH with any compiler
#       must have its row
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=machine-table.sh
. "$TESTS_DIR/machine-table.sh"
# shellcheck source=hardening-table.sh
. "$TESTS_DIR/hardening-table.sh"

check=${1:?usage: target.sh machine|compiler|hardening FILE CLAIM...}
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
        compiler_family "$compiler"
        found "$compiler ($VERSION_LINE)" "$FAMILY"
    done
    ;;
hardening)
    # Each claim's target becomes the kind it must be built as.
    stated=("${claims[@]}")
    claims=()
    for claim in "${stated[@]}"; do
        target=${claim%%=*}
        by=${claim#*=}
        [[ $by == *" $target" ]] || by+=", $target"
        any=""
        if [[ $target =~ ^linux-[a-z0-9]+$ ]]; then
            # Neither GCC nor Clang: a kind that no row has.
            compiler_family "${COMPILER:?no COMPILER given for $target, with any compiler}"
            target+=-${FAMILY:-other}
            by+=" with $COMPILER ($VERSION_LINE)"
            any=yes
        fi
        if (hardening_row "$target") >/dev/null 2>&1; then
            claims+=("$target=$by, whose row hardening-table.sh has")
        elif [[ -n $any && ${ROW-} == required ]]; then
            fail "$by: hardening-table.sh has no row for $target, which the stated target needs"
        else
            claims+=("off=$by, which hardening-table.sh has no row for")
        fi
    done
    found "the hardening kind" "$file"
    ;;
*) fail "unknown check '$check'" ;;
esac
