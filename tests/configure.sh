#!/usr/bin/env bash
# Configures the project, or a consumer of it, in a scratch tree with the
# generator, compiler and toolchain of the build under test, and checks
# the outcome.
#
#   bash configure.sh CASE -- [EMULATOR...]
#
# The build under test is described by the environment: BINARY_DIR,
# GENERATOR, MAKE_PROGRAM, CXX_COMPILER, TOOLCHAIN (may be empty), CONFIG
# (its build type) and TARGET (linux or windows). After "--", the emulator
# that runs its programs, if any. CASE is one of:
#   release-default  no build type given: the build is Release
#   no-googletest    tests on and no GoogleTest: configuring stops and
#                    names the package to install
#   subproject       a parent adds the project with add_subdirectory: its
#                    program links the model and runs, and its cache,
#                    tests and packages stay its own
#   install          cmake --install puts exactly the files of
#                    data/installed-TARGET.txt, with their modes
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

case=$1
shift
[[ $# -gt 0 && $1 == -- ]] && shift
emulator=("$@")

build=$WORK/build
# configure SOURCE ARG...: sets status and output.
configure() {
    local source=$1
    shift
    local command=(cmake -S "$source" -B "$build" -G "$GENERATOR" -DCMAKE_CXX_COMPILER="$CXX_COMPILER")
    [[ -n $MAKE_PROGRAM ]] && command+=(-DCMAKE_MAKE_PROGRAM="$MAKE_PROGRAM")
    [[ -n $TOOLCHAIN ]] && command+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
    status=0
    output=$("${command[@]}" "$@" 2>&1) || status=$?
}
# cache NAME: the value of the scratch build's cache entry, or nothing.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
has_cache() { grep -q "^$1:" "$build/CMakeCache.txt"; }

case $case in
release-default)
    [[ $GENERATOR == *Multi-Config* ]] && skip "$GENERATOR builds every configuration; it takes no default"
    configure "$SOURCE_DIR" -DBUILD_TESTING=OFF
    [[ $status -eq 0 ]] || fail "configuring failed: $output"
    [[ "$(cache CMAKE_BUILD_TYPE)" == Release ]] ||
        fail "a build with no build type given is '$(cache CMAKE_BUILD_TYPE)', not Release"
    ;;
no-googletest)
    configure "$SOURCE_DIR" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DFLACORINE_GTEST_SOURCE_DIR=
    [[ $status -ne 0 ]] || fail "configuring with tests on and no GoogleTest did not stop"
    [[ $output == *libgtest-dev* ]] || fail "the stop without GoogleTest does not name the package to install: $output"
    ;;
subproject)
    configure "$SOURCE_DIR/tests/consumer" -DFLACORINE_SOURCE_DIR="$SOURCE_DIR"
    [[ $status -eq 0 ]] || fail "configuring the consumer failed: $output"
    [[ -z "$(cache CMAKE_BUILD_TYPE)" ]] || fail "the consumer's build type became '$(cache CMAKE_BUILD_TYPE)'"
    for option in BUILD_TESTING FLACORINE_DEVELOPER_MODE; do
        ! has_cache $option || fail "the consumer's cache holds $option, which is not its own"
    done
    for file in CPackConfig.cmake CPackSourceConfig.cmake CTestTestfile.cmake flacorine/CTestTestfile.cmake; do
        [[ ! -e $build/$file ]] || fail "the consumer's build holds $file, which is not its own"
    done
    output=$(cmake --build "$build" 2>&1) || fail "building the consumer failed: $output"
    program=$build/consumer
    [[ $TARGET == windows ]] && program+=.exe
    "${emulator[@]}" "$program" || fail "the consumer's program, linked with the model, exited with $?"
    ;;
install)
    output=$(cmake --install "$BINARY_DIR" --prefix "$WORK/root" --config "$CONFIG" 2>&1) ||
        fail "cmake --install failed: $output"
    (cd "$WORK/root" && find . -type f -printf '%m %P\n' | sed 's/^\([0-7]\{3\}\) /0\1 /' | sort -k2) >"$WORK/installed"
    grep -v '^#' "$TESTS_DIR/data/installed-${TARGET%-big-endian}.txt" >"$WORK/expected"
    diff -u "$WORK/expected" "$WORK/installed" >&2 || fail "cmake --install did not install what data/installed-${TARGET%-big-endian}.txt lists (above)"
    ;;
*) fail "unknown case $case" ;;
esac
note "$case: holds"
