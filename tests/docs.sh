#!/usr/bin/env bash
# What the documentation quotes, checked against where each fact is kept.
#
#   docs.sh transcript     README.md's transcript block is the golden file,
#                          and the sizes it gives are that file's (with LF
#                          and CR LF)
#   docs.sh version        no doc gives the project's version, nor a package
#                          name with a version in it: the next release would
#                          leave them behind
#   docs.sh manual         every file the manual page points to is one that
#                          the package installs (data/installed-linux.txt)
#   docs.sh cmake-minimum  every "CMake X.Y or newer" is CMakeLists.txt's
#                          cmake_minimum_required, and every "X.Y for the
#                          (workflow) presets" CMakePresets.json's minimum
#   docs.sh options        every option of a quoted cmake, ctest or cpack
#                          command is one that the tool's own usage lists
#                          (for cmake, that of its mode: --build, --install,
#                          --workflow); -E and -P end the check of a command
#   docs.sh packages       every apt-get install of the docs installs exactly
#                          one group of docs/debian-packages.txt, every group
#                          is installed by one, and every architecture is
#                          added; every line of the list that is not blank
#                          or a comment reads as a group (package-list.sh,
#                          which CI reads it with too)
#   docs.sh needs          every package that a script names in a need, or in
#                          a "(Debian: PACKAGE)", is in docs/debian-packages.txt,
#                          or is one of a fixed few: those every Debian has
#                          and those a listed package depends on
#   docs.sh apt-lists      every package of docs/debian-packages.txt is in
#                          apt's lists: skips on a machine that has none
#   docs.sh workflows      every `cmake --workflow --preset NAME` quoted is a
#                          workflow preset, and every workflow preset is
#                          quoted; no preset is in two rows of the docs'
#                          tables; no other command builds in a preset's
#                          tree, out/NAME
#   docs.sh test-names     README.md runs some test by name, and every -R of
#                          its ctest commands matches a test of the build in
#                          BINARY_DIR, which is one like the README's (native)
#   docs.sh labels         every -L or -LE of a ctest command of the docs, or
#                          of a `span` that starts with one, matches a label
#                          of the build in BINARY_DIR or one that only other
#                          configurations have (lint, package)
#   docs.sh links          every file a doc links to exists, and so does the
#                          heading that its #anchor names; a doc may link to
#                          nothing
#   docs.sh quick-start    README.md's first build command comes within its
#                          first 60 lines, after an apt-get install and
#                          before any workflow, package or architecture
#                          command
#
# The docs are the Markdown files at the root of the source. CMAKE, CTEST
# and CPACK name the tools (default: cmake, ctest, cpack); CMAKE also reads
# CMakePresets.json, with the same script as CI (.ci/presets.cmake).
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=tests/package-list.sh
. "$TESTS_DIR/package-list.sh"

cd "$SOURCE_DIR"
docs=(*.md)
[[ -f README.md ]] || fail "no README.md in $SOURCE_DIR"
cmake=${CMAKE:-cmake}
ctest=${CTEST:-ctest}
cpack=${CPACK:-cpack}
list=docs/debian-packages.txt

# The docs' text as "FILE:LINE:KIND:text": in a fenced block (KIND code),
# indented in a list or not, each line, joined to the next where a backslash continues it; elsewhere
# (KIND prose) each paragraph as one line, so that a command in backquotes
# broken over two lines is read whole, and each row of a table.
quoted_lines() {
    awk 'function flush() { if (text != "") print file ":" start ":" kind ":" text; text = "" }
         FNR == 1 { flush(); fenced = 0; joining = 0 }
         /^[[:space:]]*```/ { flush(); fenced = !fenced; next }
         fenced { if (!joining) { file = FILENAME; start = FNR; kind = "code" } else text = text " "
                  text = text $0; joining = sub(/\\$/, "", text); if (!joining) flush(); next }
         /^[[:space:]]*$/ { flush(); next }
         /^\|/ { flush(); print FILENAME ":" FNR ":prose:" $0; next }
         { if (text == "") { file = FILENAME; start = FNR; kind = "prose"; text = $0 } else text = text " " $0 }
         END { flush() }' "${docs[@]}"
}

# The shell the docs quote, as "FILE:LINE|text": each line of a fenced
# block, and each `span` of prose or of a table row.
shell_text() {
    quoted_lines | awk '{ match($0, /^[^:]*:[0-9]*:/); where = substr($0, 1, RLENGTH - 1)
                          rest = substr($0, RLENGTH + 1); kind = rest; sub(/:.*/, "", kind); sub(/^[a-z]*:/, "", rest)
                          if (kind == "code") { print where "|" rest; next }
                          n = split(rest, part, "`")
                          for (i = 2; i <= n; i += 2) print where "|" part[i] }'
}

