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
#             belongs, a program that echoes its input or fails on
#             arguments; also run by hand from the source folder with CDPATH
#   writes    demo.sh's writes: the transcript in one write or a write a
#             line fails, a write for each flushed line passes (strace)
#   french    demo.sh's french: a program that fails in French fails it
#   terminal  terminal.sh on fake programs, the same (tmux)
#   unit      unit.sh on fake test programs: status 1 after "[  PASSED  ]",
#             status 0 without a verdict (killed under Wine) or with "0
#             tests" (a filter that matches none); a test that skips
#             itself, and under CI; the listing untouched
#   skip      need and skip: a missing tool skips with 77 and names its
#             package, and fails with 1 when CI is set; a present one does
#             not stop the script
#   cleanup   a script's folder: gone after a pass or a skip, kept and
#             named after a failure; on_exit runs whatever the verdict
#   hermetic  what lib.sh unsets does not reach a script; CI and what the
#             registration passes do
#   wine      wine.sh's stop fails while a process of the prefix is left
#             (Linux's /proc; no Wine runs)
# Every case first tries expect, which judges the rows: a status other
# than the one wanted, however close, is a wrong row.
# shellcheck source=tests/lib.sh disable=SC2016  # the fakes' code is for their own shell
. "$(dirname "$0")/lib.sh"

case=${1:?usage: harness.sh demo|writes|french|terminal|unit|skip|cleanup|hermetic|wine}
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

# expect STATUS COMMAND...: runs COMMAND (CI unset, so that its verdict is
# its own; nothing on standard input) and notes a row that does not end
# with STATUS.
wrong=()
expect() {
    local want=$1 status=0 command
    shift
    env -u CI "$@" </dev/null >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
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
    # Each right only where the case leaves it nothing to react to: its
    # input after the transcript, status 3 on arguments or in French.
    fake copies-input "$WORK/lf" '' 'cat "$out" -'
    fake takes-arguments "$WORK/lf" '' '[ $# -eq 0 ] || exit 3; cat "$out"'
    fake not-in-french "$WORK/lf" '' '[ "${LC_ALL-}" != fr_FR.UTF-8 ] || exit 3; cat "$out"'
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
        "0 transcript linux right" "0 arguments linux right" "0 numbers linux right" \
        "0 input-closed linux right" "0 input-file linux right" "0 input-pipe linux right" \
        "0 full linux right" "0 closed linux right" "0 limit-500 linux right" \
        "0 transcript windows right-crlf" "0 full windows right-crlf" \
        "1 transcript linux changed" "1 transcript linux short" "1 limit-500 linux changed" \
        "1 transcript windows right" "1 full windows right" \
        "1 transcript linux status-3" "1 full linux status-0-on-error" "1 closed linux status-0-on-error" \
        "1 full linux silent-on-error" "1 limit-500 linux silent-on-error" "1 full linux other-message" \
        "1 transcript linux noisy" "1 input-null linux noisy" \
        "1 input-file linux copies-input" "1 input-pipe linux copies-input" \
        "1 arguments linux takes-arguments" "1 numbers linux takes-arguments"
    # By hand, from the source folder, with a CDPATH that cd would print.
    expect 0 sh -c 'cd "$1" && CDPATH=. exec bash tests/demo.sh transcript linux -- "$2"' sh "$SOURCE_DIR" "$fakes/right"
    ;;
writes)
    need strace strace
    the_fakes
    # The transcript cut after each line end of demo.sh's table, a write
    # for each piece (head -n leaves the rest of a file to the next one);
    # in one write; in a write for each line.
    flushed=$(sed -n 's/^flushed_lines=(\(.*\))$/\1/p' "$TESTS_DIR/demo.sh")
    fake by-flush "$WORK/lf" '' "p=0; for l in $flushed; do head -n \$((l - p)); p=\$l; done <\"\$out\""
    fake at-once "$WORK/lf" '' 'dd if="$out" bs=1M status=none'
    fake by-line "$WORK/lf" '' 'while IFS= read -r line; do printf "%s\n" "$line"; done <"$out"'
    demo_rows "0 writes linux by-flush" "1 writes linux at-once" "1 writes linux by-line"
    ;;
