# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it
# Sourced by every test script (bash). A script ends with one verdict:
# status 0 (pass), 77 (skip, with the reason on standard output: ctest shows
# it) or anything else (fail, with the reason on standard error). Any
# command that fails unexpectedly fails the test: set -e. A skip names the
# Debian package that would make the check run. tests/harness.sh holds
# these functions to their verdicts.
#
# Tools whose output a script reads run in the C locale, whatever the
# caller's; a script that gives the program a locale says so itself.
#
# Nothing else of the caller's reaches a check: what would change a scratch
# configure or build (the CMAKE_* and CTEST_* variables, a build type,
# generator, toolchain or compiler launcher among them, compilers and
# their flags, make's flags, an install's DESTDIR) is unset, and CDPATH,
# which would make cd print and go elsewhere. A case that wants one sets
# it itself. What the tests' registration passes on purpose (BINARY_DIR,
# GENERATOR, LAUNCHER, ...) stays.
set -euo pipefail
export LC_ALL=C
unset LANGUAGE LANG
unset CDPATH CC CXX CFLAGS CXXFLAGS LDFLAGS MAKEFLAGS MFLAGS GNUMAKEFLAGS MAKELEVEL DESTDIR
while IFS= read -r variable; do
    case $variable in CMAKE_* | CTEST_*) unset "$variable" ;; esac
done < <(compgen -e)

TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(dirname "$TESTS_DIR")
# The golden transcript, with LF line ends.
GOLDEN=$TESTS_DIR/data/transcript-lf.txt

note() { printf '%s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
skip() {
    printf 'SKIP: %s\n' "$*"
    exit 77
}

# need COMMAND PACKAGE: skips where COMMAND is not on PATH.
need() {
    command -v "$1" >/dev/null 2>&1 || skip "no $1 on this machine (Debian: $2)"
}

# A fresh folder for the script's files, removed when it passes or skips,
# kept (and named) when it fails. Its path may be long (TMPDIR): a socket
# goes in a short folder of its own. A script that starts something
# defines on_exit to stop it, whatever the verdict.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/flacorine.XXXXXX")
cleanup() {
    local status=$?
    if declare -F on_exit >/dev/null; then on_exit || true; fi
    if [[ $status -eq 0 || $status -eq 77 ]]; then
        rm -rf "$WORK"
    else
        printf 'kept in %s\n' "$WORK" >&2
    fi
}
trap cleanup EXIT
# A signal's default action would end the script without its EXIT trap, and
# leave what on_exit stops running (a timeout's TERM, a ^C): a failure.
trap 'exit 1' TERM INT HUP

# expected_transcript windows|linux FILE: the transcript a program must
# write, made from the golden one: on Windows, text mode ends every line
# with CR LF.
expected_transcript() {
    if [[ $1 == windows ]]; then
        sed 's/$/\r/' "$GOLDEN" >"$2"
    else
        cp "$GOLDEN" "$2"
    fi
}

# Skips where there is no full device to write to.
need_full_device() {
    [[ -w /dev/full ]] || skip "this machine has no /dev/full"
}

# same FILE EXPECTED WHAT: fails unless the two files are the same bytes.
same() {
    cmp -s "$1" "$2" || fail "$3 ($(wc -c <"$1") bytes, $1) differs from $2 ($(wc -c <"$2") bytes)"
}

# After "--", the command that runs the program under test: an emulator's
# words, if any, then the program. Sets the array RUN.
# usage: take_command "$@" (from the script's arguments, "--" included)
take_command() {
    while [[ $# -gt 0 && $1 != -- ]]; do shift; done
    [[ $# -gt 1 ]] || fail "no command after --"
    shift
    RUN=("$@")
}