# The options that a tool's usage (on standard input) lists, one a line:
# from each line that starts with one, every name before its description.
usage_options() {
    awk '/^[[:space:]]*-/ { line = $0; sub(/^[[:space:]]+/, "", line); sub(/=[[:space:]].*/, "", line)
                            n = split(line, word, /[ ,]+/)
                            for (i = 1; i <= n; i++) if (word[i] ~ /^--?[A-Za-z]/) {
                                name = word[i]; sub(/\[.*/, "", name); sub(/=<.*/, "", name); print name } }'
}

# The value of each option named (-R --tests-regex ...) of a quoted ctest
# command, as "FILE:LINE|VALUE". A `span` that starts with one of them is
# a ctest command's options (`-L demo`).
ctest_values() {
    shell_text | awk -v names=" $* " '{ p = index($0, "|"); where = substr($0, 1, p - 1)
        n = split(substr($0, p + 1), w, /[[:space:]]+/); j = 1; while (j <= n && w[j] == "") j++
        command = index(names, " " w[j] " ") > 0
        for (i = j; i <= n; i++) {
            if (w[i] == "ctest") command = 1
            else if (w[i] ~ /^(&&|\|\||\||;)$/) command = 0
            else if (command) {
                option = w[i]; value = ""
                if (option ~ /^--[a-z-]+=/) { value = substr(option, index(option, "=") + 1); sub(/=.*/, "", option) }
                else if (i < n) value = w[i + 1]
                gsub(/["\047`;)]/, "", value)
                if (index(names, " " option " ") && value != "") print where "|" value
            } } }'
}

# docs/debian-packages.txt as package-list.sh reads it: its groups as
# "NAME|PACKAGE ..." in $WORK/groups, its architectures in
# $WORK/architectures. Fails where a line is no group, or is left out.
read_package_list() {
    package_groups "$list" >"$WORK/list" || fail "$list has lines (above) that are no group"
    lines=$(grep -cvE '^[[:space:]]*(#|$)' "$list") || true
    (($(wc -l <"$WORK/list") == lines)) ||
        fail "$list has $lines lines that are not blank or a comment, and reads as $(wc -l <"$WORK/list") groups"
    grep -v '^architectures|' "$WORK/list" >"$WORK/groups" || fail "$list has no group"
    sed -n 's/^architectures|//p' "$WORK/list" >"$WORK/architectures"
}

# ctest_lists OPTION SED FILE: what ctest lists of the build in BINARY_DIR
# given OPTION (-N, --print-labels), one a line as SED prints it. With
# CONFIG, a multi-config tree's configuration under test.
ctest_lists() {
    [[ -n ${BINARY_DIR:-} && -f $BINARY_DIR/CTestTestfile.cmake ]] ||
        fail "BINARY_DIR names no build tree with tests: ${BINARY_DIR:-unset}"
    "$ctest" --test-dir "$BINARY_DIR" ${CONFIG:+-C "$CONFIG"} "$1" | sed -n "$2" >"$3"
    [[ -s $3 ]] || fail "ctest $1 lists nothing in $BINARY_DIR"
}

# each_matches QUOTED KNOWN WHAT: fails unless the regex of each
# "WHERE|REGEX" line of QUOTED matches a line of KNOWN, as ctest matches.
each_matches() {
    while IFS='|' read -r where regex; do
        grep -qE -- "$regex" "$2" || fail "$where runs the tests $3 $regex, and there is none"
    done <"$1"
}

case ${1:-} in
transcript)
    # The block between the line "```text" and the next "```".
    awk '/^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md >"$WORK/block.txt"
    [[ -s "$WORK/block.txt" ]] || fail "README.md has no \`\`\`text block"
    same "$WORK/block.txt" "$GOLDEN" "README.md's transcript block"
    lines=$(wc -l <"$GOLDEN")
    bytes=$(wc -c <"$GOLDEN")
    quoted_lines | grep '^README\.md:[0-9]*:prose:' >"$WORK/prose" || true
    for phrase in "$lines lines, $bytes bytes" "CR LF ($((bytes + lines)) bytes)"; do
        grep -qF "$phrase" "$WORK/prose" || fail "README.md does not say \"$phrase\", the transcript's size"
    done
    ;;
