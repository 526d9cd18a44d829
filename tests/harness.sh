#!/usr/bin/env bash
# The verdicts of the test library, tried on programs known to be right and
# wrong, as git's t0000-basic.sh tries its own: each must give status 1
# exactly (not a skip, not a crash) on a wrong one and 0 on a right one,
# so that a check that has stopped looking (same() returning early, fail()
# exiting 77, need() finding every tool, a status that is not compared)
# fails here. The fake programs are short shell scripts, made here from
# the golden transcript.
#
#   bash harness.sh CASE
#
# CASE is one of:
#   demo   demo.sh's comparisons, through lib.sh's same() and fail(): a
#          transcript one byte off or with LF where CR LF belongs, a wrong
#          exit status, no message or the wrong one on standard error,
#          text there where none belongs
#   unit   unit.sh's two signals: status 1 after "[  PASSED  ]", status 0
#          without a verdict (killed under Wine) or with "0 tests" (a
#          filter that matches none); a test that skips itself; the listing
#          untouched
#   skip   lib.sh's need and skip: a missing tool skips with 77 and names
#          its package; a present one does not stop the script
#   errexit  a command that fails, alone or in a pipeline, fails the script
# Every case first tries expect, which judges the rows: a status other
# than the one wanted, however close, is a wrong row.
# shellcheck source=tests/lib.sh disable=SC2016  # the fakes' code is for their own shell
. "$(dirname "$0")/lib.sh"

case=${1:?usage: harness.sh demo|unit|skip|errexit}
# The scripts run here keep their folders in this one's, so that those
# that fail on purpose leave nothing behind.
export TMPDIR=$WORK
# The fake programs live where a path that is split or globbed breaks.
fakes="$WORK/a b[1]"
mkdir "$fakes"

# fake NAME TRANSCRIPT EOL CODE: the program $fakes/NAME, a shell script
# that runs CODE, in which $out is a copy of TRANSCRIPT and $message the
# write error's line (ending with EOL, empty or a CR).
fake() {
    cp "$2" "$fakes/$1.out"
    {
        echo '#!/bin/sh'
        echo 'out=$0.out'
        printf 'message="flacorine: erreur d'\''écriture sur la sortie standard%s"\n' "$3"
        printf '%s\n' "$4"
    } >"$fakes/$1"
    chmod +x "$fakes/$1"
}

