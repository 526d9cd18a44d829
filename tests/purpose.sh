#!/usr/bin/env bash
# Proves that a build does what its preset says it is for
# (FLACORINE_EXPECTED_PURPOSE, cmake/ExpectedTarget.cmake).
#
#   CMAKE=cmake bash purpose.sh werror COMPILE_COMMANDS SOURCE_DIR BINARY_DIR
#       every source of src/ and tests/ (in a unity build, the project's
#       unity sources) is compiled with -Werror, no -Wno-error after it,
#       and with each of developer mode's warnings (GCC's and Clang's
#       spelling), no -Wno- of it after it
#   CMAKE=cmake bash purpose.sh plain COMPILE_COMMANDS SOURCE_DIR BINARY_DIR
#       the same sources are compiled as a user's plain build: no -Werror,
#       -Wall or -Wextra but those of the user's CMAKE_CXX_FLAGS (CXXFLAGS).
#       -Werror=KIND is let through: Debian's own flags make format-security
#       an error in every package
#   bash purpose.sh sanitize PROGRAM...
#       each ELF program needs the shared runtimes of AddressSanitizer and
#       UndefinedBehaviorSanitizer (libasan, libubsan: GCC's) and calls
#       both: its code is instrumented, not only linked with them
#   bash purpose.sh leak PROBE
#       the probe, which leaks a block, fails under the sanitizers' options
#       the tests run with (ASAN_OPTIONS, as the caller gives it), and
#       LeakSanitizer is what says so
#   bash purpose.sh lint CMAKE BINARY_DIR CONFIG
#       the lint probes, data/lint-finding.cpp built with the project's
#       clang-tidy alone and with its cppcheck alone, each fail on the
#       finding planted there for that analyser
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

check=${1:?usage: purpose.sh werror|plain|sanitize|leak|lint ...}
shift
case $check in
werror | plain)
    commands=${1:?no compile_commands.json given}
    source_dir=${2:?no source directory given}
    binary_dir=${3:?no build directory given}
    "${CMAKE:-cmake}" -DCOMMANDS="$commands" -DOUTPUT="$WORK/commands" -P "$TESTS_DIR/commands.cmake"
    # A user's own flags are theirs to give (CXXFLAGS, CMAKE_CXX_FLAGS*):
    # plain holds the project to imposing none.
    users=" $(sed -n 's/^CMAKE_CXX_FLAGS[A-Z_]*:[A-Z]*=//p' "$binary_dir/CMakeCache.txt" | tr '\n' ' ') "
    # Developer mode's warnings, a fixed list: each must be on.
    warnings=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wdouble-promotion)
    checked=0
    wrong=()
    while IFS=$'\t' read -ra words; do
        file=${words[0]}
        case $file in
        "$source_dir"/src/*.cpp | "$source_dir"/tests/*.cpp) [[ $file != */data/* ]] || continue ;;
        "$binary_dir"/CMakeFiles/*/Unity/* | "$binary_dir"/tests/CMakeFiles/*/Unity/*) ;;
        *) continue ;;
        esac
        checked=$((checked + 1))
        # werror: the last of -Werror and -Wno-error, which wins; plain:
        # each flag that imposes warnings.
        # werror also: each warning of the list, unless a later -Wno- of it.
        found=()
        declare -A on=()
        for word in "${words[@]:1}"; do
            case $check:$word in
            werror:-Werror | werror:-Wno-error) found=("$word") ;;
            werror:-Wno-*) on[-W${word#-Wno-}]="" ;;
            werror:-W*) on[$word]=yes ;;
            plain:-Werror | plain:-Wall | plain:-Wextra) [[ $users == *" $word "* ]] || found+=("$word") ;;
            esac
        done
        if [[ $check == werror ]]; then
            [[ ${found[*]-} == -Werror ]] || wrong+=("$file: ${found[*]:-no -Werror}")
            missing=()
            for warning in "${warnings[@]}"; do
                [[ -n ${on[$warning]-} ]] || missing+=("$warning")
            done
            [[ ${#missing[@]} -eq 0 ]] || wrong+=("$file: without ${missing[*]}")
            unset on
        elif [[ ${#found[@]} -gt 0 ]]; then
            wrong+=("$file: ${found[*]}")
        fi
    done <"$WORK/commands"
    [[ $checked -gt 0 ]] || fail "$commands lists no source of $source_dir/src or $source_dir/tests"
    if [[ $check == werror ]]; then
        [[ ${#wrong[@]} -eq 0 ]] || fail "warnings are not errors, or not on:$(printf '\n  %s' "${wrong[@]}")"
        note "$checked sources compiled with -Werror and ${warnings[*]}"
    else
        [[ ${#wrong[@]} -eq 0 ]] || fail "warnings are imposed on a plain build:$(printf '\n  %s' "${wrong[@]}")"
        note "$checked sources compiled without -Werror, -Wall or -Wextra"
    fi
    ;;
sanitize)
    [[ $# -gt 0 ]] || fail "no program given"
    need readelf binutils
    for program in "$@"; do
        [[ -f $program ]] || fail "no program $program"
        needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
        imported=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { print $8 }')
        for runtime in asan:__asan_report_ ubsan:__ubsan_handle_; do
            library=lib${runtime%%:*}
            grep -Eq "^$library\\.so\\.[0-9]+$" <<<"$needed" ||
                fail "$program is not linked with $library: it needs only $(tr '\n' ' ' <<<"$needed")"
            grep -q "^${runtime#*:}" <<<"$imported" ||
                fail "$program calls nothing of $library (${runtime#*:}*): its code is not instrumented"
        done
        note "$program: libasan and libubsan, and calls to both"
    done
    ;;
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
    for probe in clang-tidy:cppcoreguidelines-init-variables cppcheck:uninitvar; do
        tool=${probe%%:*}
        finding=${probe#*:}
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
