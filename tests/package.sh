#!/usr/bin/env bash
# Checks a package as a user gets it, against what Debian's tools and the
# package's own documents say: the Debian package that dpkg-buildpackage
# made (.ci/debian runs these), or the zip that cpack made (registered as
# the tests labelled package).
#
#   bash package.sh CASE FILE TARGET -- [EMULATOR...]
#
# FILE is the .deb or the .zip, but for lintian (the .changes) and
# buildflags (dpkg-buildpackage's log); TARGET linux or windows (as for
# demo.sh, linux-big-endian too). CASE is one of:
#   contents    exactly the files of data/installed-TARGET.txt, with their
#               modes (a .deb, under /usr, also holds the copyright file
#               and changelog.gz that debhelper installs), every entry
#               dated at SOURCE_DATE_EPOCH, or where it is not set at the
#               changelog's newest entry as dpkg-parsechangelog reads it;
#               in a zip, sorted, under one folder named as the zip, owned
#               by uid and gid 0
#   documents   the README as in the source, and its links resolve beside
#               it; the zip's licence as in the source; in a .deb the
#               copyright file well-formed (every licence it names has its
#               paragraph) with LICENSE's text as the format spells it,
#               and the manual page as groff renders it: the transcript as
#               its example, every step it names one of the transcript's,
#               its write error what the program says on a full device,
#               the newest changelog entry's date in its footer
#   lintian     lintian's own verdict on the .changes and what it lists,
#               failing at every level from error to pedantic; the
#               placeholder maintainer's tags suppressed while it is one
#   program     a .deb's program passes hardening-check, which excuses
#               only another architecture's protection note, or one that
#               this release's own ls lacks too; a zip's, program.sh's
#               checks of a Windows program
#   buildflags  blhc finds every compile and link of the build's log made
#               with Debian's flags, for the architecture the log names
#   runs        the packaged program writes the transcript (demo.sh)
#   terminal    and shows it on a terminal (terminal.sh)
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