version)
    # The version that project() gives in CMakeLists.txt.
    version=$(tr '\n' ' ' <CMakeLists.txt | grep -oE 'project\([^)]*\)' | grep -oE 'VERSION +[0-9][0-9.]*' |
        awk 'NR == 1 { print $2 }') || true
    [[ -n $version ]] || fail "CMakeLists.txt's project() gives no VERSION"
    ! grep -nwF -- "$version" "${docs[@]}" >&2 || fail "the docs give the version $version (above)"
    ! grep -nE 'flacorine([-_][0-9]| \([0-9])' "${docs[@]}" >&2 || fail "the docs name a versioned package (above)"
    ;;
manual)
    page=docs/flacorine.1.in
    table=$TESTS_DIR/data/installed-linux.txt
    # The documentation folder is the README's, in the table.
    docdir=$(awk '$2 ~ /\/README\.md$/ { sub(/\/README\.md$/, "", $2); print $2 }' "$table")
    [[ -n $docdir ]] || fail "$table installs no README.md"
    # The files the page points to: each argument of .I or .IR in SEE ALSO,
    # the README by the path that installing fills in, and any Markdown file
    # named anywhere in it.
    sed -n '/^\.SH SEE ALSO/,/^\.SH [^S]/p' "$page" | awk '/^\.IR? / { print $2 }' |
        sed 's/^[$]{FLACORINE_README}$/README.md/' >"$WORK/named"
    grep -qxF README.md "$WORK/named" || fail "$page's SEE ALSO does not point to the README (\${FLACORINE_README})"
    grep -oE '[A-Za-z0-9_.-]+\.md\b' "$page" >>"$WORK/named" || true
    sort -u -o "$WORK/named" "$WORK/named"
    while read -r name; do
        awk '{ print $2 }' "$table" | grep -qxF "$docdir/$name" ||
            fail "$page points to $name, which the package does not install in $docdir ($table)"
    done <"$WORK/named"
    note "the manual page points to $(tr '\n' ' ' <"$WORK/named")"
    ;;
cmake-minimum)
    required=$(grep -oE '^cmake_minimum_required\(VERSION [0-9]+\.[0-9]+' CMakeLists.txt | grep -oE '[0-9]+\.[0-9]+$') ||
        fail "CMakeLists.txt has no cmake_minimum_required(VERSION X.Y)"
    cat >"$WORK/presets-minimum.cmake" <<'EOF'
