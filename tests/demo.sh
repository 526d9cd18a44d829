#!/usr/bin/env bash
# Runs the program once, as a user would, and checks its standard output
# byte for byte, its standard error and its exit status.
#
#   bash demo.sh CASE TARGET -- [EMULATOR...] PROGRAM
#
# TARGET is linux, linux-big-endian or windows. CASE is one of the cases
# below, each declared once, in a line of the table: its name, the name of
# its test (Demo.NAME, as tests/CMakeLists.txt registers it from
#   bash demo.sh --list TARGET
# which prints "TEST|CASE" for each case of the target, where it runs
# (all; linux alone; native, on Linux without an emulator, as
#   bash demo.sh --list TARGET native
# says), and what it checks.
#
# The cases that run on Linux alone cannot run under Wine, which has no
# SIGPIPE of a Windows program to end it, gives a closed descriptor an
# output of its own, lets no program ignore SIGXFSZ, and writes through
# descriptors of its own choosing.
cases='
transcript             PrintsTheTranscript                    all    output to a file: the transcript, status 0, nothing on standard error; so for every case up to "writes"
arguments              IgnoresArguments                       all    options (--help, --version, -v) and text as arguments, empty ones too: ignored
numbers                IgnoresNumbersAsArguments              all    numbers first, then options and text: ignored too
input-null             IgnoresRedirectedInput                 all    standard input from the null device
input-closed           RunsWithInputClosed                    all    standard input closed
input-file             IgnoresNumbersOnInputFromAFile         all    standard input from a file of text and numbers: ignored
input-pipe             IgnoresNumbersOnInputFromAPipe         all    the same from a pipe
french                 IgnoresFrenchLocale                    all    in a French locale (a comma as the decimal point), made here from the locales package sources
lang                   IgnoresAnUnknownLocaleInLang           all    LANG names a locale that the machine does not have (xx_XX.UTF-8), and no LC_ variable is set: the program must run as in the C locale
lc-all                 IgnoresAnUnknownLocaleInLcAll          all    the same locale in LC_ALL
writes                 WritesEachLineEndAtOnce                linux  each line end reaches the output at once: the writes to standard output, as strace sees them, are the transcript cut after each line end, in order
null                   WritesToTheNullDevice                  all    output to the null device: status 0, nothing on standard error; on Windows NUL, as "> NUL" gives it in a command prompt, opened by LAUNCHER (tests/windows/WindowsLauncher.cpp, under the same emulator), whose own output must stay empty
full                   ReportsFullOutputDevice                all    output to the full device: status 1 and the write error
closed                 ReportsClosedOutput                    linux  output closed: the same
limit-first            ReportsWriteFailureAtTheFirstByte      linux  output that cannot grow past the first byte of the transcript: the same, after exactly the bytes before it
limit-middle           ReportsWriteFailureInTheMiddle         linux  the same, past its middle
limit-before-last-line ReportsWriteFailureBeforeTheLastLine   linux  the same, past the line end before its last line
limit-in-last-line     ReportsWriteFailureInTheLastLine       linux  the same, within its last line
limit-last             ReportsWriteFailureAtTheLastByte       linux  the same, past its last byte
pipe-ignored           ReportsBrokenPipe                      all    output to a pipe whose reader has gone, SIGPIPE ignored: the same
pipe-default           EndsBySigpipeOnABrokenPipe             linux  the same with SIGPIPE at its default: the program ends by the signal, as any filter does, and says nothing
reader-pipe            WritesIntoAPipe                        all    output to a pipe that a reader reads to its end, as "flacorine | more" gives it: the transcript, status 0
by-name                RunsByNameFromPath                     native run by its name, found on PATH, as users run it: the transcript
by-name-full           ReportsFullOutputDeviceRunByName       native the same, its output to the full device: status 1 and the write error
no-environment         RunsWithAnEmptyEnvironment             linux  with no environment at all (env -i), as cron or a service may start it
'
if [[ ${1-} == --list ]]; then
    awk -v target="${2:?usage: demo.sh --list TARGET [native]}" -v native="${3:-}" \
        'NF >= 3 && ($3 == "all" || ($3 == "linux" && target != "windows") ||
                    ($3 == "native" && target != "windows" && native == "native")) { print $2 "|" $1 }' <<<"$cases"
    exit 0
fi
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

case=$1
target=$2
take_command "$@"
awk -v case="$case" '$1 == case { found = 1 } END { exit !found }' <<<"$cases" || fail "unknown case $case"

expected_transcript "${target%-big-endian}" "$WORK/expected"
[[ $target == windows ]] && eol=$'\r' || eol=
message="flacorine: erreur d'écriture sur la sortie standard$eol"

