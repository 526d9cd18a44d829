#!/usr/bin/env bash
# The harness tried on programs known to be wrong, as git's t0000-basic.sh
# tries its own test library: each script's comparison must fail them,
# with status 1 exactly (not a skip, not a crash), and pass a right one,
# so that a check that has stopped looking (same() returning early, fail()
# exiting 77, need() finding every tool, a status that is not compared)
# fails here. The fake programs are short shell scripts, made here from
# the golden transcript.
#
#   bash harness.sh CASE
#
# CASE is one of:
#   demo      demo.sh on fake programs: a transcript one byte off or with
#             LF where CR LF belongs, a wrong exit status, no message or
#             the wrong one on standard error, text there where none
#             belongs; also run by hand from the source folder with CDPATH
#   terminal  terminal.sh on fake programs, the same (tmux)
#   unit      unit.sh on fake test programs: status 1 after "[  PASSED  ]",
#             status 0 without a verdict (killed under Wine) or with "0
#             tests" (a filter that matches none); a test that skips
#             itself, and under CI; the listing untouched
#   skip      need and skip: a missing tool skips with 77 and names its
#             package, and fails with 1 when CI is set; a present one does
#             not stop the script
#   hermetic  what lib.sh unsets does not reach a script; CI and what the
#             registration passes do
# shellcheck source=tests/lib.sh disable=SC2016  # the fakes' code is for their own shell
. "$(dirname "$0")/lib.sh"

case=${1:?usage: harness.sh demo|terminal|unit|skip|hermetic}
# The scripts run here keep their folders in this one's, so that those
# that fail on purpose leave nothing behind.
export TMPDIR=$WORK

# fake NAME TRANSCRIPT EOL CODE: the program $WORK/NAME, a shell script
# that runs CODE, in which $out is a copy of TRANSCRIPT and $message the
# write error's line (ending with EOL, empty or a CR).
fake() {
    cp "$2" "$WORK/$1.out"
    {
        echo '#!/bin/sh'
        echo 'out=$0.out'
        printf 'message="flacorine: erreur d'\''écriture sur la sortie standard%s"\n' "$3"
        printf '%s\n' "$4"
    } >"$WORK/$1"
    chmod +x "$WORK/$1"
}

# expect STATUS COMMAND...: runs COMMAND (CI unset, so that its verdict is
# its own) and notes a row that does not end with STATUS.
wrong=()
expect() {
    local want=$1 status=0 command
    shift
    env -u CI "$@" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    if [[ $status -ne $want ]]; then
        command="$*"
        wrong+=("status $status, not $want: ${command//"$WORK/"/}
    standard output: $(cat "$WORK/stdout")
    standard error: $(cat "$WORK/stderr")")
    fi
}

# The programs that demo.sh and terminal.sh judge, right and wrong.
the_fakes() {
    expected_transcript linux "$WORK/lf"
    expected_transcript windows "$WORK/crlf"
    # One byte changed, one byte missing.
    sed '1s/^E/F/' "$WORK/lf" >"$WORK/changed"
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

case $case in
demo)
    need_full_device
    the_fakes
    demo=("$TESTS_DIR/demo.sh")
    for row in \
        "0 transcript linux right" "0 arguments linux right" "0 input-closed linux right" \
        "0 full linux right" "0 closed linux right" "0 limit-500 linux right" \
        "0 transcript windows right-crlf" "0 full windows right-crlf" \
        "1 transcript linux changed" "1 transcript linux short" "1 limit-500 linux changed" \
        "1 transcript windows right" "1 full windows right" \
        "1 transcript linux status-3" "1 full linux status-0-on-error" "1 closed linux status-0-on-error" \
        "1 full linux silent-on-error" "1 limit-500 linux silent-on-error" "1 full linux other-message" \
        "1 transcript linux noisy" "1 input-null linux noisy"; do
        read -r status script_case target program <<<"$row"
        expect "$status" bash "${demo[@]}" "$script_case" "$target" -- "$WORK/$program"
    done
    # By hand, from the source folder, with a CDPATH that cd would print.
    expect 0 sh -c 'cd "$1" && CDPATH=. exec bash tests/demo.sh transcript linux -- "$2"' sh "$SOURCE_DIR" "$WORK/right"
    ;;
terminal)
    need tmux tmux
    need_full_device
    the_fakes
    for row in "0 transcript right" "0 full right" "1 transcript changed" "1 transcript status-3" \
        "1 full status-0-on-error" "1 full silent-on-error" "1 full other-message" "1 transcript noisy"; do
        read -r status script_case program <<<"$row"
        expect "$status" bash "$TESTS_DIR/terminal.sh" "$script_case" -- "$WORK/$program"
    done
    ;;
