#!/usr/bin/env bash
# Every test of the build in BINARY_DIR, as ctest lists it for CONFIG
# (--show-only=json-v1), held to the fixed table below: its labels, the
# status that skips it, the five minutes it has, the emulator's fixture and
# what its command runs. A registration that loses one of them still runs
# and passes: a skip code of 1 makes a failure a skip, and a test without
# the fixture runs while Wine's server is down. A test whose name the table
# does not know is a unit test, and is held to that.
#
#   bash registration.sh
#
# CTEST and CMAKE name the tools (default: ctest, cmake); BINARY_DIR and
# CONFIG the build and its configuration.
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

ctest=${CTEST:-ctest}
cmake=${CMAKE:-cmake}
[[ -n ${BINARY_DIR:-} && -f $BINARY_DIR/CTestTestfile.cmake ]] ||
    fail "BINARY_DIR names no build tree with tests: ${BINARY_DIR:-unset}"

# NAME (a glob: the first row that matches), then what its registration
# must give: LABELS (sorted, "-" none), SKIP_RETURN_CODE ("-" not held),
# the fixture (required, or set up or cleaned up), and the command: a
# script of this folder run by bash, unit.sh (bash unit.sh -- ...), or "-"
# not held. Every test has TIMEOUT 300.
table='
Emulator.Setup                    -                -   setup:emulator    -
Emulator.Cleanup                  -                -   cleanup:emulator  -
Demo.*                            demo             77  emulator          script
Build.DefaultsTo*                 build,configure  77  emulator          script
Build.StopsWithoutGoogleTest      build,configure  77  emulator          script
Build.FortifiesEveryOptimised*    build,configure  77  emulator          script
Build.BuildsUnhardenedFor*        build,configure  77  emulator          script
Build.StopsOnARefusedFlag*        build,configure  77  emulator          script
Build.*                           build            77  emulator          script
Docs.*                            docs             77  emulator          script
Harness.*                         harness          77  emulator          script
Package.*                         package          77  emulator          script
Lint.ShellScripts                 lint             -   emulator          -
Lint.*                            lint             77  emulator          script
*                                 -                77  emulator          unit
'

# The listing, one line a test, its fields split by the unit separator:
# name, the command's first three words, then LABELS, SKIP_RETURN_CODE,
# TIMEOUT, FIXTURES_REQUIRED, FIXTURES_SETUP, FIXTURES_CLEANUP (lists
# joined by commas).
"$ctest" --test-dir "$BINARY_DIR" ${CONFIG:+-C "$CONFIG"} --show-only=json-v1 >"$WORK/tests.json" ||
    fail "ctest cannot list the tests of $BINARY_DIR"
cat >"$WORK/flatten.cmake" <<'EOF'
# Each test's own object is read from the listing once: string(JSON)
# parses all of its input every time.
file(READ "${JSON}" text)
string(ASCII 31 sep)
set(lines "")
string(JSON tests GET "${text}" tests)
string(JSON count LENGTH "${tests}")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON test GET "${tests}" ${index})
        string(JSON line GET "${test}" name)
        foreach(word RANGE 2)
            string(JSON value ERROR_VARIABLE missing GET "${test}" command ${word})
            if(missing)
                set(value "")
            endif()
            string(APPEND line "${sep}${value}")
        endforeach()
        set(fields LABELS SKIP_RETURN_CODE TIMEOUT FIXTURES_REQUIRED FIXTURES_SETUP FIXTURES_CLEANUP)
        foreach(field IN LISTS fields)
            set(value_${field} "")
        endforeach()
        string(JSON properties ERROR_VARIABLE missing LENGTH "${test}" properties)
        if(NOT missing AND properties GREATER 0)
            math(EXPR last_property "${properties} - 1")
            foreach(at RANGE ${last_property})
                string(JSON property GET "${test}" properties ${at})
                string(JSON name GET "${property}" name)
                string(JSON type TYPE "${property}" value)
                string(JSON value GET "${property}" value)
                if(type STREQUAL "ARRAY")
                    string(JSON items LENGTH "${property}" value)
                    set(value "")
                    if(items GREATER 0)
                        math(EXPR last_item "${items} - 1")
                        foreach(item RANGE ${last_item})
                            string(JSON element GET "${property}" value ${item})
                            if(item GREATER 0)
                                string(APPEND value ",")
                            endif()
                            string(APPEND value "${element}")
                        endforeach()
                    endif()
                endif()
                set(value_${name} "${value}")
            endforeach()
        endif()
        foreach(field IN LISTS fields)
            string(APPEND line "${sep}${value_${field}}")
        endforeach()
        string(APPEND lines "${line}\n")
    endforeach()
