#!/usr/bin/env bash
# What the documentation quotes, checked against where each fact is kept.
#
#   docs.sh transcript   README.md's transcript block is the golden file, and
#                        the sizes it gives are that file's (with LF and CR LF)
#   docs.sh packages     every apt-get install of the docs installs exactly one
#                        group of docs/debian-packages.txt, every group is
#                        installed by one, and every architecture is added
#   docs.sh workflows    every `cmake --workflow --preset NAME` quoted is a
#                        workflow preset, and every workflow preset is quoted;
#                        no other command builds in a preset's tree, out/NAME
#   docs.sh links        every file a doc links to exists
#   docs.sh quick-start  README.md's first build command comes within its
#                        first 60 lines, after an apt-get install and
#                        before any workflow, package or architecture command
#
# The docs are the Markdown files at the root of the source. CMAKE names the
# cmake command (default: cmake) that reads CMakePresets.json, with the
# same script as CI (.ci/presets.cmake).
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

cd "$SOURCE_DIR"
docs=(*.md)
[[ -f README.md ]] || fail "no README.md in $SOURCE_DIR"

# The docs' text as "FILE:LINE:KIND:text": in a fenced block (KIND code)
# each line, joined to the next where a backslash continues it; elsewhere
# (KIND prose) each paragraph as one line, so that a command in backquotes
# broken over two lines is read whole, and each row of a table.
quoted_lines() {
    awk 'function flush() { if (text != "") print file ":" start ":" kind ":" text; text = "" }
         FNR == 1 { flush(); fenced = 0; joining = 0 }
         /^```/ { flush(); fenced = !fenced; next }
         fenced { if (!joining) { file = FILENAME; start = FNR; kind = "code" } else text = text " "
                  text = text $0; joining = sub(/\\$/, "", text); if (!joining) flush(); next }
         /^[[:space:]]*$/ { flush(); next }
         /^\|/ { flush(); print FILENAME ":" FNR ":prose:" $0; next }
         { if (text == "") { file = FILENAME; start = FNR; kind = "prose"; text = $0 } else text = text " " $0 }
         END { flush() }' "${docs[@]}"
}

case ${1:-} in
transcript)
    # The block between the line "```text" and the next "```".
    awk '/^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md >"$WORK/block.txt"
    [[ -s "$WORK/block.txt" ]] || fail "README.md has no \`\`\`text block"
    same "$WORK/block.txt" "$GOLDEN" "README.md's transcript block"
    lines=$(wc -l <"$GOLDEN")
    bytes=$(wc -c <"$GOLDEN")
    for phrase in "$lines lines, $bytes bytes" "CR LF ($((bytes + lines)) bytes)"; do
        grep -qF "$phrase" README.md || fail "README.md does not say \"$phrase\", the transcript's size"
    done
    ;;
packages)
    list=docs/debian-packages.txt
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
    sed -n '/^architectures:/d; s/^\([a-z0-9-]*\):[[:space:]]*/\1|/p' "$list" |
        sed 's/[[:space:]]\{1,\}/ /g; s/ $//' >"$WORK/groups"
    # Every install is one group, package for package, in its order.
    while IFS='|' read -r where packages; do
        grep -qxF "|$packages" <(sed 's/^[^|]*//' "$WORK/groups") ||
            fail "$where installs \"$packages\", which is no group of $list"
    done <"$WORK/installs"
    # Every group is installed somewhere.
    while IFS='|' read -r name packages; do
        cut -d'|' -f2 "$WORK/installs" | grep -qxF "$packages" ||
            fail "no apt-get install of the docs installs the group $name of $list: $packages"
    done <"$WORK/groups"
    read -ra architectures <<<"$(sed -n 's/^architectures:[[:space:]]*//p' "$list")"
    for architecture in "${architectures[@]}"; do
        grep -qF "dpkg --add-architecture $architecture" "${docs[@]}" ||
            fail "the docs never add the architecture $architecture (dpkg --add-architecture $architecture)"
    done
    ;;
workflows)
    # The presets, as CI finds them.
    "${CMAKE:-cmake}" -P .ci/presets.cmake >"$WORK/presets"
    "${CMAKE:-cmake}" -DKIND=configurePresets -P .ci/presets.cmake >"$WORK/configure-presets"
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
links)
    # Markdown links to a path of the source: [text](path) or (path#anchor).
    for doc in "${docs[@]}"; do
        grep -o '\](\([^)#:]*\)\(#[^)]*\)\?)' "$doc" | sed 's/^](//; s/#.*//; s/)$//' | sort -u |
            while read -r target; do
                [[ -z "$target" || -e "$target" ]] || fail "$doc links to $target, which does not exist"
            done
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
*) fail "usage: $0 transcript|packages|workflows|links|quick-start" ;;
esac
note "the docs quote the $1 as kept"
