# shellcheck shell=bash
# What the build must give each kind of target, as a fixed table: the
# checks hold the build to it (flags.sh hardening, program.sh), never to
# what the build's own probes decided. Sourced by them, after lib.sh.
#
# KIND, as cmake/Hardening.cmake names the target and the tests' setup
# passes it on: linux-ARCH-gcc or linux-ARCH-clang, ARCH being Debian's
# name for the architecture, or mingw-w64-CPU (GCC). "off" names a build
# that is not hardened (-DFLACORINE_HARDENING=OFF, or a kind without a
# row): it has no row, and claims nothing.
#
# Compile flags: those that leave no trace in the program, checked on the
# compile command of every source of src/. "fortify" stands for
# -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2, in that order, in the optimised
# build types (Release, RelWithDebInfo, MinSizeRel) and in no other:
# glibc's checks need optimisation.
#
# Program: what program.sh checks on the program itself, stripped or not.
#   pie              ELF: a position-independent executable
#   relro            ELF: a GNU_RELRO segment and BIND_NOW, full RELRO
#   stack-protector  a frame that needs a canary gets one: the probe built
#                    with the program's settings (tests/HardeningProbe.cpp)
#                    calls the stack protector's handler. ELF:
#                    __stack_chk_fail among its (dynamic) symbols. PE
#                    (static, so no import to see): its code compares a
#                    frame's canary with the guard before returning
#   ibt              x86 ELF: every function whose address the program
#                    holds (main's, at least) begins with endbr, the
#                    landing pad of -fcf-protection. Not every function: a
#                    local one called only directly, as LTO leaves most, has
#                    none. The program's own mark (.note.gnu.property)
#                    needs every object linked to have it, and Debian 12's
#                    C start files have not
#   dynamicbase      PE: it may be loaded at any address (ASLR)
#   nxcompat         PE: its data is not executable (DEP)
#
# Left out by design, measured with GCC 12 and Clang 14: -fcf-protection
# everywhere but x86 Linux (refused elsewhere; a Windows program's marks
# are not these); -fstack-clash-protection where it emits no probe (GCC
# on riscv64 before GCC 14 and on m68k; Clang but on x86, ppc64el and
# s390x), and on Windows, which probes each page of a large frame itself.
# Clang 14 on m68k has no row: its back end crashes on the project's
# sources.
hardening_table='
linux-amd64-gcc     | -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security fortify | pie relro stack-protector ibt
linux-amd64-clang   | -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security fortify | pie relro stack-protector ibt
linux-i386-gcc      | -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security fortify | pie relro stack-protector ibt
linux-i386-clang    | -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security fortify | pie relro stack-protector ibt
linux-arm64-gcc     | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-arm64-clang   | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
linux-armel-gcc     | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-armel-clang   | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
linux-armhf-gcc     | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-armhf-clang   | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
linux-ppc64el-gcc   | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-ppc64el-clang | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-riscv64-gcc   | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
linux-riscv64-clang | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
linux-s390x-gcc     | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-s390x-clang   | -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security fortify                 | pie relro stack-protector
linux-m68k-gcc      | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | pie relro stack-protector
mingw-w64-i686      | -fstack-protector-strong -Wformat -Werror=format-security fortify                                          | dynamicbase nxcompat stack-protector
'

# What the table gives that Debian's dpkg-buildflags (with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, for the kind's architecture) does
# not, and the other way, by kind; flags.sh debian holds the table to
# Debian with these alone. Measured with dpkg 1.21.23 (Debian 12) and
# 1.22.22 (Debian 13). The table goes beyond Debian where the compiler
# implements a flag that Debian turns on only elsewhere; it leaves out the
# arm64 branch protection, which Debian added with 1.22.0.
# shellcheck disable=SC2034 # for flags.sh
debian_beyond='
linux-i386-gcc    -fstack-clash-protection -fcf-protection
linux-ppc64el-gcc -fstack-clash-protection
linux-s390x-gcc   -fstack-clash-protection
'
# shellcheck disable=SC2034 # for flags.sh
debian_left_out='
linux-arm64-gcc   -mbranch-protection=standard
'
# What dpkg before 1.22.0 (Debian 12) does not give yet, by architecture:
# it has no stackclash or branch feature.
# shellcheck disable=SC2034 # for flags.sh
debian_before_1_22='
amd64 -fstack-clash-protection -fcf-protection
arm64 -fstack-clash-protection -mbranch-protection=standard
armel -fstack-clash-protection
armhf -fstack-clash-protection
'

# table_words TABLE NAME: the words after NAME's line in TABLE, one a line.
table_words() {
    awk -v name="$2" '$1 == name { for (i = 2; i <= NF; i++) print $i }' <<<"$1"
}

# hardening_all_flags: the array ALL_FLAGS, every compile flag of every row,
# fortify spelt out: what a build that claims no hardening must not add.
# shellcheck disable=SC2034 # for the scripts that source this file
hardening_all_flags() {
    mapfile -t ALL_FLAGS < <(cut -s -d'|' -f2 <<<"$hardening_table" | tr ' ' '\n' |
        sed 's/^fortify$/-U_FORTIFY_SOURCE\n-D_FORTIFY_SOURCE=2/' | awk 'NF && !seen[$0]++')
}

# hardening_row KIND: the arrays ROW_FLAGS and ROW_PROGRAM, from KIND's row;
# both empty for "off". Fails for a kind the table does not have.
# shellcheck disable=SC2034 # for the scripts that source this file
hardening_row() {
    ROW_FLAGS=()
    ROW_PROGRAM=()
    [[ $1 == off ]] && return
    local kind flags program
    while IFS='|' read -r kind flags program; do
        if [[ ${kind// /} == "$1" ]]; then
            read -ra ROW_FLAGS <<<"$flags"
            read -ra ROW_PROGRAM <<<"$program"
            return
        fi
    done <<<"$hardening_table"
    fail "the hardening table (tests/hardening-table.sh) has no row for the kind '$1'"
}
