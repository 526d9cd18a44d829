#!/usr/bin/env bash
# What a Windows program is, as its PE file tells Windows: the properties
# named, each read in the file itself.
#   console          the console subsystem (CUI): Windows gives it a
#                    console and waits for it in a command prompt; a GUI
#                    one gets no console, and its output goes nowhere
#   dynamicbase      it may be loaded at any address (ASLR)
#   nxcompat         its data is not executable (DEP)
#   stack-protector  some function checks a canary: a conditional branch,
#                    taken or not, reaches a call of the routine that
#                    says "stack smashing detected" (MinGW links its
#                    libssp statically). The routine alone proves nothing:
#                    the fortified functions bring it too
#   stripped         no symbols and no debugging sections
#   windows-dlls     it imports only DLLs that Windows has
#
#   OBJDUMP=objdump program.sh PROGRAM PROPERTY...
#
# OBJDUMP names the target's objdump (Debian: binutils-mingw-w64-i686).
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

pe_properties=(console dynamicbase nxcompat stack-protector stripped windows-dlls)
program=${1:?usage: program.sh PROGRAM PROPERTY...}
shift
properties=("$@")
[[ ${#properties[@]} -gt 0 ]] || fail "no property to check: name some of ${pe_properties[*]}"
for property in "${properties[@]}"; do
    [[ " ${pe_properties[*]} " == *" $property "* ]] ||
        fail "$property is not a property of a PE program: ${pe_properties[*]}"
done
[[ -f $program ]] || fail "no program $program"
[[ "$(od -An -tx1 -N2 "$program" | tr -d ' \n')" == 4d5a ]] || fail "$program is not a PE file"
OBJDUMP=${OBJDUMP:-objdump}
need "$OBJDUMP" binutils-mingw-w64-i686

header=$("$OBJDUMP" -p -h "$program")
wrong=()
details=()

# hex(TEXT) in awk (mawk has no strtonum): the number that TEXT writes in
# hexadecimal.
hex='function hex(text, i, value) {
    value = 0
    for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
    return value
}'

# guarded_calls MESSAGE: how many calls of the routine that reports
# MESSAGE a conditional branch reaches (its target, or the instruction
# after it). 0 where the program has no such routine.
guarded_calls() {
    local message=$1 offset va
    offset=$(LC_ALL=C grep -obUaF -m1 -- "$message" "$program" | head -1 | cut -d: -f1)
    [[ -n $offset ]] || {
        echo 0
        return
    }
    # Its address, from the section that holds it: "Idx Name Size VMA LMA
    # File-off Algn".
    va=$(awk -v at="$offset" "$hex"'
        $1 ~ /^[0-9]+$/ && NF >= 7 {
            size = hex($3); vma = hex($4); off = hex($6)
            if (at >= off && at < off + size) { printf "%x\n", vma + at - off; exit } }' <<<"$header")
    [[ -n $va ]] || {
        echo 0
        return
    }
    "$OBJDUMP" -d -j .text --no-show-raw-insn "$program" >"$WORK/text"
    # The routine: the last address that something calls at or before the
    # instruction that loads the message, within its function.
    awk -v va="$va" "$hex"'
        # The address a call or a jump goes to, or -1 for an indirect one.
        # A stripped program names no symbol: "call 0x40b660".
        function target(text) {
            sub(/^0x/, "", text)
            return text ~ /^[0-9a-f]+$/ ? hex(text) : -1
        }
        /^ *[0-9a-f]+:\t/ {
            address = $1; sub(/:$/, "", address); at[n] = hex(address)
            instruction[n] = $2; operand[n] = $3; n++
        }
        END {
            loads = -1
            for (i = 0; i < n; i++) {
                if (instruction[i] == "call" && target(operand[i]) >= 0) called[target(operand[i])] = 1
                if (loads < 0 && operand[i] ~ ("^[$]0x" va "(,|$)")) loads = i
            }
            if (loads < 0) { print 0; exit }
            # The routines that report are next to each other and return
            # nowhere: what ends the one before is its padding, or a
            # return or a jump.
            routine = -1
            for (i = loads; i >= 0; i--) {
                if (at[i] in called) { routine = at[i]; break }
                if (i < loads && (instruction[i] ~ /^(ret|jmp|nop|xchg|int3|ud2|hlt)/ ||
                                  (instruction[i] ~ /^lea/ && operand[i] ~ /^0x0\(/))) break
            }
            if (routine < 0) { print 0; exit }
            # Where each conditional branch leads: its target and the next
            # instruction.
            for (i = 0; i < n; i++)
                if (instruction[i] ~ /^j/ && instruction[i] != "jmp" && target(operand[i]) >= 0) {
                    reached[target(operand[i])] = 1
                    if (i + 1 < n) reached[at[i + 1]] = 1
                }
            checks = 0
            for (i = 0; i < n; i++)
                if (instruction[i] == "call" && target(operand[i]) == routine && (at[i] in reached)) checks++
            print checks
        }' "$WORK/text"
}

for property in "${properties[@]}"; do
    case $property in
    console)
        subsystem=$(sed -n 's/^Subsystem[[:space:]]*//p' <<<"$header")
        [[ $subsystem == "00000003"* ]] ||
            wrong+=("not a console program: its subsystem is ${subsystem:-not given}, not 00000003 (Windows CUI)")
        ;;
    dynamicbase | nxcompat)
        # The names under "DllCharacteristics", one a line, indented.
        characteristics=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t+[A-Z_]+$/ { print $1; next } { on = 0 }' <<<"$header")
        if [[ $property == dynamicbase ]]; then
            grep -qx DYNAMIC_BASE <<<"$characteristics" || wrong+=("not relocatable at a random base: no DYNAMIC_BASE")
        else
            grep -qx NX_COMPAT <<<"$characteristics" || wrong+=("its data may be executed: no NX_COMPAT")
        fi
        ;;
    stack-protector)
        checks=$(guarded_calls '*** stack smashing detected ***')
        if [[ $checks -eq 0 ]]; then
            # Imported, the routine's calls go through the DLL's thunk.
            if grep -Eq '^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+__stack_chk_fail$' <<<"$header"; then
                wrong+=("no stack protector that this check can see: __stack_chk_fail is imported from a DLL, not linked in")
            else
                wrong+=("no stack protector: no function checks a canary before it returns")
            fi
        fi
        details+=("stack-protector: $checks canary checks")
        ;;
    stripped)
        if ! grep -qx 'no symbols' < <("$OBJDUMP" -t "$program") || grep -q ' \.debug_' <<<"$header"; then
            wrong+=("not stripped: it has symbols or debugging sections")
        fi
        ;;
    windows-dlls)
        # A MinGW DLL (libstdc++, libgcc, libwinpthread, libssp) is not on
        # a bare Windows.
        while read -r dll; do
            name=${dll,,}
            [[ $name =~ ^(kernel32|msvcrt|user32|advapi32|ucrtbase|api-ms-win-.*)\.dll$ ]] ||
                wrong+=("it needs $dll, which Windows does not have")
        done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header")
        ;;
    esac
done

if [[ ${#wrong[@]} -gt 0 ]]; then
    fail "$program:$(printf '\n  %s' "${wrong[@]}")"
fi
note "$program: ${properties[*]}"
[[ ${#details[@]} -eq 0 ]] || note "$(printf '  %s\n' "${details[@]}")"
