#!/usr/bin/env bash
# Configures the project, or a consumer of it, in a scratch tree with the
# generator, compiler and toolchain of the build under test, and checks
# the outcome.
#
#   bash configure.sh CASE -- [EMULATOR...]
#
# The build under test is described by the environment: BINARY_DIR,
# GENERATOR, MAKE_PROGRAM, CXX_COMPILER, TOOLCHAIN (may be empty), CONFIG
# (its build type), MULTI_CONFIG (whether its generator builds several),
# TARGET (linux, linux-big-endian or windows). After "--", the emulator
# that runs its programs, if any. CASE is one of:
#   defaults         nothing given: a Release build where the generator
#                    takes one build type, tests on, developer mode off, and
#                    no -Wall or -Werror on any source
#   no-googletest    tests on and no GoogleTest: configuring stops and
#                    names the package to install
#   subproject       a parent adds the project with add_subdirectory: its
#                    program links the model and runs, its cache (no
#                    language standard, no install directories), tests and
#                    packages stay its own, and its own source is compiled
#                    as with nothing but the model's header directory and
#                    C++17; a parent with tests of its own (include(CTest))
#                    gets none of the project's, and looks for no GoogleTest
#   install          cmake --install puts exactly the files of
#                    data/installed-TARGET.txt, with their modes, in the
#                    build's install directories; each compressed one as
#                    gzip -9n makes it, the manual page dated by the newest
#                    changelog entry
#   other-system     for another system than Linux and Windows (FreeBSD),
#                    with the host's compiler and tests off: it configures
#                    and builds, says in one line that it makes no package,
#                    and cpack has no configuration to make one from
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

# What the caller's environment would give a configure or a compile that
# the cases do not: each sets what it means to.
unset CMAKE_BUILD_TYPE CMAKE_CONFIGURATION_TYPES CMAKE_EXPORT_COMPILE_COMMANDS CMAKE_GENERATOR CMAKE_TOOLCHAIN_FILE \
    CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

