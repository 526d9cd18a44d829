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
# TARGET (linux, linux-big-endian or windows) and KIND (its kind of target
# for the hardening table, or "off"). After "--", the emulator that runs
# its programs, if any. CASE is one of:
#   defaults         nothing given: a Release build where the generator
#                    takes one build type, tests on, developer mode off, and
#                    no -Wall or -Werror on any source
#   no-googletest    tests on and no GoogleTest: configuring stops and
#                    names the package to install
#   subproject       a parent adds the project with add_subdirectory: its
#                    program links the model and runs, its cache, tests and
#                    packages stay its own, and its own source is compiled
#                    and linked with none of the project's settings
#   install          cmake --install puts exactly the files of
#                    data/installed-TARGET.txt, with their modes, in the
#                    build's install directories
#   fortify          KIND's flags in every optimised build type, in any
#                    case, and none in Debug; a Release whose flags do not
#                    optimise stops configuring
#   unknown-architecture
#                    for mips64el, which the table has no row for: with
#                    the default options the project configures, says so,
#                    builds unhardened (claiming nothing) and its program
#                    writes the transcript under qemu, and a consumer builds
#                    too; with -DFLACORINE_HARDENING=ON configuring stops
#   unknown-system   the same for another system (FreeBSD), with the host's
#                    compiler and tests off, built but not run
#   refused          a compiler that drops -fstack-protector-strong: the
#                    project stops configuring and names it; as a
#                    subproject it says so and builds unhardened, unless
#                    FLACORINE_HARDENING=ON asks
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=tests/hardening-table.sh
. "$TESTS_DIR/hardening-table.sh"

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
# says_unhardened KIND: fails unless the configure's output says, in one line,
# that the kind's hardening is not known here.
says_unhardened() {
    grep -Eq "^-- Hardening: none for $1 .*: its hardening is not known here" <<<"$output" ||
        fail "configuring for $1 does not say in one line that its hardening is not known here: $output"
}
# stops_when_asked ARG...: with -DFLACORINE_HARDENING=ON, configuring a fresh
# tree stops and says that the table has no row.
stops_when_asked() {
    fresh
    configure "$SOURCE_DIR" -DBUILD_TESTING=OFF -DFLACORINE_HARDENING=ON "$@"
    [[ $status -ne 0 ]] || fail "configuring with -DFLACORINE_HARDENING=ON did not stop: $output"
    said "has no row for this kind of target" ||
        fail "the stop with -DFLACORINE_HARDENING=ON does not say that the table has no row: $output"
}
# claims_nothing: the scratch tree's sources carry no flag of the table.
claims_nothing() {
    bash "$TESTS_DIR/flags.sh" hardening "$build/compile_commands.json" off Release >/dev/null ||
        fail "the build for a kind without a row is compiled with the table's flags (above)"
}

case $case in
defaults)
    configure "$SOURCE_DIR"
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
    for option in BUILD_TESTING FLACORINE_DEVELOPER_MODE; do
        ! has_cache $option || fail "the consumer's cache holds $option, which is not its own"
    done
    for file in CPackConfig.cmake CPackSourceConfig.cmake CTestTestfile.cmake flacorine/CTestTestfile.cmake; do
        [[ ! -e $build/$file ]] || fail "the consumer's build holds $file, which is not its own"
    done
    build_scratch "$CONFIG"
    # The consumer's own compile and link commands, as the build printed
    # them: none of the project's settings (Settings.cmake, developer mode,
    # the hardening table, PIE and the programs' link options) but, on
    # Windows, the stack protector's run-time support that the model's
    # objects need (libssp, linked by -fstack-protector-strong).
    compile=$(printed -c '(^|/)consumer\.cpp$') || fail "the build printed no compile of consumer.cpp: $output"
    link=$(printed -o '(^|/)consumer(\.exe)?$') || fail "the build printed no link of consumer: $output"
    hardening_all_flags
    settings=(-ffp-contract=off -std=c++17 -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wold-style-cast -Wdouble-promotion -Werror -fPIE -fPIC "${ALL_FLAGS[@]}")
    linked=(-pie "-Wl,-z,relro,-z,now" "-Wl,--dynamicbase,--nxcompat" -fstack-protector-strong)
    [[ $TARGET == windows ]] && linked=("${linked[@]:0:3}")
    mapfile -t words <<<"$compile"
    for word in "${words[@]}"; do
        [[ " ${settings[*]} " != *" $word "* ]] || fail "the consumer's own source is compiled with $word, the project's: ${words[*]}"
    done
    mapfile -t words <<<"$link"
    for word in "${words[@]}"; do
        [[ " ${linked[*]} " != *" $word "* ]] || fail "the consumer's program is linked with $word, the project's: ${words[*]}"
    done
    program=$(built consumer "$CONFIG")
    "${emulator[@]}" "$program" || fail "the consumer's program, linked with the model, exited with $?"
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
    ;;