# The lines of the golden transcript that end with a line end: a newline
# and a flush (std::endl). The newline before each "Etape N" is not
# flushed; it goes out with the next line end.
flushed_lines=(1 2 5 6 7 10 11 12 14 15 16)

# What the input cases give the program.
input=$'7\n2.5 abc\n'

# fifo FILE: makes a FIFO and sets "both" to a descriptor that reads and
# writes it, so that neither end's open waits for the other.
fifo() {
    mkfifo "$1"
    exec {both}<>"$1"
}

out=$WORK/out
err=$WORK/err
status=0
case $case in
transcript) "${RUN[@]}" >"$out" 2>"$err" || status=$? ;;
arguments) "${RUN[@]}" --help --version -v "deux mots" "" >"$out" 2>"$err" || status=$? ;;
numbers) "${RUN[@]}" 5 -1 0.5 --help -v "deux mots" "" >"$out" 2>"$err" || status=$? ;;
input-null) "${RUN[@]}" </dev/null >"$out" 2>"$err" || status=$? ;;
input-closed) "${RUN[@]}" <&- >"$out" 2>"$err" || status=$? ;;
input-file)
    printf '%s' "$input" >"$WORK/input"
    "${RUN[@]}" <"$WORK/input" >"$out" 2>"$err" || status=$?
    ;;
input-pipe)
    # A pipe that holds the input, then its end: written and closed before
    # the program starts, so nothing races it.
    fifo "$WORK/input"
    exec {reader}<"$WORK/input"
    printf '%s' "$input" >&"$both"
    exec {both}>&-
    "${RUN[@]}" <&"$reader" {reader}<&- >"$out" 2>"$err" || status=$?
    ;;
french)
    [[ -f /usr/share/i18n/locales/fr_FR ]] || skip "no fr_FR locale source to make the locale from (Debian: locales)"
    need localedef libc-bin
    endian=--little-endian
    [[ $target == linux-big-endian ]] && endian=--big-endian
    localedef "$endian" -i fr_FR -f UTF-8 "$WORK/fr_FR.UTF-8" 2>"$err" ||
        fail "localedef could not make fr_FR.UTF-8: $(cat "$err")"
    french=(env LOCPATH="$WORK" LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8)
    # The locale must take effect, or the test proves nothing.
    [[ $target == linux-big-endian || "$("${french[@]}" locale decimal_point)" == , ]] ||
        fail "the locale made in $WORK has no decimal comma"
    "${french[@]}" "${RUN[@]}" >"$out" 2>"$err" || status=$?
    ;;
lang | lc-all)
    need locale libc-bin
    unknown=xx_XX.UTF-8
    # A locale the machine has would prove nothing.
    known=$(locale -a)
    ! grep -qix 'xx_XX\.utf-\{0,1\}8' <<<"$known" || fail "this machine has the locale $unknown"
    # The case's variable alone: lib.sh's LC_ALL and the caller's LC_
    # variables go, and LOCPATH, which would say where locales are.
    without=(-u LOCPATH -u LANGUAGE)
    while IFS= read -r variable; do
        [[ $variable != LC_* ]] || without+=(-u "$variable")
    done < <(compgen -e)
    if [[ $case == lang ]]; then
        env "${without[@]}" LANG="$unknown" "${RUN[@]}" >"$out" 2>"$err" || status=$?
    else
        env "${without[@]}" LC_ALL="$unknown" "${RUN[@]}" >"$out" 2>"$err" || status=$?
    fi
    ;;
writes)
    need strace strace
    # LeakSanitizer stops a program that is traced; the other cases look
    # for leaks.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    strace -f -qq -e trace=write -e signal=none -o "$WORK/trace" "${RUN[@]}" >"$out" 2>"$err" || status=$?
    ;;
null)
    if [[ $target == windows ]]; then
        [[ -f ${LAUNCHER-} ]] || fail "no launcher program given in LAUNCHER: ${LAUNCHER-unset}"
        "${RUN[@]:0:${#RUN[@]}-1}" "$LAUNCHER" nul "${RUN[-1]}" >"$out" 2>"$err" || status=$?
    else
        "${RUN[@]}" >/dev/null 2>"$err" || status=$?
        : >"$out"
    fi
    ;;
full)
    need_full_device
    "${RUN[@]}" >/dev/full 2>"$err" || status=$?
    ;;
closed)
    # Closed in the last process only, and with nothing preloaded: a
    # preloaded library (libfaketime) may open a file, which would take
    # descriptor 1 and receive the writes.
    env -u LD_PRELOAD sh -c 'exec 1>&- && exec "$@"' sh "${RUN[@]}" 2>"$err" || status=$?
    ;;
