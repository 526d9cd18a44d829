#!/usr/bin/env bash
# Checks what the documentation quotes against where each fact is kept.
# The documentation is every Markdown file at the top of the source.
#
#   bash docs.sh CASE
#
#   transcript   README.md's ```text block is data/transcript-lf.txt, and
#                the sizes it gives are that file's and its CR LF form's
#   quick-start  README.md's first build command comes within its first
#                60 lines, after an apt-get install and before any
#                workflow, package or architecture command
#   packages     every apt-get install of the documentation names the
#                packages of one group of docs/debian-packages.txt, every
#                group is installed by one, and every architecture it
#                lists is added
#   presets      every workflow preset the documentation runs is one of
#                CMakePresets.json, and every one of those is documented
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

cd "$SOURCE_DIR"
docs=(*.md)

case $1 in
transcript)
    awk '/^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md >"$WORK/block"
    same "$WORK/block" "$GOLDEN" "README.md's transcript block"
    lines=$(wc -l <"$GOLDEN")
    bytes=$(wc -c <"$GOLDEN")
    for phrase in "$lines lines, $bytes bytes" "CR LF ($((bytes + lines)) bytes)"; do
        grep -qF "$phrase" README.md || fail "README.md does not say \"$phrase\", the transcript's size"
    done
    ;;
quick-start)
    first=$(grep -n -m1 '^cmake -S \. -B build' README.md | cut -d: -f1)
    [[ -n $first ]] || fail "README.md has no build command (cmake -S . -B build ...)"
    ((first <= 60)) || fail "README.md's first build command is at line $first, past line 60"
    head -n "$first" README.md >"$WORK/before"
    grep -q 'apt-get install' "$WORK/before" || fail "no apt-get install line before README.md's first build command"
    ! grep -nE -- '--workflow|cpack|dpkg --add-architecture|--toolchain' "$WORK/before" >&2 ||
        fail "README.md shows these before its first build command (above)"
    ;;
packages)
    # Each apt-get install command, its continued lines joined, as its
    # sorted packages; a package installed by its path is not a group.
    sed -e ':a' -e '/\\$/{N;s/\\\n//;ba' -e '}' "${docs[@]}" | grep -o 'apt-get install[^`&;|]*' |
        while read -r -a words; do
            printf '%s\n' "${words[@]:2}" | grep -v '^-' | sort | tr '\n' ' '
            echo
        done | grep -v '^\./' | sort -u >"$WORK/quoted"
    grep -v '^#' docs/debian-packages.txt | grep -v '^architectures:' | while IFS=: read -r group packages; do
        read -ra packages <<<"$packages"
        printf '%s: %s\n' "$group" "$(printf '%s\n' "${packages[@]}" | sort | tr '\n' ' ')"
    done >"$WORK/groups"
    while IFS=: read -r group packages; do
        grep -qxF "${packages# }" "$WORK/quoted" || fail "no apt-get install in ${docs[*]} installs the group $group:$packages"
    done <"$WORK/groups"
    while read -r quoted; do
        grep -qF ": $quoted" "$WORK/groups" || fail "apt-get install $quoted installs no group of docs/debian-packages.txt"
    done <"$WORK/quoted"
    read -ra architectures <<<"$(sed -n 's/^architectures://p' docs/debian-packages.txt)"
    for architecture in "${architectures[@]}"; do
        grep -qF "dpkg --add-architecture $architecture" "${docs[@]}" || fail "${docs[*]} never add the architecture $architecture"
    done
    ;;
presets)
    cmake -P .ci/workflow-presets.cmake | sort >"$WORK/presets"
    grep -oh -- '--workflow --preset [A-Za-z0-9_-]*' "${docs[@]}" | awk '{ print $3 }' | sort -u >"$WORK/quoted"
    diff -u "$WORK/presets" "$WORK/quoted" >&2 ||
        fail "the workflow presets the documentation runs (+) are not those of CMakePresets.json (-)"
    ;;
*) fail "unknown case $1" ;;
esac
note "$1: the documentation quotes it as kept"