file(READ "${FILE}" presets)
string(JSON major GET "${presets}" cmakeMinimumRequired major)
string(JSON minor GET "${presets}" cmakeMinimumRequired minor)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${major}.${minor}")
EOF
    presets=$("$cmake" -DFILE="$SOURCE_DIR/CMakePresets.json" -P "$WORK/presets-minimum.cmake")
    [[ $presets =~ ^[0-9]+\.[0-9]+$ ]] || fail "CMakePresets.json has no cmakeMinimumRequired: $presets"
    quoted_lines | grep ':prose:' >"$WORK/prose"
    for_presets=' for (the |a )?(workflow )?presets?'
    grep -oE "CMake [0-9]+\.[0-9]+ or newer($for_presets)?" "$WORK/prose" | grep -vE "$for_presets\$" |
        grep -oE '[0-9]+\.[0-9]+' >"$WORK/project-quoted" || true
    grep -oE "[0-9]+\.[0-9]+( or newer)?$for_presets" "$WORK/prose" |
        grep -oE '^[0-9]+\.[0-9]+' >"$WORK/presets-quoted" || true
    [[ -s $WORK/project-quoted ]] || fail "the docs never say \"CMake $required or newer\""
    [[ -s $WORK/presets-quoted ]] || fail "the docs never say \"$presets for the workflow presets\""
    ! grep -vxF "$required" "$WORK/project-quoted" >&2 ||
        fail "the docs quote the CMake minimum above, and CMakeLists.txt requires $required"
    ! grep -vxF "$presets" "$WORK/presets-quoted" >&2 ||
        fail "the docs quote the presets' CMake minimum above, and CMakePresets.json requires $presets"
    note "the docs quote CMake $required, and $presets for the presets"
    ;;
