#!/usr/bin/env bash
# Runs one GoogleTest case and passes it only on both of its signs: exit
# status 0, and GoogleTest's own verdict that one test ran and passed.
# Either alone can lie. A program that reported its test passed can still
# fail at its exit (a leak report, a crash in a destructor) with status 1;
# Wine may give status 0 to a program that was killed, and that program never
# gives its verdict; a filter that matches no test exits 0 with "0 tests".
#
#   bash unit.sh -- [EMULATOR...] PROGRAM ARG...
#
# tests/CMakeLists.txt makes this the test program's CROSSCOMPILING_EMULATOR,
# followed by the real emulator, if any: CMake's GoogleTest module puts that
# property before the listing of the tests and before each test, natively
# too. A listing (--gtest_list_tests) is passed through untouched. The
# program runs in the environment that ctest gives it: this does not
# source lib.sh, which sets the tests' scripts' own.
#
# Status: the listing's own; otherwise 0, 77 where the test skipped itself
# (GTEST_SKIP), or 1 with the reason on standard error. The status is the whole verdict:
# GoogleTest's "[  SKIPPED ]" reaches ctest with a space more, since the
# module's pattern for it would make ctest take any test that prints it for
# a skip, a failure included. tests/harness.sh holds this to those verdicts.
set -uo pipefail

# The verdicts, as GoogleTest prints them when exactly one test ran and
# passed, or skipped itself; a Windows program ends its lines with CR LF.
verdict=$'^\\[  PASSED  \\] 1 test\\.\r?$'
skipped='^\[  SKIPPED \] 1 test'

if [[ $# -lt 2 || $1 != -- ]]; then
    echo "usage: $0 -- [EMULATOR...] PROGRAM ARG..." >&2
    exit 2
fi
shift
for argument; do
    [[ $argument == --gtest_list_tests ]] && exec "$@"
done

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" | tee "$output" | sed 's/^\[  SKIPPED \]/[  SKIPPED  ]/'
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]]; then
    printf 'FAIL: the test program exited with status %s\n' "$status" >&2
    exit 1
fi
grep -Eq "$verdict" "$output" && exit 0
if grep -Eq "$skipped" "$output"; then
    echo 'SKIP: the test skipped itself'
    exit 77
fi
printf 'FAIL: exit status 0, but GoogleTest did not report one test run and passed ("[  PASSED  ] 1 test.")\n' >&2
exit 1
