#!/usr/bin/env bash
# What the documentation quotes, checked against where each fact is kept.
#
#   docs.sh transcript     README.md's transcript block is the golden file,
#                          and the sizes it gives are that file's (with LF
#                          and CR LF)
#   docs.sh options        every option of a quoted cmake, ctest or cpack
#                          command is one that the tool's own usage lists
#                          (for cmake, that of its mode: --build, --install,
#                          --workflow); -E and -P end the check of a command
#   docs.sh packages       every apt-get install of the docs installs exactly
#                          one group of docs/debian-packages.txt, every group
#                          is installed by one, every architecture is added,
#                          and apt's lists have every package: skips on a
#                          machine that has none; every line of the list
#                          that is not blank or a comment reads as a group
#                          (package-list.sh, which CI reads it with too)
#   docs.sh links          every file a doc links to exists, and so does the
#                          heading that its #anchor names; a doc may link to
#                          nothing
#
# The docs are the Markdown files at the root of the source. CMAKE, CTEST
# and CPACK name the tools (default: cmake, ctest, cpack).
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
    # And apt has every package they install, in its lists.
    need apt-cache apt
    eval "$(apt-config shell lists Dir::State::Lists/d)"
    compgen -G "${lists:-/var/lib/apt/lists/}*_Packages*" >/dev/null ||
        skip "this machine has no apt lists to look the packages up in (apt-get update makes them)"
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
*) fail "usage: $0 transcript|options|packages|links" ;;
esac
note "the docs quote the $1 as kept"