case=$1
package=$2
# Absolute: some cases read it from another folder.
[[ $package == /* ]] || package=$PWD/$package
target=$3
shift 3
[[ $# -gt 0 && $1 == -- ]] && shift
emulator=("$@")

[[ -f $package ]] || fail "there is no $package: make it first"
root=$WORK/root
mkdir "$root"
if [[ $case == lintian || $case == buildflags ]]; then
    :
elif [[ $package == *.deb ]]; then
    need dpkg-deb dpkg
    dpkg-deb -x "$package" "$root"
    prefix=usr/
    program=$root/usr/bin/flacorine
    doc=$root/usr/share/doc/flacorine
else
    (cd "$root" && cmake -E tar xf "$package")
    folder=$(basename "$package" .zip)
    prefix=$folder/
    program=$root/$folder/flacorine.exe
    doc=$root/$folder
fi

# The listing as "MODE NAME" lines, directories ending in /.
listing() {
    if [[ $package == *.deb ]]; then
        dpkg-deb -c "$package" | awk '$6 != "./" { print $1, $6 }' | sed 's# \./# #'
    else
        cmake -E tar tvf "$package" | awk '{ print $1, $NF }'
    fi
}

case $case in
contents)
    listing >"$WORK/listing"
    # In a .deb, every directory that holds a file of the table (a zip
    # needs none); then the files.
    # debhelper compresses the README, being over 4 kB, and adds the
    # copyright file and the changelog.
    installed() {
        if [[ $package == *.deb ]]; then
            grep -v '^#' "$TESTS_DIR/data/installed-${target%-big-endian}.txt" | sed 's#/README\.md$#&.gz#'
            printf '0644 share/doc/flacorine/%s\n' copyright changelog.gz
        else
            grep -v '^#' "$TESTS_DIR/data/installed-${target%-big-endian}.txt"
        fi
    }
    installed | while read -r mode path; do
        path=$prefix$path
        while [[ $package == *.deb && $path == */* ]]; do
            path=${path%/*}
            echo "drwxr-xr-x $path/"
        done
    done | sort -u >"$WORK/expected"
    installed | while read -r mode path; do
        [[ $mode == 0755 ]] && echo "-rwxr-xr-x $prefix$path" || echo "-rw-r--r-- $prefix$path"
    done >>"$WORK/expected"
    sort -k2 -o "$WORK/expected" "$WORK/expected"
    sort -k2 "$WORK/listing" >"$WORK/got"
    diff -u "$WORK/expected" "$WORK/got" >&2 || fail "$package does not hold what data/installed-$target.txt lists (above)"
    # A zip's entries sorted, whatever order the file system lists the
    # staged files in (cmake/Packaging.cmake says how).
    if [[ $package == *.zip ]]; then
        cmake -E tar tf "$package" >"$WORK/entries"
        sort -c "$WORK/entries" || fail "$package does not list its entries sorted: $(tr '\n' ' ' <"$WORK/entries")"
    fi
    if [[ $package == *.deb ]]; then
        need dpkg-parsechangelog dpkg-dev
        # Every entry of both archives dated alike.
        epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)}
        dated=$(date -u -d "@$epoch" '+%F %T')
        for archive in --fsys-tarfile --ctrl-tarfile; do
            dpkg-deb "$archive" "$package" | tar -tv --full-time --utc
        done | awk -v dated="$dated" '$4 " " $5 != dated' >"$WORK/undated"
        [[ ! -s $WORK/undated ]] || fail "entries of $package not dated $dated (SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-unset}): $(cat "$WORK/undated")"
    else
        folder=$(basename "$package" .zip)
        cut -d' ' -f2 "$WORK/listing" | grep -v "^$folder/" >"$WORK/outside" || true
        [[ ! -s $WORK/outside ]] || fail "$package holds entries outside its folder $folder/: $(cat "$WORK/outside")"
        [[ $folder == flacorine-*-win32 ]] || fail "$package is not named flacorine-VERSION-win32.zip"
        # Owned by no builder: the owner and group of each entry, as read
        # from its extra fields, are 0.
        cmake -E tar tvf "$package" | awk '$3 != 0 || $4 != 0' >"$WORK/owned"
        [[ ! -s $WORK/owned ]] || fail "entries of $package keep their builder's owner or group: $(cat "$WORK/owned")"
        # Dated as the Debian package is: each entry's DOS time, which has
        # two seconds' precision, and its time in UTC in the extra field,
        # which has one.
        need zipinfo unzip
        need dpkg-parsechangelog dpkg-dev
        epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)}
        dated=$(date -u -d "@$epoch" '+%Y %b %-d %H:%M:%S')
        dos=$(date -u -d "@$((epoch / 2 * 2))" '+%Y %b %-d %H:%M:%S')
        zipinfo -v "$package" | tr -s ' ' | awk -v dated="$dated" -v dos="$dos" '
            /^Central directory entry #/ { entries++ }
            /^ file last modified on \(DOS date\/time\): / { d++; sub(/.*\): /, ""); if ($0 != dos) print "DOS time " $0 }
            /^ file last modified on \(UT extra field modtime\): .* UTC$/ { u++; sub(/.*\): /, ""); sub(/ UTC$/, "")
                                                                           if ($0 != dated) print "time " $0 }
            END { if (!entries || d != entries || u != entries) print entries + 0 " entries, " d + 0 " DOS times, " u + 0 " UTC times" }' \
            >"$WORK/undated"
        [[ ! -s $WORK/undated ]] || fail "entries of $package not dated $dated (SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-unset}): $(cat "$WORK/undated")"
    fi
    note "$package holds $(wc -l <"$WORK/listing") entries, as listed${dated:+, dated $dated}"
    ;;
documents)
    [[ ! -f $doc/README.md.gz ]] || gzip -dc "$doc/README.md.gz" >"$doc/README.md"
    same "$doc/README.md" "$SOURCE_DIR/README.md" "the packaged README"
    # Its links, to a file beside it (an address or an anchor of its own
    # is no file), resolve in the installed tree.
    { grep -o '\](\([^)]*\))' "$doc/README.md" || true; } | sed 's/^](//; s/)$//; s/#.*//' |
        { grep -v -e '^[a-z]*:' -e '^$' || true; } | while read -r link; do
            [[ -e $doc/$link ]] || echo "$link"
        done >"$WORK/unresolved"
    [[ ! -s $WORK/unresolved ]] || fail "the installed README links to files it is not installed with: $(tr '\n' ' ' <"$WORK/unresolved")"
    if [[ $package == *.zip ]]; then
        same "$doc/LICENSE.txt" "$SOURCE_DIR/LICENSE" "the packaged licence"
        note "README and licence as in the source"
        exit 0
    fi
    # The copyright file is machine-readable: every licence that a Files
    # paragraph names (each short name of an "or"/"and" expression) has a
    # stand-alone paragraph of its own, with its text.
    awk -v RS= '{ files = ($0 ~ /(^|\n)Files:/); if (match($0, /(^|\n)License: [^\n]*/)) {
                     line = substr($0, RSTART, RLENGTH); sub(/^\n?License: /, "", line)
                     if (files) { n = split(line, short, / +(or|and) +/); for (i = 1; i <= n; i++) named[short[i]] = 1 }
                     else if (split($0, l, "\n") > 1) texts[line] = 1 } }
         END { for (name in named) if (!(name in texts)) print name }' "$doc/copyright" >"$WORK/unparagraphed"
    [[ ! -s $WORK/unparagraphed ]] || fail "the copyright file names licences with no paragraph of their own: $(cat "$WORK/unparagraphed")"
    # That paragraph carries the licence's text as the format wants it,
    # byte for byte: each line indented by one space, an empty one as " .".
    licence=$(sed -n 's/^License: //p' "$doc/copyright" | head -1)
    sed -n '/^Copyright (c) /,$p' "$SOURCE_DIR/LICENSE" | tail -n +3 |
        awk '{ print ($0 == "" ? " ." : " " $0) }' >"$WORK/license"
    awk -v header="License: $licence" 'text; previous == "" && $0 == header { text = 1 } { previous = $0 }' "$doc/copyright" \
        >"$WORK/shipped-license"
    same "$WORK/shipped-license" "$WORK/license" "the copyright file's licence text"
    grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$SOURCE_DIR/LICENSE")" "$doc/copyright" ||
        fail "the copyright file does not name LICENSE's holder"
    # One paragraph covers every file, under the licence that licensecheck
    # reads in LICENSE, by Debian's short name.
    need licensecheck licensecheck
    named=$(licensecheck --machine --shortname-scheme=debian "$SOURCE_DIR/LICENSE" | cut -f2)
    awk -v RS= '/(^|\n)Files: \*(\n|$)/' "$doc/copyright" | grep -qxF "License: $named" ||
        fail "the copyright file has no paragraph \"Files: *\" under the licence of LICENSE, $named"
    awk -v RS= '/(^|\n)Files:/' "$doc/copyright" | sed -n 's/^License: //p' | grep -vxF "$named" >"$WORK/others" || true
    [[ ! -s $WORK/others ]] || fail "the copyright file names licences LICENSE is not: $(cat "$WORK/others")"
    # Every minus of the example is \-: Debian's groff shows - and \- alike,
    # others show a hyphen.
    gzip -dc "$root/usr/share/man/man1/flacorine.1.gz" >"$WORK/flacorine.1"
    ! sed -n '/^\.EX$/,/^\.EE$/p' "$WORK/flacorine.1" | grep -n '\(^\|[^\\]\)-' >&2 ||
        fail "the manual page's example has a - that is not \\- (above)"
    # The manual page as a reader sees it.
    need groff groff-base
    # What groff says of it is lintian's to report (groff-message).
    # In UTF-8, as man reads it (preconv).
    LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou -rLL=120n "$WORK/flacorine.1" 2>/dev/null >"$WORK/page"
    sed -n '/^EXAMPLES$/,/^SEE ALSO$/p' "$WORK/page" | sed '1,2d; $d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' |
        sed 's/^       //' >"$WORK/example"
    same "$WORK/example" "$GOLDEN" "the manual page's example, as rendered"
    # Its NAME line is the package's synopsis.
    synopsis=$(dpkg-deb -f "$package" Description | head -n 1)
    sed -n '/^NAME$/{n;p;q}' "$WORK/page" | sed 's/^ *//' | grep -qxF "flacorine - $synopsis" ||
        fail "the manual page's NAME is not \"flacorine - $synopsis\", the package's synopsis: $(sed -n '/^NAME$/{n;p;q}' "$WORK/page")"
    # The steps it describes are the transcript's.
    sed -n '/^DESCRIPTION$/,/^EXIT STATUS$/p' "$WORK/page" | grep -o 'Etape [0-9]*' | sort -u >"$WORK/steps"
    [[ -s $WORK/steps ]] || fail "the manual page describes no step"
    while read -r step; do
        grep -qF "$step" "$GOLDEN" || fail "the manual page describes \"$step\", which the transcript has not"
    done <"$WORK/steps"
    # What it says of each step agrees with the transcript's account of it:
    # refused or succeeding as the step's message says, an open or closed,
    # empty bottle as its state shows then, the amount that a step that
    # succeeds moves, and what the bottle then holds or leaves.
    sed -n '/^DESCRIPTION$/,/^EXIT STATUS$/p' "$WORK/page" | sed -n 's/^ *\(Etape [0-9]*\)  *\(.*\)$/\1|\2/p' >"$WORK/said-steps"
    awk -F'|' -v transcript="$(cat "$GOLDEN")" '
        function num(text) { return text + 0 }
        BEGIN { n = split(transcript, part, "Etape ")
                content = ""; state = ""
                for (i = 2; i <= n; i++) {
                    step = part[i] + 0; text = part[i]; before[step] = content
                    outcome[step] = (text ~ /pas pu/) ? "refused" : (text ~ /On a pu/) ? "succeeds" : ""
                    m = split(text, line, "\n")
                    for (j = 1; j <= m; j++) {
                        if (match(line[j], /Volume contenu dans bouteille -?[0-9.]+/)) {
                            value = substr(line[j], RSTART, RLENGTH); sub(/.* /, "", value); content = value }
                        if (line[j] ~ /La bouteille est ouverte/) state = "open"
                        if (line[j] ~ /La bouteille est ferm/) state = "closed" }
                    after[step] = content; shown[step] = state } }
        { step = substr($1, 7) + 0; text = $2; wrong = ""
          said = (text ~ /refused/) ? "refused" : (text ~ /succeeds/) ? "succeeds" : ""
          if (said != outcome[step]) wrong = wrong " it " (said == "" ? "neither succeeds nor is refused" : said) ","
          if (text ~ /closed/ && shown[step] != "closed") wrong = wrong " closed, but " shown[step] ","
          if (text ~ /(^|[^a-z])open/ && shown[step] != "open") wrong = wrong " open, but " shown[step] ","
          if (text ~ /(^|[^a-z])empty/ && num(after[step]) != 0) wrong = wrong " empty, but holding " after[step] ","
          if (said == "succeeds" && match(text, /[0-9][0-9.]*/)) {
              moved = num(after[step]) - num(before[step]); if (moved < 0) moved = -moved
              if (num(substr(text, RSTART, RLENGTH)) != moved) wrong = wrong " moving " substr(text, RSTART, RLENGTH) ", but " moved "," }
          if (match(text, /holds only [0-9.]+/) && num(substr(text, RSTART + 11, RLENGTH - 11)) != num(after[step]))
              wrong = wrong " holding " substr(text, RSTART + 11, RLENGTH - 11) ", but " after[step] ","
          if (match(text, /leaves [0-9.]+/) && num(substr(text, RSTART + 7, RLENGTH - 7)) != num(after[step]))
              wrong = wrong " leaving " substr(text, RSTART + 7, RLENGTH - 7) ", but " after[step] ","
          if (wrong != "") print $1 ":" wrong }' "$WORK/said-steps" >"$WORK/contradicted"
    [[ -s $WORK/said-steps ]] || fail "the manual page describes no step"
    [[ ! -s $WORK/contradicted ]] || fail "the manual page's DESCRIPTION contradicts the transcript: $(cat "$WORK/contradicted")"
    # Its write error is the program's own: what the packaged program
    # says when standard output is the full device.
    need_full_device
    status=0
    (cd "$(dirname "$program")" && "${emulator[@]}" "$program" >/dev/full 2>"$WORK/said") || status=$?
    [[ $status -eq 1 && -s $WORK/said ]] || fail "the packaged program, on a full device, exited $status and said: $(cat "$WORK/said")"
    sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$WORK/page" | sed 's/^ *//' >"$WORK/statuses"
    grep -qxF "$(cat "$WORK/said")" "$WORK/statuses" ||
        fail "the manual page's EXIT STATUS does not quote the program's write error: $(cat "$WORK/said")"
    # Its statuses are the program's: each number that starts a line, then
    # what it says, up to the next; the one that quotes the write error is
    # the full device's, and a whole transcript's is 0.
    (cd "$(dirname "$program")" && "${emulator[@]}" "$program" >/dev/null) || fail "the packaged program failed"
    awk -v said="$(cat "$WORK/said")" '/^[0-9]+( |$)/ { number = $1 } number != "" && $0 == said { print number }' \
        "$WORK/statuses" >"$WORK/error-status"
    [[ "$(cat "$WORK/error-status")" == "$status" ]] ||
        fail "the manual page gives the write error status $(cat "$WORK/error-status"), the program $status"
    grep -q '^0 ' "$WORK/statuses" || fail "the manual page's EXIT STATUS gives no 0, the status of a whole transcript"
    # Its date is the newest changelog entry's, as Debian reads it.
    gzip -dc "$doc/changelog.gz" >"$WORK/changelog"
    need dpkg-parsechangelog dpkg-dev
    # The entry's own calendar day, as it is signed ("Tue, 22 Dec 2026 ...").
    released=$(dpkg-parsechangelog -l "$WORK/changelog" -S Date | awk '{ print $2, $3, $4 }')
    released=$(date -u -d "$released" +%F)
    version=$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)
    footer=$(sed -n "s/^flacorine $version  *\([0-9-]*\)  *FLACORINE(1)\$/\1/p" "$WORK/page")
    [[ -n $footer ]] || fail "the page's footer does not give flacorine $version, the changelog's newest"
    [[ $footer == "$released" ]] || fail "the page's footer is dated $footer, the changelog's newest entry $released"
    docdir=$(sed -n '/^SEE ALSO$/,$p' "$WORK/page" | grep -o '/usr/[^ ]*/' | head -1)
    for file in README.md.gz copyright changelog.gz; do
        [[ -f $root$docdir$file ]] || fail "the page's SEE ALSO names ${docdir:-no folder}, where the package has no $file"
    done
    # What the README says the package installs, it installs.
    grep -o '/usr/[A-Za-z0-9/._-]*' "$doc/README.md" | sed 's#/$##' | sort -u | while read -r path; do
        [[ -e $root$path || -e $root$path.gz ]] || echo "$path"
    done >"$WORK/unshipped"
    [[ ! -s $WORK/unshipped ]] || fail "the README names what the package does not install: $(tr '\n' ' ' <"$WORK/unshipped")"
    note "README, copyright and the rendered manual page as they should be"
    ;;
