#!/usr/bin/env bash
# Checks a package that cpack made, as a user gets it.
#
#   bash package.sh CASE PACKAGE TARGET -- [EMULATOR...]
#
# PACKAGE is the .deb or the .zip; TARGET linux or windows (as for
# demo.sh, linux-big-endian too). The environment gives what the package
# must say of itself: VERSION, ARCH, and for a Debian package MAINTAINER;
# for the program check, KIND, READELF and OBJDUMP as program.sh takes
# them.
# CASE is one of:
#   contents   exactly the files of data/installed-TARGET.txt, with their
#              modes; in a zip, sorted; in a .deb, their 0755 directories
#              and the control fields (owners are lintian's), and the
#              mode 0644 of its ar members; the architecture, in the
#              .deb's field or the zip's name, is the program's
#              (machine-table.sh) and ARCH, the build's stated one (any,
#              where ARCH is empty)
#   documents  the README and licence as in the source; in a .deb the
#              changelog of this version, signed by the maintainer, the
#              licence's text in the copyright file as the format spells
#              it, and the manual page as groff renders it: the transcript
#              as its example, the newest changelog entry's date in its
#              footer
#   lintian    lintian's own verdict, failing at every level from error
#              to pedantic; the placeholder maintainer's tags suppressed
#              while it is one
#   program    the packaged program is hardened as its kind must be, and
#              stripped (program.sh)
#   runs       the packaged program writes the transcript (demo.sh)
#   terminal   and shows it on a terminal (terminal.sh)
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=tests/machine-table.sh
. "$TESTS_DIR/machine-table.sh"