case=$1
shift
[[ $# -gt 0 && $1 == -- ]] && shift
emulator=("$@")

build=$WORK/build
# configure SOURCE ARG...: sets status and output. Configures with the
# build's compiler and toolchain unless the arguments name others.
configure() {
    local source=$1
    shift
    local command=(cmake -S "$source" -B "$build" -G "$GENERATOR")
    if [[ " $* " != *" -DCMAKE_CXX_COMPILER="* && " $* " != *" --toolchain "* ]]; then
        command+=(-DCMAKE_CXX_COMPILER="$CXX_COMPILER")
        [[ -n $TOOLCHAIN ]] && command+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
    fi
    [[ -n $MAKE_PROGRAM ]] && command+=(-DCMAKE_MAKE_PROGRAM="$MAKE_PROGRAM")
    status=0
    output=$("${command[@]}" "$@" 2>&1) || status=$?
}
# said TEXT: whether the configure's output says TEXT, however CMake
# wrapped its lines.
said() { [[ "$(tr -s ' \n' '  ' <<<"$output")" == *"$1"* ]]; }
# fresh: the next configure starts a new tree.
fresh() { rm -rf "$build"; }
# cache NAME: the value of the scratch build's cache entry, or nothing.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
has_cache() { grep -q "^$1:" "$build/CMakeCache.txt"; }
# built NAME CONFIG: where the scratch build puts the program NAME.
built() {
    local path=$build
    [[ $MULTI_CONFIG == 1 ]] && path+=/$2
    path+=/$1
    [[ $TARGET == windows ]] && path+=.exe
    printf '%s\n' "$path"
}
# build_scratch CONFIG [ARG...]: builds the scratch tree, verbose: sets
# output.
build_scratch() {
    output=$(cmake --build "$build" --config "$1" --verbose "${@:2}" 2>&1) || fail "building $build failed: $output"
}
# printed FLAG REGEX: the first command of the build's output in which FLAG
# is followed by a path that REGEX matches, one word a line, as the shell
# reads it: a path with a space or a bracket comes quoted.
printed() {
    local line words i
    while IFS= read -r line; do
        mapfile -t words < <(xargs printf '%s\n' <<<"$line" 2>/dev/null)
        for ((i = 0; i + 1 < ${#words[@]}; i++)); do
            if [[ ${words[i]} == "$1" && ${words[i + 1]} =~ $2 ]]; then
                printf '%s\n' "${words[@]}"
                return 0
            fi
        done
    done <<<"$output"
    return 1
}
case $case in
defaults)
    # Where to read the flags from; it changes no default.
    configure "$SOURCE_DIR" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    [[ $status -eq 0 ]] || fail "configuring with nothing given failed: $output"
    if [[ $MULTI_CONFIG != 1 ]]; then
        [[ "$(cache CMAKE_BUILD_TYPE)" == Release ]] ||
            fail "a build with no build type given is '$(cache CMAKE_BUILD_TYPE)', not Release"
    fi
    [[ "$(cache BUILD_TESTING)" == ON ]] || fail "with nothing given, BUILD_TESTING is '$(cache BUILD_TESTING)', not ON"
    [[ "$(cache FLACORINE_DEVELOPER_MODE)" == OFF ]] ||
        fail "with nothing given, FLACORINE_DEVELOPER_MODE is '$(cache FLACORINE_DEVELOPER_MODE)', not OFF"
    [[ -f $build/compile_commands.json ]] || fail "with tests on, configuring wrote no compile_commands.json"
    # The project's sources' commands; a GoogleTest built alongside has its own.
    warnings=$(awk -v source="\"$SOURCE_DIR/" '/"command":/ { command = $0 }
        /"file":/ && (index($0, source "src/") || index($0, source "tests/")) { print command }' "$build/compile_commands.json" |
        tr ' ' '\n' | grep -Ex -- '-Wall|-Werror' | sort -u | tr '\n' ' ') || true
    [[ -z $warnings ]] || fail "with nothing given, sources are compiled with ${warnings% }"
    ;;
no-googletest)
    configure "$SOURCE_DIR" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DFLACORINE_GTEST_SOURCE_DIR=
    [[ $status -ne 0 ]] || fail "configuring with tests on and no GoogleTest did not stop"
    [[ $output == *libgtest-dev* ]] || fail "the stop without GoogleTest does not name the package to install: $output"
    ;;
subproject)
    # A multi-configuration consumer builds this tree's configuration.
    configurations=()
    [[ $MULTI_CONFIG == 1 ]] && configurations=(-DCMAKE_CONFIGURATION_TYPES="$CONFIG")
    configure "$SOURCE_DIR/tests/consumer" -DFLACORINE_SOURCE_DIR="$SOURCE_DIR" "${configurations[@]}"
    [[ $status -eq 0 ]] || fail "configuring the consumer failed: $output"
    [[ -z "$(cache CMAKE_BUILD_TYPE)" ]] || fail "the consumer's build type became '$(cache CMAKE_BUILD_TYPE)'"
    for option in BUILD_TESTING FLACORINE_DEVELOPER_MODE CMAKE_CXX_STANDARD; do
        ! has_cache $option || fail "the consumer's cache holds $option, which is not its own"
    done
    ! grep '^CMAKE_INSTALL_[A-Z]*DIR:' "$build/CMakeCache.txt" >&2 ||
        fail "the consumer's cache holds install directories (above), which are not its own"
    for file in CPackConfig.cmake CPackSourceConfig.cmake CTestTestfile.cmake flacorine/CTestTestfile.cmake; do
        [[ ! -e $build/$file ]] || fail "the consumer's build holds $file, which is not its own"
    done
    build_scratch "$CONFIG"
    # The consumer's own compile command, as the build printed it, is the
    # one of the same source given only the model's header directory and
    # C++17 (the consumer's target alone): nothing else of the project's.
    # Ninja's progress ([1/7]) is no word of the command.
    compile=$(printed -o '(^|/)consumer\.dir/.*consumer\.cpp\.o(bj)?$' | grep -v '^\[[0-9]*/[0-9]*\]$') ||
        fail "the build printed no compile of consumer.cpp: $output"
    alone=$(printed -o '(^|/)alone\.dir/.*consumer\.cpp\.o(bj)?$' | grep -v '^\[[0-9]*/[0-9]*\]$') ||
        fail "the build printed no compile of the target alone: $output"
    [[ "${alone//alone.dir/consumer.dir}" == "$compile" ]] ||
        fail "linking the model changes the consumer's compile:"$'\n'"$(diff <(echo "${alone//alone.dir/consumer.dir}") <(echo "$compile"))"
    program=$(built consumer "$CONFIG")
    "${emulator[@]}" "$program" || fail "the consumer's program, linked with the model, exited with $?"
    fresh
    configure "$SOURCE_DIR/tests/consumer" -DFLACORINE_SOURCE_DIR="$SOURCE_DIR" -DCONSUMER_TESTING=ON "${configurations[@]}"
    [[ $status -eq 0 ]] || fail "configuring the consumer with its tests on failed: $output"
    ! has_cache GTest_DIR || fail "the consumer with its tests on looked for GoogleTest, which is not its own"
    listed=$(ctest --test-dir "$build" -N 2>&1) || true
    grep -qx 'Total Tests: 0' <<<"$listed" || fail "the consumer with its tests on got flacorine's tests: $listed"
    ;;
install)
    # The build's install directories, relative to the prefix or not.
    dirs=$(sed -n 's/^CMAKE_INSTALL_\(BINDIR\|DOCDIR\|MANDIR\):[A-Z]*=/\1 /p' "$BINARY_DIR/CMakeCache.txt")
    dir() {
        local value
        value=$(awk -v name="$1" '$1 == name { sub(/^[^ ]* /, ""); print }' <<<"$dirs")
        value=${value:-$2}
        if [[ $value == /* ]]; then printf '%s\n' "${value#/}"; else printf 'prefix/%s\n' "$value"; fi
    }
    output=$(DESTDIR=$WORK/root cmake --install "$BINARY_DIR" --prefix /prefix --config "$CONFIG" 2>&1) ||
        fail "cmake --install failed: $output"
    (cd "$WORK/root" && find . -type f -printf '%m %P\n' | sed 's/^\([0-7]\{3\}\) /0\1 /' | sort -k2) >"$WORK/installed"
    # The fixed list's default layout, moved to those directories.
    list=data/installed-${TARGET%-big-endian}.txt
    if [[ $TARGET == windows ]]; then
        bin=$(dir BINDIR .) doc=$(dir DOCDIR .)
        grep -v '^#' "$TESTS_DIR/$list" | awk -v bin="$bin" -v doc="$doc" '
            { mode = $1; path = $2; to = (path ~ /\.exe$/) ? bin : doc; print mode, to "/" path }'
    else
        bin=$(dir BINDIR bin) doc=$(dir DOCDIR share/doc/flacorine) man=$(dir MANDIR share/man)
        grep -v '^#' "$TESTS_DIR/$list" | awk -v bin="$bin" -v doc="$doc" -v man="$man" '
            { mode = $1; path = $2
              if (sub(/^bin\//, "", path)) path = bin "/" path
              else if (sub(/^share\/doc\/flacorine\//, "", path)) path = doc "/" path
              else if (sub(/^share\/man\//, "", path)) path = man "/" path
              print mode, path }'
    fi | sed 's#/\./#/#; s#/\.$##' | sort -k2 >"$WORK/expected"
    diff -u "$WORK/expected" "$WORK/installed" >&2 || fail "cmake --install did not install what $list lists (above), in the build's install directories"
    # A compressed file's bytes are its text's alone: gzip -9n of it gives
    # them back (no name, no time in the header).
    while read -r _ path; do
        [[ $path != *.gz ]] || gzip -dc "$WORK/root/$path" | gzip -9n | cmp -s - "$WORK/root/$path" ||
            fail "$path is not what gzip -9n makes of its text: its header keeps a name or a time"
    done <"$WORK/installed"
    # The manual page is dated as the newest changelog entry is signed.
    if [[ $TARGET != windows ]]; then
        signed=$(sed -n '0,/^ -- /s/^ -- .*>  [A-Z][a-z][a-z], \([0-9]* [A-Z][a-z]* [0-9]*\) .*/\1/p' "$SOURCE_DIR/debian/changelog")
        dated=$(gzip -dc "$WORK/root/$(dir MANDIR share/man)/man1/flacorine.1.gz" | sed -n 's/^\.TH [^ ]* [^ ]* \([^ ]*\) .*/\1/p')
        [[ $dated == "$(date -u -d "$signed" +%F)" ]] ||
            fail "the installed manual page is dated $dated, and the changelog's newest entry $signed"
        # It names the documentation's folder where it is installed.
        named=$(gzip -dc "$WORK/root/$(dir MANDIR share/man)/man1/flacorine.1.gz" | sed -n '/^\.SH SEE ALSO/,$s/^\.IR \(\/[^ ]*\) :$/\1/p')
        [[ -n $named && -f "$WORK/root$named/README.md" ]] ||
            fail "the installed manual page's SEE ALSO names ${named:-no folder}, where the README is not installed"
    fi
    ;;
other-system)
    configure "$SOURCE_DIR" -DCMAKE_SYSTEM_NAME=FreeBSD -DBUILD_TESTING=OFF
    [[ $status -eq 0 ]] || fail "configuring for FreeBSD with the default options failed: $output"
    grep -Eq '^-- Packaging: none for FreeBSD' <<<"$output" ||
        fail "configuring for FreeBSD does not say in one line that it makes no package: $output"
    [[ ! -e $build/CPackConfig.cmake ]] || fail "configuring for FreeBSD wrote a CPack configuration"
    build_scratch Release
    ;;
*) fail "unknown case $case" ;;
esac
note "$case: holds"