lintian)
    need lintian lintian
    # The tags that the placeholder maintainer earns, its address being
    # under .invalid; suppressed while it is set, and only then.
    placeholder_tags=bogus-mail-host,bogus-mail-host-in-debian-changelog
    suppressed=()
    [[ $package == *.changes ]] || fail "lintian judges a .changes and what it lists, not $package"
    maintainer=$(sed -n 's/^Maintainer: //p' "$package")
    [[ $maintainer =~ \<[^@\>]+@([^\>]+\.)?invalid\>$ ]] && suppressed=(--suppress-tags "$placeholder_tags")
    # lintian's own verdict, with every level of tag shown and failing.
    # What it says on standard error is no verdict: as root, "running with
    # root privileges is not recommended!".
    status=0
    # Its temporary files in the test's folder, which goes with the test.
    TMPDIR=$WORK lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${suppressed[@]}" "$package" \
        >"$WORK/tags" 2>"$WORK/errors" || status=$?
    [[ $status -eq 0 ]] || fail "lintian, status $status: $(cat "$WORK/tags" "$WORK/errors")"
    note "lintian: no tag${suppressed[*]:+ but those of the placeholder maintainer, suppressed: $placeholder_tags}"
    ;;
program)
    if [[ $package == *.zip ]]; then
        OBJDUMP=${OBJDUMP:-objdump} bash "$TESTS_DIR/program.sh" "$program" console dynamicbase nxcompat \
            stack-protector stripped windows-dlls
        exit 0
    fi
    need hardening-check devscripts
    # Every feature is required but the notes of one architecture's
    # protections against jumps into the middle of code: x86's control
    # flow protection and arm64's branch protection (each release's
    # hardening-check asks every program for those it knows). Where the
    # note is another architecture's, it cannot be there; on this machine's
    # own architecture, it is excused where the release's own ls lacks it
    # too (Debian 12's has no control flow protection note, measured).
    architecture=$(dpkg-deb -f "$package" Architecture)
    measured=$(hardening-check /usr/bin/ls 2>&1) || true
    options=$(hardening-check --help 2>&1) || true
    excused=()
    for note in "Control flow integrity|--nocfprotection|amd64 i386" "Branch Protection|--nobranchprotection|arm64"; do
        IFS='|' read -r feature option architectures <<<"$note"
        if [[ " $architectures " != *" $architecture "* ]] ||
            [[ $architecture == "$(dpkg --print-architecture)" && $measured == *" $feature: no"* ]]; then
            # An option this release's hardening-check knows.
            [[ $options != *"$option"* ]] || excused+=("$option")
        fi
    done
    status=0
    hardening-check "${excused[@]}" "$program" >"$WORK/report" 2>&1 || status=$?
    [[ $status -eq 0 ]] || fail "hardening-check fails the packaged program ($architecture)${excused[*]:+, with ${excused[*]}}: $(cat "$WORK/report")"
    note "$(cat "$WORK/report")${excused[*]:+
excused: ${excused[*]}}"
    ;;
buildflags)
    need blhc blhc
    # Every hardening feature: BIND_NOW too, which blhc requires only when
    # asked. blhc says nothing of a log it finds sound.
    status=0
    blhc --bindnow "$package" >"$WORK/blhc" 2>&1 || status=$?
    [[ $status -eq 0 && ! -s $WORK/blhc ]] || fail "blhc, status $status: $(cat "$WORK/blhc")"
    note "blhc: every compile and link of $package carries Debian's flags for $(sed -n 's/^dpkg-buildpackage: info: host architecture //p' "$package")"
    ;;
runs) (cd "$(dirname "$program")" && bash "$TESTS_DIR/demo.sh" transcript "$target" -- "${emulator[@]}" "$program") ;;
terminal) bash "$TESTS_DIR/terminal.sh" transcript -- "${emulator[@]}" "$program" ;;
*) fail "unknown case $case" ;;
esac