unit)
    # fake NAME OUTPUT STATUS, with printf's escapes in OUTPUT.
    unit_fake() { printf '#!/bin/sh\nprintf '\''%s'\''\nexit %s\n' "$2" "$3" >"$WORK/$1"; }
    run='[==========] Running 1 test from 1 test suite.\n[ RUN      ] Suite.Case\n[       OK ] Suite.Case (0 ms)\n'
    unit_fake passes "$run"'[  PASSED  ] 1 test.\n' 0
    unit_fake passes-crlf "${run//\\n/\\r\\n}"'[  PASSED  ] 1 test.\r\n' 0
    unit_fake exits-1-after-passed "$run"'[  PASSED  ] 1 test.\n' 1
    unit_fake killed "${run%%\[ RUN*}" 0
    unit_fake no-test-matched '[==========] 0 tests from 0 test suites ran. (0 ms total)\n[  PASSED  ] 0 tests.\n' 0
    unit_fake two-tests '[  PASSED  ] 2 tests.\n' 0
    unit_fake passed-in-a-message 'note: expected "[  PASSED  ] 1 test."\n' 0
    unit_fake skips '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] Suite.Case\n' 0
    for row in "0 passes" "0 passes-crlf" "1 exits-1-after-passed" "1 killed" "1 no-test-matched" "1 two-tests" \
        "1 passed-in-a-message" "77 skips" "1 skips CI=true"; do
        read -r status program ci <<<"$row"
        # An emulator's words come first: sh here.
        expect "$status" env ${ci:+"$ci"} bash "$TESTS_DIR/unit.sh" -- sh "$WORK/$program" --gtest_filter=Suite.Case
    done
    # The status is the verdict: ctest would take GoogleTest's own words
    # for a skip.
    ! grep -F '[  SKIPPED ]' "$WORK/stdout" >&2 || wrong+=("GoogleTest's skip reaches ctest as it printed it (above)")
    # The listing is the program's: its output and its status, whatever
    # they are.
    unit_fake lists 'Suite.\n  Case\n' 3
    expect 3 bash "$TESTS_DIR/unit.sh" -- sh "$WORK/lists" --gtest_list_tests
    printf 'Suite.\n  Case\n' | cmp -s - "$WORK/stdout" || wrong+=("the listing did not pass through untouched: $(cat "$WORK/stdout")")
    ;;
skip)
    # A script that needs a tool and says whether it got past the need.
    printf '. %q\nneed "$1" flacorine-package-of-the-tool\nnote got past the need\n' "$TESTS_DIR/lib.sh" >"$WORK/needs.sh"
    missing=flacorine-no-such-tool
    expect 77 bash "$WORK/needs.sh" "$missing"
    grep -q 'flacorine-package-of-the-tool' "$WORK/stdout" || wrong+=("the skip does not name the package: $(cat "$WORK/stdout")")
    expect 77 env CI= bash "$WORK/needs.sh" "$missing"
    expect 1 env CI=true bash "$WORK/needs.sh" "$missing"
    grep -q "no $missing .*flacorine-package-of-the-tool" "$WORK/stderr" ||
        wrong+=("the failed skip does not name the tool and its package: $(cat "$WORK/stderr")")
    expect 0 env CI=true bash "$WORK/needs.sh" sh
    grep -qx 'got past the need' "$WORK/stdout" || wrong+=("a tool that is there stopped the script: $(cat "$WORK/stdout")")
    ;;
hermetic)
    # Prints the variables of the table that a script sees.
    gone=(CDPATH CMAKE_BUILD_TYPE CMAKE_GENERATOR CMAKE_TOOLCHAIN_FILE CMAKE_C_COMPILER_LAUNCHER
        CMAKE_CXX_COMPILER_LAUNCHER CMAKE_INSTALL_MODE CTEST_OUTPUT_ON_FAILURE CTEST_PARALLEL_LEVEL MAKEFLAGS
        CFLAGS CXXFLAGS LDFLAGS DESTDIR)
    kept=(CI BINARY_DIR GENERATOR TOOLCHAIN CXX_COMPILER CMAKE)
    printf '. %q\nfor name; do if [[ -v $name ]]; then echo "$name"; fi; done\n' "$TESTS_DIR/lib.sh" >"$WORK/sees.sh"
    environment=()
    for name in "${gone[@]}" "${kept[@]}"; do environment+=("$name=x"); done
    env "${environment[@]}" bash "$WORK/sees.sh" "${gone[@]}" "${kept[@]}" >"$WORK/seen"
    printf '%s\n' "${kept[@]}" | diff -u - "$WORK/seen" >&2 ||
        wrong+=("a script saw other variables than ${kept[*]} (above: - kept and not seen, + seen)")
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