endif()
file(WRITE "${OUT}" "${lines}")
EOF
"$cmake" -DJSON="$WORK/tests.json" -DOUT="$WORK/tests" -P "$WORK/flatten.cmake" ||
    fail "cannot read ctest's listing of $BINARY_DIR (kept in $WORK/tests.json)"
[[ -s $WORK/tests ]] || fail "ctest lists no test in $BINARY_DIR"

# row NAME: the table's row for NAME, as "LABELS SKIP FIXTURE COMMAND".
row() {
    local pattern rest
    while read -r pattern rest; do
        # shellcheck disable=SC2053 # the table's NAME is a glob
        if [[ -n $pattern && $1 == $pattern ]]; then
            printf '%s\n' "$rest"
            return
        fi
    done <<<"$table"
}

wrong=()
units=0
emulator_tests=""
while IFS=$'\x1f' read -r name word0 word1 word2 labels skip timeout required setup cleanup; do
    read -r want_labels want_skip want_fixture want_command <<<"$(row "$name")"
    labels=$(tr ',' '\n' <<<"$labels" | sort | paste -sd, -)
    [[ $labels == "${want_labels/#-/}" ]] || wrong+=("$name: labels '$labels', not '${want_labels/#-/}'")
    [[ $want_skip == - || $skip == "$want_skip" ]] || wrong+=("$name: SKIP_RETURN_CODE '$skip', not $want_skip")
    [[ $timeout =~ ^300(\.0*)?$ ]] || wrong+=("$name: TIMEOUT '$timeout', not 300")
    fixtures="$required|$setup|$cleanup"
    case $want_fixture in
    setup:*) want="|${want_fixture#setup:}|" ;;
    cleanup:*) want="||${want_fixture#cleanup:}" ;;
    *) want="$want_fixture||" ;;
    esac
    [[ $fixtures == "$want" ]] ||
        wrong+=("$name: fixtures required|set up|cleaned up '$fixtures', not '$want'")
    case $want_command in
    script)
        [[ ${word0##*/} == bash && $word1 == "$TESTS_DIR"/*.sh && $word1 != "$TESTS_DIR/unit.sh" && -f $word1 ]] ||
            wrong+=("$name: runs '$word0 $word1', not bash and a script of $TESTS_DIR")
        ;;
    unit)
        units=$((units + 1))
        [[ ${word0##*/} == bash && $word1 == "$TESTS_DIR/unit.sh" && $word2 == -- ]] ||
            wrong+=("$name: runs '$word0 $word1 $word2', not bash $TESTS_DIR/unit.sh --")
        ;;
    esac
    [[ $name != Emulator.* ]] || emulator_tests+="$name"$'\n'
done <"$WORK/tests"
((units > 0)) || wrong+=("no unit test is registered")
# The fixture is set up and cleaned up, or neither.
emulator_tests=$(sort <<<"${emulator_tests%$'\n'}" | paste -sd' ' -)
[[ -z $emulator_tests || $emulator_tests == "Emulator.Cleanup Emulator.Setup" ]] ||
    wrong+=("the emulator's fixture has $emulator_tests, not Emulator.Setup and Emulator.Cleanup")

if [[ ${#wrong[@]} -gt 0 ]]; then
    printf '%s\n' "${wrong[@]}" >&2
    fail "${#wrong[@]} of the $(wc -l <"$WORK/tests") tests are not registered as the table says (above)"
fi
note "each of the $(wc -l <"$WORK/tests") tests is registered as the table says, $units of them unit tests"
