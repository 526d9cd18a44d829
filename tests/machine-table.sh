# shellcheck shell=bash
# The machine that each architecture's programs are built for, as a fixed
# table: the checks hold a program to it (target.sh machine, package.sh
# contents), never to what the build decided. Sourced after lib.sh.
#
# ARCH is Debian's name for the architecture, or win32 for 32-bit x86
# Windows. ELF: the class, byte order and machine as `readelf -h` names
# them, and on ARM how floats are passed: "hard" where `readelf -A` shows
# Tag_ABI_VFP_args (in VFP registers, armhf), "soft" where it shows none
# (armel). PE: the optional header's magic (PE32 or PE32+) and the COFF
# header's machine, read from the file's bytes.
machine_table='
amd64    | ELF64 | little endian | Advanced Micro Devices X86-64 | -
i386     | ELF32 | little endian | Intel 80386                   | -
arm64    | ELF64 | little endian | AArch64                       | -
armel    | ELF32 | little endian | ARM                           | soft
armhf    | ELF32 | little endian | ARM                           | hard
mips64el | ELF64 | little endian | MIPS R3000                    | -
ppc64el  | ELF64 | little endian | PowerPC64                     | -
riscv64  | ELF64 | little endian | RISC-V                        | -
s390x    | ELF64 | big endian    | IBM S/390                     | -
m68k     | ELF32 | big endian    | MC68000                       | -
win32    | PE32  | little endian | i386                          | -
'

# machine_of PROGRAM: sets MACHINE to what the program's headers say, as
# "CLASS | BYTE ORDER | MACHINE | FLOATS", and MACHINE_ARCH to the ARCH of
# the table's row for it, or to nothing where no row has it.
# shellcheck disable=SC2034 # for the scripts that source this file
machine_of() {
    local program=$1 magic class data machine floats=- offset coff
    [[ -f $program ]] || fail "no program $program"
    magic=$(od -An -tx1 -N4 "$program" | tr -d ' \n')
    if [[ $magic == 7f454c46 ]]; then
        need readelf binutils
        local header
        header=$(readelf -h "$program")
        class=$(sed -n 's/^ *Class: *//p' <<<"$header")
        data=$(sed -n 's/^ *Data: *.*, *//p' <<<"$header")
        machine=$(sed -n 's/^ *Machine: *//p' <<<"$header")
        if [[ $machine == ARM ]]; then
            floats=soft
            readelf -A "$program" | grep -q 'Tag_ABI_VFP_args:' && floats=hard
        fi
    elif [[ $magic == 4d5a* ]]; then
        # The PE header's offset is at 0x3c; there, "PE\0\0", the COFF
        # header (machine first) and after its 20 bytes the optional
        # header's magic.
        offset=$(od -An -tu4 --endian=little -j60 -N4 "$program" | tr -d ' ')
        [[ "$(od -An -tx1 -j"$offset" -N4 "$program" | tr -d ' \n')" == 50450000 ]] ||
            fail "$program starts as a PE file but has no PE header at $offset"
        coff=$((offset + 4))
        case $(od -An -tx2 --endian=little -j"$((coff + 20))" -N2 "$program" | tr -d ' ') in
        010b) class=PE32 ;;
        020b) class=PE32+ ;;
        *) class="PE with an unknown optional header" ;;
        esac
        data="little endian"
        case $(od -An -tx2 --endian=little -j"$coff" -N2 "$program" | tr -d ' ') in
        014c) machine=i386 ;;
        8664) machine=x86-64 ;;
        aa64) machine=ARM64 ;;
        *) machine="machine 0x$(od -An -tx2 --endian=little -j"$coff" -N2 "$program" | tr -d ' ')" ;;
        esac
    else
        fail "$program is neither an ELF nor a PE file"
    fi
    MACHINE="$class | $data | $machine | $floats"
    MACHINE_ARCH=""
    local arch row
    while IFS='|' read -r arch row; do
        arch=${arch// /}
        [[ -n $arch ]] || continue
        # The row's cells, trimmed, joined as MACHINE is.
        row=$(sed 's/  *|  */ | /g; s/^ *//; s/ *$//' <<<"$row")
        [[ $row == "$MACHINE" ]] && MACHINE_ARCH=$arch
    done <<<"$machine_table"
    return 0
}
