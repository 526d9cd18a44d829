#!/usr/bin/env bash
# What a built program shows: the properties of KIND's row of
# hardening-table.sh, and those named after it:
#   stripped      no symbols and no debugging sections; ELF: nor .comment
#                 and .note, as Debian strips its programs (the build ID,
#                 ABI tag and property notes stay)
#   windows-dlls  PE: it imports only DLLs that Windows has
#
#   READELF=readelf OBJDUMP=objdump PROBE=probe program.sh KIND PROGRAM [stripped] [windows-dlls]
#
# READELF and OBJDUMP name the tools for the program's target, GNU's or
# LLVM's: readelf for an ELF file (objdump too, for ibt), objdump for a PE
# file. The stack protector is seen in PROBE, a program built from
# tests/HardeningProbe.cpp with the program's own settings, whose frame
# needs a canary however the program's own main is written (flags.sh holds
# both to the same compile flags).
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

program=${1:?usage: program.sh PROGRAM PROPERTY...}
kind=${program##*/}
properties=("${@:2}")
[[ ${#properties[@]} -gt 0 ]] || fail "nothing to check: the kind $kind has no property, and none was named"
[[ -f $program ]] || fail "no program $program"
READELF=${READELF:-readelf}
OBJDUMP=${OBJDUMP:-objdump}
probe=${PROBE-}

wrong=()
details=()
has() {
    local property
    for property in "${properties[@]}"; do
        [[ $property == "$1" ]] && return 0
    done
    return 1
}

# The name of every section, one a line.
elf_sections() {
    sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p' <<<"$header"
}

# Sets "taken" and "bare": the functions whose address the program holds,
# and those of them that do not begin with endbr32 or endbr64, as
# addresses. Held: in a word that a relative relocation fills (a pointer in
# its data, its GOT, .init_array: main's through _start), or in an
# instruction that loads one (lea). A function is one that .eh_frame lists
# in .text: the C start files' own, which have no unwind entries, are not
# the program's. Whatever LTO makes local and calls only directly has no
# address taken and needs no landing pad.
find_landing_pads() {
    "$OBJDUMP" --dwarf=frames "$program" >"$WORK/frames"
    "$OBJDUMP" -d -j .text --no-show-raw-insn "$program" >"$WORK/text"
    local size=4
    grep -Eq 'Class: +ELF64' <<<"$header" && size=8
    # The file offset of each relative relocation's word, from the section
    # that holds it.
    local sections=() relocation at name address offset length
    mapfile -t sections < <(sed -n 's/^ *\[ *[0-9]*\] [^ ]* *[A-Z_]* *\([0-9a-f]*\) \([0-9a-f]*\) \([0-9a-f]*\) .*/\1 \2 \3/p' <<<"$header")
    while read -r relocation; do
        at=$((16#$relocation))
        for name in "${sections[@]}"; do
            read -r address offset length <<<"$name"
            address=$((16#$address)) offset=$((16#$offset)) length=$((16#$length))
            if ((address != 0 && at >= address && at < address + length)); then
                echo $((at - address + offset))
                break
            fi
        done
    done < <("$READELF" -rW "$program" | awk '$3 ~ /_RELATIVE$/ { print $1 }') >"$WORK/offsets"
    {
        while read -r offset; do
            od -An -tx"$size" -j "$offset" -N "$size" "$program"
        done <"$WORK/offsets"
        sed -n 's/^ *[0-9a-f]*:[[:space:]]*lea[lq]\{0,1\} .*# \([0-9a-f]*\).*/\1/p' "$WORK/text"
    } | sed 's/^ *0*//' | sort -u >"$WORK/held"
    mapfile -t taken < <(sed -n 's/.* FDE .* pc=0*\([0-9a-f]*\)\.\..*/\1/p' "$WORK/frames" | sort -u | comm -12 - "$WORK/held")
    mapfile -t bare < <(awk 'NR == FNR { want[$0] = 1; next }
        /^ *[0-9a-f]+:[ \t]/ { address = $1; sub(/:$/, "", address); if (address in want && $2 !~ /^endbr(32|64)$/) print address }' \
        <(printf '%s\n' "${taken[@]}") "$WORK/text")
}

# need_probe: fails unless PROBE names a file.
need_probe() {
    [[ -n $probe ]] || fail "no PROBE given: the stack protector is checked in the probe built with the program's settings"
    [[ -f $probe ]] || fail "no probe $probe"
}

# canary_checks FILE. PE, 32-bit x86: how many times the code subtracts (or xors) a global
# from a register and branches when they differ, for the global that it
# does so most with, and that it also loads: a canary check.
canary_checks() {
    "$OBJDUMP" -d -j .text --no-show-raw-insn "$1" |
        awk '$2 ~ /^mov/ && $3 ~ /^0x[0-9a-f]+,%e[a-z][a-z]$/ { split($3, operand, ","); loaded[operand[1]] = 1 }
            check != "" && $2 == "jne" { checks[check]++ }
            { check = "" }
            $2 ~ /^(sub|xor)/ && $3 ~ /^0x[0-9a-f]+,%e[a-z][a-z]$/ { split($3, operand, ","); check = operand[1] }
            END { most = 0; for (guard in checks) if (guard in loaded && checks[guard] > most) most = checks[guard]
                print most }'
}

magic=$(od -An -tx1 -N4 "$program" | tr -d ' \n')
if [[ $magic == 7f454c46 ]]; then
    need "$READELF" binutils
    header=$("$READELF" -hlSdW "$program")
    if has pie && ! { grep -Eq 'Type: +DYN' <<<"$header" && grep -Eq '\(FLAGS_1\).* PIE' <<<"$header"; }; then
        wrong+=("not a position-independent executable")
    fi
    if has relro; then
        grep -q GNU_RELRO <<<"$header" || wrong+=("no RELRO segment")
        grep -Eq '\(FLAGS\).* BIND_NOW|\(FLAGS_1\).* NOW' <<<"$header" || wrong+=("RELRO is not full: no BIND_NOW")
    fi
    if has stack-protector; then
        need_probe
        symbols=$("$READELF" -sW --dyn-syms "$probe")
        if ! grep -Eq '(^|[^_[:alnum:]])__stack_chk_fail(_local)?([^_[:alnum:]]|$)' <<<"$symbols"; then
            wrong+=("no stack protector: the probe built with its settings, $probe, never calls __stack_chk_fail")
        fi
    fi
    if has ibt; then
        need "$OBJDUMP" binutils
        find_landing_pads
        if [[ ${#taken[@]} -eq 0 ]]; then
            wrong+=("no function whose address it holds, not even main's: the check cannot read this program")
        elif [[ ${#bare[@]} -gt 0 ]]; then
            wrong+=("no IBT landing pad (-fcf-protection) at the functions at ${bare[*]}, whose address it holds")
        fi
        details+=("ibt: the ${#taken[@]} functions whose address it holds begin with endbr")
    fi
    if has stripped; then
        extra=$(elf_sections | { grep -Ex '\.symtab|\.comment|\.note|\.debug_.*' || true; } | tr '\n' ' ')
        [[ -z $extra ]] || wrong+=("not stripped as Debian strips: it has the sections ${extra% }")
    fi
    for property in "${properties[@]}"; do
        case $property in pie | relro | stack-protector | ibt | stripped) ;;
        *) fail "$property is not a property of an ELF program" ;;
        esac
    done
elif [[ $magic == 4d5a* ]]; then
    need "$OBJDUMP" binutils-mingw-w64-i686
    header=$("$OBJDUMP" -p -h "$program")
    # The names under "DllCharacteristics", one a line, indented.
    characteristics=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t+[A-Z_]+$/ { print $1; next } { on = 0 }' <<<"$header")
    if has dynamicbase && ! grep -qx DYNAMIC_BASE <<<"$characteristics"; then
        wrong+=("not relocatable at a random base: no DYNAMIC_BASE")
    fi
    if has nxcompat && ! grep -qx NX_COMPAT <<<"$characteristics"; then
        wrong+=("its data may be executed: no NX_COMPAT")
    fi
    if has stack-protector; then
        need_probe
        checks=$(canary_checks "$probe")
        [[ $checks -gt 0 ]] || wrong+=("no stack protector: the code of the probe built with its settings, $probe, never checks a canary")
        details+=("stack-protector: $checks canary checks in the probe")
    fi
    if has stripped; then
        if ! grep -qx 'no symbols' < <("$OBJDUMP" -t "$program") || grep -q ' \.debug_' <<<"$header"; then
            wrong+=("not stripped: it has symbols or debugging sections")
        fi
    fi
    if has windows-dlls; then
        # A MinGW DLL (libstdc++, libgcc, libwinpthread, libssp) is not on
        # a bare Windows.
        while read -r dll; do
            name=${dll,,}
            [[ $name =~ ^(kernel32|msvcrt|user32|advapi32|ucrtbase|api-ms-win-.*)\.dll$ ]] ||
                wrong+=("it needs $dll, which Windows does not have")
        done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header")
    fi
    for property in "${properties[@]}"; do
        case $property in dynamicbase | nxcompat | stack-protector | stripped | windows-dlls) ;;
        *) fail "$property is not a property of a PE program" ;;
        esac
    done
else
    fail "$program is neither an ELF nor a PE file"
fi

if [[ ${#wrong[@]} -gt 0 ]]; then
    fail "$program ($kind):$(printf '\n  %s' "${wrong[@]}")"
fi
note "$program ($kind): ${properties[*]}"
[[ ${#details[@]} -eq 0 ]] || note "$(printf '  %s\n' "${details[@]}")"