options)
    # Each command's options as "WHERE|KEY|OPTION", KEY the tool and, for
    # cmake, its mode. A command starts at the tool's name, after any of
    # ( $( ' " that wrap it, and ends at && || | ; or at the word that
    # closes what wrapped it. After -- the words are the native tool's.
    shell_text | awk '{ p = index($0, "|"); where = substr($0, 1, p - 1); text = substr($0, p + 1)
        sub(/(^|[[:space:]])#.*/, "", text)
        n = split(text, w, /[[:space:]]+/); tool = ""
        for (i = 1; i <= n; i++) {
            word = w[i]
            if (word == "") continue
            if (tool == "") {
                bare = word; closer = ""
                while (bare ~ /^[$("'\''`]/) {
                    c = substr(bare, 1, 1); if (c == "(") closer = ")"; else if (c != "$") closer = c
                    bare = substr(bare, 2) }
                sub(/[)"'\''`;]+$/, "", bare)
                if (bare ~ /^(cmake|ctest|cpack)$/) { tool = bare; key = bare; first = 1; checking = 1 }
                continue
            }
            if (word ~ /^(&&|\|\||\||;)$/) { tool = ""; continue }
            ends = word ~ /;$/ || (closer != "" && substr(word, length(word)) == closer)
            bare = word; sub(/^["'\'']+/, "", bare); sub(/[)"'\''`;]+$/, "", bare)
            if (bare == "--") checking = 0
            if (checking && bare ~ /^-/) {
                if (first && tool == "cmake" && bare ~ /^--(build|install|workflow)$/) key = "cmake" bare
                else print where "|" key "|" bare
                if (tool == "cmake" && bare ~ /^-[EP]$/) checking = 0
            }
            first = 0
            if (ends) tool = ""
        } }' >"$WORK/quoted"
    [[ -s $WORK/quoted ]] || fail "the docs quote no option of cmake, ctest or cpack"
    # Each tool's usage, read from the tool itself: cmake's modes print
    # theirs when given nothing else, and exit non-zero.
    { "$cmake" --help || true; } | usage_options >"$WORK/options-cmake"
    for mode in build install workflow; do
        { "$cmake" "--$mode" 2>&1 || true; } | usage_options >"$WORK/options-cmake--$mode"
    done
    { "$ctest" --help || true; } | usage_options >"$WORK/options-ctest"
    { "$cpack" --help || true; } | usage_options >"$WORK/options-cpack"
    for key in cmake cmake--build cmake--install cmake--workflow ctest cpack; do
        grep -qx -- '--[a-z]*' "$WORK/options-$key" || fail "no usage with options from ${key/--/ --}"
    done
    while IFS='|' read -r where key option; do
        # As written; up to its "="; or a short option with its value
        # attached (-DVAR=VALUE, -j4).
        grep -qxF -e "$option" -e "${option%%=*}" "$WORK/options-$key" && continue
        [[ $option != --* ]] && grep -qxF -- "${option:0:2}" "$WORK/options-$key" && continue
        fail "$where quotes ${key/--/ --} $option, an option that ${key/--/ --} does not have"
    done <"$WORK/quoted"
    note "$(wc -l <"$WORK/quoted") options of cmake, ctest and cpack, each as the tool lists it"
    ;;
packages)
    read_package_list
    # Each apt-get install of the docs as "WHERE|pkg pkg ...": the words after
    # "install" up to the end of the command, options and a package file
    # given by its path (./out/...deb) left out.
    # A mention of the command in prose, with no package, is not one.
    quoted_lines | grep -o '^[^:]*:[0-9]*:[a-z]*:\|apt-get install[^`&;|]*' |
        awk '/^[^:]*:[0-9]*:[a-z]*:$/ { split($0, at, ":"); where = at[1] ":" at[2]; kind = at[3]; next }
             { words = ""; paths = 0
               for (i = 3; i <= NF; i++)
                   if ($i ~ /\//) paths++; else if ($i !~ /^-/) words = words " " $i
               if (words != "" || (kind == "code" && !paths)) print where "|" substr(words, 2) }' >"$WORK/installs"
    [[ -s "$WORK/installs" ]] || fail "the docs hold no apt-get install"
    # Every install is one group, package for package, in its order.
    cut -d'|' -f2 "$WORK/groups" >"$WORK/group-packages"
    while IFS='|' read -r where packages; do
        grep -qxF "$packages" "$WORK/group-packages" ||
            fail "$where installs \"$packages\", which is no group of $list"
    done <"$WORK/installs"
    # Every group is installed somewhere.
    while IFS='|' read -r name packages; do
        cut -d'|' -f2 "$WORK/installs" | grep -qxF "$packages" ||
            fail "no apt-get install of the docs installs the group $name of $list: $packages"
    done <"$WORK/groups"
    read -ra architectures <<<"$(cat "$WORK/architectures")"
    for architecture in "${architectures[@]}"; do
        grep -qF "dpkg --add-architecture $architecture" "${docs[@]}" ||
            fail "the docs never add the architecture $architecture (dpkg --add-architecture $architecture)"
    done
    ;;
apt-lists)
    need apt-cache apt
    need dpkg dpkg
    eval "$(apt-config shell lists Dir::State::Lists/d)"
    compgen -G "${lists:-/var/lib/apt/lists/}*_Packages*" >/dev/null ||
        skip "this machine has no apt lists to look the packages up in (apt-get update makes them)"
    read_package_list
    read -ra packages <<<"$(cut -d'|' -f2 "$WORK/groups" | tr '\n' ' ')"
    # One of the machine's own architecture is looked up by its name, as apt
    # names it. One of an architecture dpkg does not know here (a machine
    # that followed only the quick start has no i386) is in no list apt
    # has: it is left out, and said so; CI adds every architecture first.
    own=$(dpkg --print-architecture)
    known=" $own $(dpkg --print-foreign-architectures | tr '\n' ' ') "
    names=()
    unknown=()
    for package in "${packages[@]}"; do
        if [[ $package != *:* || ${package#*:} == "$own" ]]; then
            names+=("${package%%:*}")
        elif [[ $known == *" ${package#*:} "* ]]; then
            names+=("$package")
        else
            unknown+=("$package")
        fi
    done
    # apt-cache policy leaves out a name it does not know, and gives no
    # candidate for one with no version to install.
    apt-cache policy "${names[@]}" 2>/dev/null |
        awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^  Candidate: / && $2 != "(none)" { print name }' |
        sort -u >"$WORK/found"
    missing=()
    for name in "${names[@]}"; do
        grep -qxF -- "$name" "$WORK/found" || missing+=("$name")
    done
    ((${#missing[@]} == 0)) || fail "$list names packages that apt's lists do not have: ${missing[*]}"
    note "apt's lists have every package of $list (${#names[@]})"
    [[ ${#unknown[@]} -eq 0 ]] ||
        note "not looked up, their architectures being unknown to dpkg here: ${unknown[*]}"
    ;;
workflows)
    # The presets, as CI finds them.
    "$cmake" -P .ci/presets.cmake >"$WORK/presets"
    "$cmake" -DKIND=configurePresets -P .ci/presets.cmake >"$WORK/configure-presets"
    [[ -s "$WORK/presets" ]] || fail "CMakePresets.json has no workflow preset"
    quoted_lines | grep -o '^[^:]*:[0-9]*:[a-z]*:\|cmake --workflow --preset [A-Za-z0-9_-]*' |
        awk '/^[^:]*:[0-9]*:[a-z]*:$/ { split($0, at, ":"); where = at[1] ":" at[2]; next }
             { print where "|" $4 }' >"$WORK/quoted"
    while IFS='|' read -r where preset; do
        grep -qxF "$preset" "$WORK/presets" ||
            fail "$where runs the workflow preset \"$preset\", which CMakePresets.json does not have"
    done <"$WORK/quoted"
    while read -r preset; do
        cut -d'|' -f2 "$WORK/quoted" | grep -qxF "$preset" ||
            fail "the docs never run the workflow preset $preset (cmake --workflow --preset $preset)"
    done <"$WORK/presets"
    # The list of presets is one: no preset in two rows of a table.
    quoted_lines | awk -F: '$3 == "prose" && $4 ~ /^\|/ { row = $0; sub(/^[^:]*:[0-9]*:prose:/, "", row)
                                while (match(row, /--preset [A-Za-z0-9_-]+/)) {
                                    print substr(row, RSTART + 9, RLENGTH - 9) "|" $1 ":" $2
                                    row = substr(row, RSTART + RLENGTH) } }' | sort >"$WORK/rows"
    cut -d'|' -f1 "$WORK/rows" | uniq -d >"$WORK/twice"
    while read -r preset; do
        fail "the preset $preset is in two rows of the docs' tables: $(grep "^$preset|" "$WORK/rows" | cut -d'|' -f2 | tr '\n' ' ')"
    done <"$WORK/twice"
    # A command's own build tree must not be a configure preset's: CMake
    # refuses to configure one tree with two generators.
    quoted_lines | grep -o '^[^:]*:[0-9]*:[a-z]*:\|-B out/[A-Za-z0-9_-]*' |
        awk '/^[^:]*:[0-9]*:[a-z]*:$/ { split($0, at, ":"); where = at[1] ":" at[2]; next }
             { sub(/^-B out\//, ""); print where "|" $0 }' >"$WORK/trees"
    while IFS='|' read -r where tree; do
        ! grep -qxF "$tree" "$WORK/configure-presets" ||
            fail "$where builds in out/$tree, the build tree of the preset $tree"
    done <"$WORK/trees"
    ;;
test-names)
    ctest_lists -N 's/^ *Test *#[0-9]*: //p' "$WORK/names"
    ctest_values -R --tests-regex | grep '^README\.md:' >"$WORK/regexes" ||
        fail "README.md runs no test by name (ctest -R NAME), or this check no longer reads it"
    each_matches "$WORK/regexes" "$WORK/names" "that match"
    note "each test README.md names is one of the $(wc -l <"$WORK/names") tests of the build"
    ;;
labels)
    ctest_lists --print-labels 's/^  //p' "$WORK/labels"
    # Registered only where the lint configuration or a package preset builds.
    printf '%s\n' lint package >>"$WORK/labels"
    ctest_values -L --label-regex -LE --label-exclude >"$WORK/quoted"
    [[ -s $WORK/quoted ]] || fail "the docs run no tests by label (ctest -L LABEL), or this check no longer reads them"
    each_matches "$WORK/quoted" "$WORK/labels" labelled
    note "each of the $(wc -l <"$WORK/quoted") labels the docs quote is a label of the build's tests"
    ;;
needs)
    read_package_list
    # Those a script may need that no group names: in every Debian, or
    # brought by the listed package after the colon.
    base="util-linux libc-bin dpkg apt binutils:g++ groff-base:man-db binutils-mingw-w64-i686:g++-mingw-w64-i686-posix"
    tr ' ' '\n' <<<"$(cut -d'|' -f2 "$WORK/groups")" | sed 's/:.*//' >"$WORK/listed"
    for package in $base; do
        [[ $package != *:* ]] || grep -qxF -- "${package#*:}" "$WORK/listed" ||
            fail "$package: $list no longer lists ${package#*:}, which brings ${package%%:*}"
        echo "${package%%:*}" >>"$WORK/listed"
    done
    # The scripts: the tests', CI's and Wine's. A need is a command of its
    # own line; a package in "(Debian: ...)" is named, not a variable.
    scripts=(tests/*.sh .ci/run .ci/reprotest .ci/variants cmake/wine.sh)
    name='[a-z0-9][a-z0-9+.-]*'
    { grep -HnoE "^[[:space:]]*need [^[:space:]]+ $name([[:space:]]|;|\$)" "${scripts[@]}" || true; } |
        awk '{ sub(/[[:space:];]+$/, ""); match($0, /^[^:]*:[0-9]*:/); print substr($0, 1, RLENGTH - 1) "|" $NF }' >"$WORK/named"
    { grep -HnoE "\(Debian: $name(, $name)*\)" "${scripts[@]}" || true; } |
        awk '{ match($0, /^[^:]*:[0-9]*:/); where = substr($0, 1, RLENGTH - 1); text = substr($0, RLENGTH + 10)
               n = split(substr(text, 1, length(text) - 1), word, /, /); for (i = 1; i <= n; i++) print where "|" word[i] }' >>"$WORK/named"
    [[ -s $WORK/named ]] || fail "no script names a package it needs, or this check no longer reads them"
    while IFS='|' read -r where package; do
        grep -qxF -- "$package" "$WORK/listed" ||
            fail "$where needs the package $package, which $list does not list: CI would not install it"
    done <"$WORK/named"
    note "$(wc -l <"$WORK/named") packages the scripts need, each one that $list lists or every Debian has"
    ;;
links)
    # The anchors GitHub gives a Markdown file's headings: in lower case,
    # punctuation left out but - and _, a space as -, and -1, -2 ... after
    # a repeated one.
    anchors() {
        awk '/^[[:space:]]*```/ { fenced = !fenced; next } !fenced && /^##?#?#?#?#? / { sub(/^#+ +/, ""); sub(/ +#+ *$/, ""); print }' "$1" |
            LC_ALL=C.UTF-8 sed 's/[^[:alnum:] _-]//g; s/ /-/g; s/.*/\L&/' |
            awk '{ if ($0 in seen) print $0 "-" seen[$0]++; else { print; seen[$0] = 1 } }'
    }
    # Markdown links to a path of the source: [text](path), (path#anchor)
    # or (#anchor) within the same file.
    for doc in "${docs[@]}"; do
        # A doc with no link is none of grep's matches.
        { grep -o '\](\([^)#:]*\)\(#[^)]*\)\?)' "$doc" || true; } | sed 's/^](//; s/)$//' | sort -u >"$WORK/links"
        [[ -s $WORK/links ]] || note "$doc links to no file of the source"
        while read -r link; do
            target=${link%%#*}
            [[ -z "$target" || -e "$target" ]] || fail "$doc links to $target, which does not exist"
            [[ $link == *#* ]] || continue
            [[ -n $target ]] || target=$doc
            anchors "$target" | grep -qxF -- "${link#*#}" || fail "$doc links to $link: $target has no such heading"
        done <"$WORK/links"
    done
    ;;
quick-start)
    first=$(grep -n -m1 '^cmake -S \. -B build' README.md | cut -d: -f1)
    [[ -n $first ]] || fail "README.md has no build command (a line that starts with cmake -S . -B build)"
    ((first <= 60)) || fail "README.md's first build command is at line $first, past line 60"
    head -n "$first" README.md >"$WORK/before"
    grep -q 'apt-get install' "$WORK/before" || fail "no apt-get install before README.md's first build command"
    ! grep -nE -- '--workflow|cpack|dpkg --add-architecture|--toolchain' "$WORK/before" >&2 ||
        fail "README.md shows these before its first build command (above)"
    ;;
*) fail "usage: $0 transcript|version|manual|cmake-minimum|options|packages|needs|apt-lists|workflows|test-names|labels|links|quick-start" ;;
esac
note "the docs quote the $1 as kept"
