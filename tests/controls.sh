#!/usr/bin/env bash
# Positive controls of the tools that judge the build and could fall
# silent: each must fail on a fault planted for it, or its silence on the
# project's sources proves nothing.
#
#   bash controls.sh leak PROBE
#       the probe, which leaks a block, fails under the sanitizers' options
#       the tests run with (ASAN_OPTIONS, as the caller gives it), and
#       LeakSanitizer is what says so
#   bash controls.sh lint CMAKE BINARY_DIR CONFIG TOOL...
#       the lint probe of each TOOL (clang-tidy, cppcheck), LintProbe.cpp
#       built with the project's settings of that analyser alone, fails on
#       the finding planted there for it
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

check=${1:?usage: controls.sh leak|lint ...}
shift
case $check in
leak)
    probe=${1:?no probe given}
    status=0
    output=$("$probe" 2>&1) || status=$?
    [[ $status -ne 0 ]] ||
        fail "$probe leaks, and passed under ASAN_OPTIONS='${ASAN_OPTIONS-}': a leak goes unnoticed"$'\n'"$output"
    [[ $output == *"ERROR: LeakSanitizer: detected memory leaks"* ]] ||
        fail "$probe failed (status $status), but not on LeakSanitizer's finding:"$'\n'"$output"
    note "$probe fails on its leak (status $status) under ASAN_OPTIONS='${ASAN_OPTIONS-}'"
    ;;
lint)
    cmake=${1:?no cmake given}
    binary_dir=${2:?no build directory given}
    build=("$cmake" --build "$binary_dir")
    [[ -n ${3-} ]] && build+=(--config "$3")
    shift 3
    [[ $# -gt 0 ]] || fail "no analyser given"
    for tool; do
        case $tool in
        clang-tidy) finding=cppcoreguidelines-init-variables ;;
        cppcheck) finding=uninitvar ;;
        *) fail "no planted finding for $tool" ;;
        esac
        status=0
        output=$("${build[@]}" --target "flacorine_lint_$tool" 2>&1) || status=$?
        [[ $status -ne 0 ]] ||
            fail "flacorine_lint_$tool built: $tool is not in effect on the project's sources, or lets its finding ($finding) through"
        [[ $output == *"[$finding"* ]] ||
            fail "flacorine_lint_$tool failed, but not on $tool's finding $finding:"$'\n'"$output"
        note "$tool fails the build on its planted finding, $finding"
    done
    ;;
*) fail "unknown check '$check'" ;;
esac