fortify)
    # One tree, configured again for each build type: the probes run once.
    # A multi-configuration generator builds them all from one configure.
    types=(RelWithDebInfo MinSizeRel release Debug)
    if [[ $MULTI_CONFIG == 1 ]]; then
        configure "$SOURCE_DIR" -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
            "-DCMAKE_CONFIGURATION_TYPES=$(IFS=';' && echo "${types[*]}")"
        [[ $status -eq 0 ]] || fail "configuring for ${types[*]} failed: $output"
    fi
    for type in "${types[@]}"; do
        if [[ $MULTI_CONFIG != 1 ]]; then
            configure "$SOURCE_DIR" -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE="$type"
            [[ $status -eq 0 ]] || fail "configuring a $type build failed: $output"
        fi
        bash "$TESTS_DIR/flags.sh" hardening "$build/compile_commands.json" "${KIND:?}" "$type" >/dev/null ||
            fail "a $type build is not compiled as the table says (above)"
    done
    # What a first configuration that failed may leave: a Release with no
    # optimisation, where fortifying does nothing.
    if [[ $MULTI_CONFIG == 1 ]]; then release=-DCMAKE_CONFIGURATION_TYPES=Release; else release=-DCMAKE_BUILD_TYPE=Release; fi
    configure "$SOURCE_DIR" -DBUILD_TESTING=OFF "$release" -DCMAKE_CXX_FLAGS_RELEASE=
    [[ $status -ne 0 ]] || fail "a Release build with empty CMAKE_CXX_FLAGS_RELEASE configured, fortified and not optimised"
    said "needs optimisation" || fail "the stop for a Release build that does not optimise does not say why: $output"
    ;;
unknown-architecture)
    need mips64el-linux-gnuabi64-g++ g++-mips64el-linux-gnuabi64
    need qemu-mips64el qemu-user
    toolchain=$SOURCE_DIR/cmake/toolchains/linux-mips64el.cmake
    configure "$SOURCE_DIR" --toolchain "$toolchain" -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    [[ $status -eq 0 ]] || fail "configuring for mips64el with the default options failed: $output"
    says_unhardened linux-mips64el-gcc
    build_scratch Release
    claims_nothing
    expected_transcript linux "$WORK/expected"
    env -u LD_PRELOAD qemu-mips64el -L /usr/mips64el-linux-gnuabi64 "$(built flacorine Release)" >"$WORK/out" ||
        fail "the mips64el program exited with $?"
    same "$WORK/out" "$WORK/expected" "the mips64el program's output"
    # A consumer, with the default options too.
    fresh
    configure "$SOURCE_DIR/tests/consumer" --toolchain "$toolchain" -DFLACORINE_SOURCE_DIR="$SOURCE_DIR"
    [[ $status -eq 0 ]] || fail "configuring a consumer for mips64el failed: $output"
    says_unhardened linux-mips64el-gcc
    build_scratch Release --target consumer
    stops_when_asked --toolchain "$toolchain"
    ;;
unknown-system)
    configure "$SOURCE_DIR" -DCMAKE_SYSTEM_NAME=FreeBSD -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    [[ $status -eq 0 ]] || fail "configuring for FreeBSD with the default options failed: $output"
    says_unhardened "freebsd-[a-z0-9_]+"
    build_scratch Release
    claims_nothing
    stops_when_asked -DCMAKE_SYSTEM_NAME=FreeBSD
    ;;
refused)
    # The build's compiler, without the stack protector.
    cat >"$WORK/c++" <<EOF
#!/usr/bin/env bash
arguments=()
for argument in "\$@"; do
    [[ \$argument == -fstack-protector-strong ]] || arguments+=("\$argument")
done
exec "$CXX_COMPILER" "\${arguments[@]}"
EOF
    chmod +x "$WORK/c++"
    configure "$SOURCE_DIR" -DCMAKE_CXX_COMPILER="$WORK/c++" -DBUILD_TESTING=OFF
    [[ $status -ne 0 ]] || fail "configuring with a compiler that drops -fstack-protector-strong did not stop"
    said "does not take -fstack-protector-strong" || fail "the stop does not name -fstack-protector-strong: $output"
    fresh
    configure "$SOURCE_DIR/tests/consumer" -DCMAKE_CXX_COMPILER="$WORK/c++" -DFLACORINE_SOURCE_DIR="$SOURCE_DIR"
    [[ $status -eq 0 ]] || fail "as a subproject, a refused flag stopped the parent's configure: $output"
    grep -Eq '^-- Hardening: none for .*does not take -fstack-protector-strong' <<<"$output" ||
        fail "as a subproject, the refused flag is not said: $output"
    build_scratch "$CONFIG" --target consumer
    configure "$SOURCE_DIR/tests/consumer" -DCMAKE_CXX_COMPILER="$WORK/c++" -DFLACORINE_HARDENING=ON
    [[ $status -ne 0 ]] || fail "as a subproject asked for hardening, a refused flag did not stop"
    ;;
*) fail "unknown case $case" ;;
esac
note "$case: holds"