# expect STATUS COMMAND...: runs COMMAND (nothing on standard input) and
# notes a row that does not end with STATUS.
wrong=()
expect() {
    local want=$1 status=0 command
    shift
    "$@" </dev/null >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    if [[ $status -ne $want ]]; then
        command="$*"
        wrong+=("status $status, not $want: ${command//"$WORK/"/}
    standard output: $(cat "$WORK/stdout")
    standard error: $(cat "$WORK/stderr")")
    fi
}

# The programs that demo.sh judges, right and wrong.
the_fakes() {
    expected_transcript linux "$WORK/lf"
    expected_transcript windows "$WORK/crlf"
    # One byte changed (the first), one byte missing (the last).
    { printf 'F'; tail -c +2 "$WORK/lf"; } >"$WORK/changed"
    head -c -1 "$WORK/lf" >"$WORK/short"
    local writes='cat "$out" 2>/dev/null || { printf "%s\n" "$message" >&2; exit 1; }'
    fake right "$WORK/lf" '' "$writes"
    fake right-crlf "$WORK/crlf" $'\r' "$writes"
    fake changed "$WORK/changed" '' "$writes"
    fake short "$WORK/short" '' "$writes"
    fake status-3 "$WORK/lf" '' 'cat "$out"; exit 3'
    fake status-0-on-error "$WORK/lf" '' 'cat "$out" 2>/dev/null || printf "%s\n" "$message" >&2'
    fake silent-on-error "$WORK/lf" '' 'cat "$out" 2>/dev/null || exit 1'
    fake other-message "$WORK/lf" '' 'cat "$out" 2>/dev/null || { echo "cat: write error" >&2; exit 1; }'
    fake noisy "$WORK/lf" '' "$writes"'
echo "warning: nothing to worry about" >&2'
}

# demo_rows ROW...: each row "STATUS CASE TARGET FAKE", demo.sh's CASE for
# TARGET on FAKE, which must end with STATUS.
demo_rows() {
    local row status script_case target program
    for row; do
        read -r status script_case target program <<<"$row"
        expect "$status" bash "$TESTS_DIR/demo.sh" "$script_case" "$target" -- "$fakes/$program"
    done
}

# WANT STATUS NOTED: expect WANT on a command that ends with STATUS notes
# NOTED wrong rows.
judged=()
for row in "0 0 0" "1 1 0" "77 77 0" "0 1 1" "1 0 1" "1 2 1" "1 77 1" "77 1 1"; do
    read -r want status noted <<<"$row"
    wrong=()
    expect "$want" sh -c "exit $status"
    [[ ${#wrong[@]} -eq $noted ]] || judged+=("expect $want noted ${#wrong[@]} wrong rows, not $noted, for status $status")
done
wrong=("${judged[@]}")

case $case in
demo)
    need_full_device
    the_fakes
    demo_rows \
        "0 transcript linux right" "0 full linux right" "0 transcript windows right-crlf" "0 full windows right-crlf" \
        "1 transcript linux changed" "1 transcript linux short" "1 transcript windows right" "1 full windows right" \
        "1 transcript linux status-3" "1 full linux status-0-on-error" "1 full linux silent-on-error" \
        "1 full linux other-message" "1 transcript linux noisy"
    ;;
unit)
    # fake NAME OUTPUT STATUS, with printf's escapes in OUTPUT.
    unit_fake() { printf '#!/bin/sh\nprintf '\''%s'\''\nexit %s\n' "$2" "$3" >"$fakes/$1"; }
    run='[==========] Running 1 test from 1 test suite.\n[ RUN      ] Suite.Case\n[       OK ] Suite.Case (0 ms)\n'
    unit_fake passes "$run"'[  PASSED  ] 1 test.\n' 0
    unit_fake passes-crlf "${run//\\n/\\r\\n}"'[  PASSED  ] 1 test.\r\n' 0
    unit_fake exits-1-after-passed "$run"'[  PASSED  ] 1 test.\n' 1
    unit_fake killed "${run%%\[ RUN*}" 0
    unit_fake no-test-matched '[==========] 0 tests from 0 test suites ran. (0 ms total)\n[  PASSED  ] 0 tests.\n' 0
    unit_fake two-tests '[  PASSED  ] 2 tests.\n' 0
    unit_fake passed-in-a-message 'note: expected "[  PASSED  ] 1 test."\n' 0
    unit_fake skips '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] Suite.Case\n' 0
    unit_fake skips-then-exits-1 '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] Suite.Case\n' 1
    for row in "0 passes" "0 passes-crlf" "1 exits-1-after-passed" "1 killed" "1 no-test-matched" "1 two-tests" \
        "1 passed-in-a-message" "77 skips" "1 skips-then-exits-1"; do
        read -r status program <<<"$row"
        # An emulator's words come first: sh here.
        expect "$status" bash "$TESTS_DIR/unit.sh" -- sh "$fakes/$program" --gtest_filter=Suite.Case
    done
    # The status is the verdict: ctest would take GoogleTest's own words
    # for a skip.
    ! grep -F '[  SKIPPED ]' "$WORK/stdout" >&2 || wrong+=("GoogleTest's skip reaches ctest as it printed it (above)")
    # The listing is the program's: its output and its status, whatever
    # they are.
    unit_fake lists 'Suite.\n  Case\n' 3
    expect 3 bash "$TESTS_DIR/unit.sh" -- sh "$fakes/lists" --gtest_list_tests
    printf 'Suite.\n  Case\n' | cmp -s - "$WORK/stdout" || wrong+=("the listing did not pass through untouched: $(cat "$WORK/stdout")")
    ;;
skip)
    # A script that needs a tool and says whether it got past the need.
    printf '. %q\nneed "$1" flacorine-package-of-the-tool\nnote got past the need\n' "$TESTS_DIR/lib.sh" >"$WORK/needs.sh"
    missing=flacorine-no-such-tool
    expect 77 bash "$WORK/needs.sh" "$missing"
    grep -q 'flacorine-package-of-the-tool' "$WORK/stdout" || wrong+=("the skip does not name the package: $(cat "$WORK/stdout")")
    expect 0 bash "$WORK/needs.sh" sh
    grep -qx 'got past the need' "$WORK/stdout" || wrong+=("a tool that is there stopped the script: $(cat "$WORK/stdout")")
    ;;
errexit)
    # A command that fails unexpectedly ends the script as a failure, in a
    # pipeline too: set -e and pipefail.
    printf '. %q\nfalse\nnote went on\n' "$TESTS_DIR/lib.sh" >"$WORK/stops.sh"
    printf '. %q\nfalse | cat\nnote went on\n' "$TESTS_DIR/lib.sh" >"$WORK/stops-in-a-pipeline.sh"
    for script in stops stops-in-a-pipeline; do
        expect 1 bash "$WORK/$script.sh"
        ! grep -q 'went on' "$WORK/stdout" || wrong+=("$script.sh went on past a failed command")
    done
    ;;
*) fail "unknown case $case" ;;
esac

# The verdict, given here and not by lib.sh's fail(), which is on trial.
if [[ ${#wrong[@]} -gt 0 ]]; then
    printf '%s\n' "${wrong[@]}" >&2
    printf "FAIL: %s of the harness's verdicts were wrong (above)\n" "${#wrong[@]}" >&2
    exit 1
fi
note "$case: every verdict as it must be"