case=$1
package=$2
target=$3
shift 3
[[ $# -gt 0 && $1 == -- ]] && shift
emulator=("$@")

[[ -f $package ]] || fail "there is no package $package: make it first (cpack in its build tree)"
root=$WORK/root
mkdir "$root"
if [[ $package == *.deb ]]; then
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
        dpkg-deb -c "$package" | awk '{ print $1, $6 }' | sed 's# \./# #'
    else
        cmake -E tar tvf "$package" | awk '{ print $1, $NF }'
    fi
}

case $case in
contents)
    listing >"$WORK/listing"
    # In a .deb, every directory that holds a file of the table (a zip
    # needs none); then the files.
    grep -v '^#' "$TESTS_DIR/data/installed-${target%-big-endian}.txt" | while read -r mode path; do
        path=$prefix$path
        while [[ $package == *.deb && $path == */* ]]; do
            path=${path%/*}
            echo "drwxr-xr-x $path/"
        done
    done | sort -u >"$WORK/expected"
    grep -v '^#' "$TESTS_DIR/data/installed-${target%-big-endian}.txt" | while read -r mode path; do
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
    # Owners and the synopsis are lintian's (wrong-file-owner-uid-or-gid,
    # description-synopsis-starts-with-article).
    if [[ $package == *.deb ]]; then
        # Each ar member's header gives mode 100644, as dpkg-deb writes it,
        # whatever the builder's umask: read from the headers themselves.
        [[ "$(head -c 8 "$package")" == '!<arch>' ]] || fail "$package is not an ar archive"
        size=$(stat -c %s "$package")
        offset=8
        members=()
        while [[ $offset -lt $size ]]; do
            header=$(dd if="$package" bs=1 skip="$offset" count=58 status=none)
            name=${header:0:16}
            mode=${header:40:8}
            length=${header:48:10}
            [[ ${#header} -eq 58 && ${length// /} =~ ^[0-9]+$ ]] || fail "$package: no ar member header at byte $offset"
            [[ $mode == "100644  " ]] || fail "$package: its member ${name%% *} has mode '$mode', not 100644"
            members+=("${name%% *}")
            offset=$((offset + 60 + ${length// /} + ${length// /} % 2))
        done
        [[ ${#members[@]} -eq 3 ]] || fail "$package has the ar members ${members[*]}, not three"
        [[ "$(dpkg-deb --ctrl-tarfile "$package" | tar t | sort | tr '\n' ' ')" == "./control ./md5sums " ]] ||
            fail "its control archive does not hold exactly control and md5sums"
        field() { dpkg-deb -f "$package" "$1"; }
        [[ "$(field Package)" == flacorine ]] || fail "Package: $(field Package)"
        [[ "$(field Version)" == "$VERSION" ]] || fail "Version: $(field Version), not $VERSION"
        [[ "$(field Maintainer)" == "$MAINTAINER" ]] || fail "Maintainer: $(field Maintainer), not $MAINTAINER"
        [[ "$(field Section)" == misc ]] || fail "Section: $(field Section), not misc"
        [[ "$(field Priority)" == optional ]] || fail "Priority: $(field Priority), not optional"
        architecture=$(field Architecture)
        named=flacorine_${VERSION}_$architecture.deb
        # The libraries of the package's own architecture, so unqualified:
        # a cross build's dependencies read as a native one's. Nothing but
        # the C and C++ libraries, and GCC's support library where the
        # program links it (the toolchain's choice on some architectures).
        depends=", $(field Depends),"
        for library in 'libc6' 'libstdc++6'; do
            [[ $depends == *", $library (>= "*")",* ]] ||
                fail "Depends: $(field Depends): not on $library (>= VERSION) of its own architecture"
        done
        allowed=" libc6 libstdc++6 "
        need readelf binutils
        readelf -dW "$program" | grep -q '(NEEDED).*\[libgcc_s\.so\.1\]' && allowed+="libgcc-s1 "
        while read -r dependency; do
            [[ $allowed == *" ${dependency%% *} "* ]] ||
                fail "Depends: $(field Depends): $dependency is not one of${allowed% }"
        done < <(field Depends | sed 's/ *[,|] */\n/g; s/^ *//' | sed '/^$/d')
    else
        named=$(basename "$package")
        architecture=${named%.zip}
        architecture=${architecture##*-}
        named=flacorine-$VERSION-$architecture.zip
    fi
    # The package's name and its architecture say what its program is, and
    # what the build states.
    [[ "$(basename "$package")" == "$named" ]] || fail "$package is not named $named, for its architecture $architecture"
    machine_of "$program"
    [[ $MACHINE_ARCH == "$architecture" ]] ||
        fail "$package is for $architecture, and its program is ${MACHINE_ARCH:-for no architecture of machine-table.sh} ($MACHINE)"
    [[ -z ${ARCH-} || $architecture == "$ARCH" ]] || fail "$package is for $architecture, and the build states $ARCH"
    note "$package holds $(wc -l <"$WORK/listing") entries, as listed, for $architecture: its program is $MACHINE"
    ;;
documents)
    same "$doc/README.md" "$SOURCE_DIR/README.md" "the packaged README"
    if [[ $package == *.zip ]]; then
        same "$doc/LICENSE.txt" "$SOURCE_DIR/LICENSE" "the packaged licence"
        note "README and licence as in the source"
        exit 0
    fi
    # The changelog: this version first, every entry signed by the maintainer.
    gzip -dc "$doc/changelog.gz" >"$WORK/changelog"
    [[ "$(head -1 "$WORK/changelog")" == "flacorine ($VERSION) "* ]] || fail "the changelog's newest entry is not $VERSION"
    ! grep '^ -- ' "$WORK/changelog" | grep -vF " -- $MAINTAINER  " >&2 || fail "changelog entries not signed by $MAINTAINER (above)"
    # The copyright file carries the licence's text as the format wants it,
    # byte for byte: each line indented by one space, an empty one as " .".
    # No line of it is only white space.
    sed -n '/^Copyright (c) /,$p' "$SOURCE_DIR/LICENSE" | tail -n +3 |
        awk '{ print ($0 == "" ? " ." : " " $0) }' >"$WORK/license"
    awk 'text; previous == "" && $0 == "License: Expat" { text = 1 } { previous = $0 }' "$doc/copyright" \
        >"$WORK/shipped-license"
    same "$WORK/shipped-license" "$WORK/license" "the copyright file's licence text"
    ! grep -n '^[[:space:]]\+$' "$doc/copyright" >&2 || fail "the copyright file has lines of white space only (above)"
    grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$SOURCE_DIR/LICENSE")" "$doc/copyright" ||
        fail "the copyright file does not name LICENSE's holder"
    # The manual page's source is ASCII, with \- for every minus of the
    # example: Debian's groff shows - and \- alike, others show a hyphen.
    gzip -dc "$root/usr/share/man/man1/flacorine.1.gz" >"$WORK/flacorine.1"
    ! grep -n '[^ -~]' "$WORK/flacorine.1" >&2 || fail "the manual page's source is not ASCII (above)"
    ! sed -n '/^\.EX$/,/^\.EE$/p' "$WORK/flacorine.1" | grep -n '\(^\|[^\\]\)-' >&2 ||
        fail "the manual page's example has a - that is not \\- (above)"
    # The manual page as a reader sees it.
    need groff groff-base
    # What groff says of it is lintian's to report (groff-message).
    LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL=120n "$WORK/flacorine.1" 2>/dev/null >"$WORK/page"
    sed -n '/^EXAMPLES$/,/^SEE ALSO$/p' "$WORK/page" | sed '1,2d; $d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' |
        sed 's/^       //' >"$WORK/example"
    same "$WORK/example" "$GOLDEN" "the manual page's example, as rendered"
    grep -q "^flacorine $VERSION  *[0-9-]*  *FLACORINE(1)\$" "$WORK/page" || fail "the page's footer does not give flacorine $VERSION"
    # Its date is the newest changelog entry's, as that entry writes it
    # ("Tue, 22 Dec 2026 04:30:00 +0000"), whatever the time zone.
    signed=$(grep -m1 '^ -- ' "$WORK/changelog" | sed -n 's/.*  [A-Z][a-z][a-z], \([0-9 ][0-9]* [A-Z][a-z][a-z] [0-9]\{4\}\) .*/\1/p')
    read -r day month year <<<"$signed"
    months=JanFebMarAprMayJunJulAugSepOctNovDec
    index=${months%%"$month"*}
    [[ ${#month} -eq 3 && $index != "$months" ]] || fail "the changelog's newest entry gives no date: $(grep -m1 '^ -- ' "$WORK/changelog")"
    printf -v released '%s-%02d-%02d' "$year" $((${#index} / 3 + 1)) $((10#$day))
    footer=$(sed -n "s/^flacorine $VERSION  *\([0-9-]*\)  *FLACORINE(1)\$/\1/p" "$WORK/page")
    [[ $footer == "$released" ]] || fail "the page's footer is dated $footer, the changelog's newest entry $released"
    readme=$(sed -n '/^SEE ALSO$/,$p' "$WORK/page" | grep -o '/usr/[^ ]*README\.md')
    [[ -f $root$readme ]] || fail "the page's SEE ALSO names $readme, which the package does not hold"
    note "README, changelog, copyright and the rendered manual page as they should be"
    ;;
lintian)
    need lintian lintian
    # The tags that the placeholder maintainer earns, its address being
    # under .invalid; suppressed while it is set, and only then.
    placeholder_tags=bogus-mail-host,bogus-mail-host-in-debian-changelog
    suppressed=()
    [[ $MAINTAINER =~ \<[^@\>]+@([^\>]+\.)?invalid\>$ ]] && suppressed=(--suppress-tags "$placeholder_tags")
    # lintian's own verdict, with every level of tag shown and failing.
    # What it says on standard error is no verdict: as root, "running with
    # root privileges is not recommended!".
    status=0
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${suppressed[@]}" "$package" \
        >"$WORK/tags" 2>"$WORK/errors" || status=$?
    [[ $status -eq 0 ]] || fail "lintian, status $status: $(cat "$WORK/tags" "$WORK/errors")"
    note "lintian: no tag${suppressed[*]:+ but those of the placeholder maintainer, suppressed: $placeholder_tags}"
    ;;
program)
    properties=(stripped)
    [[ $package == *.zip ]] && properties+=(windows-dlls)
    bash "$TESTS_DIR/program.sh" "$KIND" "$program" "${properties[@]}"
    ;;
runs) (cd "$(dirname "$program")" && bash "$TESTS_DIR/demo.sh" transcript "$target" -- "${emulator[@]}" "$program") ;;
terminal) bash "$TESTS_DIR/terminal.sh" transcript -- "${emulator[@]}" "$program" ;;
*) fail "unknown case $case" ;;
esac