limit-*)
    need prlimit util-linux
    # Where the output stops growing, in the transcript's own bytes.
    size=$(wc -c <"$WORK/expected")
    last_line=$(tail -n 1 "$WORK/expected" | wc -c)
    case ${case#limit-} in
    first) limit=0 ;;
    middle) limit=$((size / 2)) ;;
    before-last-line) limit=$((size - last_line - 1)) ;;
    in-last-line) limit=$((size - last_line / 2)) ;;
    last) limit=$((size - 1)) ;;
    *) fail "unknown case $case" ;;
    esac
    # The signal a write past the limit raises is ignored, so that the
    # write fails instead of killing the program. Standard error goes to a
    # pipe, which the limit does not reach.
    env --ignore-signal=XFSZ prlimit --fsize="$limit" "${RUN[@]}" 2>&1 >"$out" | cat >"$err" ||
        status=${PIPESTATUS[0]}
    ;;
pipe-*)
    # A pipe with no reader left: every write to it fails (EPIPE), and
    # raises SIGPIPE.
    fifo "$WORK/output"
    exec {writer}>"$WORK/output"
    exec {both}>&-
    signal=--ignore-signal=PIPE
    [[ $case == pipe-default ]] && signal=--default-signal=PIPE
    env "$signal" "${RUN[@]}" >&"$writer" {writer}>&- 2>"$err" || status=$?
    ;;
reader-pipe) { "${RUN[@]}" 2>"$err" || echo $? >"$WORK/status"; } | cat >"$out" ;;
by-name | by-name-full)
    ((${#RUN[@]} == 1)) || fail "a program run by name runs without an emulator: ${RUN[*]}"
    mkdir "$WORK/bin"
    ln -s "${RUN[0]}" "$WORK/bin/flacorine"
    output=$out
    [[ $case == by-name-full ]] && need_full_device && output=/dev/full
    (cd "$WORK" && PATH="$WORK/bin:$PATH" flacorine) >"$output" 2>"$err" || status=$?
    ;;
no-environment) env -i "${RUN[@]}" >"$out" 2>"$err" || status=$? ;;
*) fail "unknown case $case" ;;
esac
[[ ! -f $WORK/status ]] || status=$(cat "$WORK/status")

case $case in
pipe-default)
    [[ $status -eq 141 ]] || fail "exit status $status on a broken pipe, expected 141 (SIGPIPE); standard error: $(cat "$err")"
    [[ ! -s $err ]] || fail "standard error should be empty; it holds: $(cat "$err")"
    note "ended by SIGPIPE, nothing said, as expected"
    ;;
null)
    [[ $status -eq 0 ]] || fail "exit status $status with output to the null device, expected 0; standard error: $(cat "$err")"
    [[ ! -s $err ]] || fail "standard error should be empty; it holds: $(cat "$err")"
    [[ ! -s $out ]] || fail "$(wc -c <"$out") bytes reached standard output, which the null device replaced"
    note "status 0 and nothing said, as expected"
    ;;
full | by-name-full | closed | limit-* | pipe-ignored)
    [[ $status -eq 1 ]] || fail "exit status $status after a failed write, expected 1; standard error: $(cat "$err")"
    printf '%s\n' "$message" >"$WORK/message"
    same "$err" "$WORK/message" "standard error"
    if [[ $case == limit-* ]]; then
        head -c "$limit" "$WORK/expected" >"$WORK/head"
        same "$out" "$WORK/head" "what was written before the failure"
    fi
    note "status 1 and the write error, as expected"
    ;;
*)
    [[ $status -eq 0 ]] || fail "exit status $status, expected 0; standard error: $(cat "$err")"
    [[ ! -s $err ]] || fail "standard error should be empty; it holds: $(cat "$err")"
    same "$out" "$WORK/expected" "standard output"
    if [[ $case == writes ]]; then
        # The size of each write to descriptor 1 and what it wrote, against
        # the transcript's size up to each flushed line. The output is the
        # transcript, so sizes that agree are the same pieces.
        sed -nE 's/^([0-9]+ +)?write\(1, .*, ([0-9]+)\) += (-?[0-9]+)$/\2,\3/p' "$WORK/trace" >"$WORK/writes"
        previous=0
        for line in "${flushed_lines[@]}"; do
            size=$(head -n "$line" "$WORK/expected" | wc -c)
            echo "$((size - previous)),$((size - previous))"
            previous=$size
        done >"$WORK/expected-writes"
        cmp -s "$WORK/writes" "$WORK/expected-writes" ||
            fail "standard output written in writes of (bytes asked, written): $(paste -sd' ' "$WORK/writes");" \
                "expected one for each line end: $(paste -sd' ' "$WORK/expected-writes")"
    fi
    note "the transcript, byte for byte"
    ;;
esac