french)
    [[ -f /usr/share/i18n/locales/fr_FR ]] || skip "no fr_FR locale source for demo.sh to make the locale from (Debian: locales)"
    need localedef libc-bin
    the_fakes
    demo_rows "0 french linux right" "1 french linux not-in-french"
    ;;
terminal)
    need tmux tmux
    need_full_device
    the_fakes
    for row in "0 transcript right" "0 full right" "1 transcript changed" "1 transcript status-3" \
        "1 full status-0-on-error" "1 full silent-on-error" "1 full other-message" "1 transcript noisy"; do
        read -r status script_case program <<<"$row"
        expect "$status" bash "$TESTS_DIR/terminal.sh" "$script_case" -- "$fakes/$program"
    done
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
    for row in "0 passes" "0 passes-crlf" "1 exits-1-after-passed" "1 killed" "1 no-test-matched" "1 two-tests" \
        "1 passed-in-a-message" "77 skips" "1 skips CI=true"; do
        read -r status program ci <<<"$row"
        # An emulator's words come first: sh here.
        expect "$status" env ${ci:+"$ci"} bash "$TESTS_DIR/unit.sh" -- sh "$fakes/$program" --gtest_filter=Suite.Case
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
    expect 77 env CI= bash "$WORK/needs.sh" "$missing"
    expect 1 env CI=true bash "$WORK/needs.sh" "$missing"
    grep -q "no $missing .*flacorine-package-of-the-tool" "$WORK/stderr" ||
        wrong+=("the failed skip does not name the tool and its package: $(cat "$WORK/stderr")")
    expect 0 env CI=true bash "$WORK/needs.sh" sh
    grep -qx 'got past the need' "$WORK/stdout" || wrong+=("a tool that is there stopped the script: $(cat "$WORK/stdout")")
    ;;
cleanup)
    # NAME STATUS CODE: a script that runs CODE in an empty TMPDIR of its
    # own, with an on_exit that leaves a mark.
    for row in "passes 0 note passed" "skips 77 skip on purpose" "fails 1 fail on purpose" "stops 1 false"; do
        read -r name status code <<<"$row"
        mkdir "$WORK/$name"
        printf '. %q\non_exit() { touch %q; }\n%s\n' "$TESTS_DIR/lib.sh" "$WORK/$name.on_exit" "$code" >"$WORK/$name.sh"
        expect "$status" env TMPDIR="$WORK/$name" bash "$WORK/$name.sh"
        [[ -e $WORK/$name.on_exit ]] || wrong+=("$name: on_exit did not run")
        left=$(find "$WORK/$name" -mindepth 1)
        if [[ $status -eq 1 ]]; then
            if [[ ! -d $left ]] || ! grep -qxF "kept in $left" "$WORK/stderr"; then
                wrong+=("$name: its folder was not kept and named; left: ${left:-nothing}; standard error: $(cat "$WORK/stderr")")
            fi
        else
            [[ -z $left ]] || wrong+=("$name: left $left")
        fi
    done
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
wine)
    # A process of the prefix that stop cannot end, since no Wine runs:
    # stop must fail while it is there, and pass once it has gone.
    env WINEPREFIX="$WORK/wine/wineprefix" sleep 30 </dev/null >/dev/null 2>&1 &
    left=$!
    on_exit() { kill "$left" 2>/dev/null || true; }
    stop=(env WINE=true WINESERVER=true sh "$SOURCE_DIR/cmake/wine.sh" "$WORK/wine" stop)
    expect 1 "${stop[@]}"
    kill "$left"
    wait "$left" || true
    expect 0 "${stop[@]}"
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
