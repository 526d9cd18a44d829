#!/usr/bin/env bash
# Runs the program once, as a user would, and checks its standard output
# byte for byte, its standard error and its exit status.
#
#   bash demo.sh CASE TARGET -- [EMULATOR...] PROGRAM
#
# TARGET is linux, linux-big-endian or windows. CASE is one of:
#   transcript    output to a file: the transcript, status 0, nothing on
#                 standard error; so for every case below but the last three
#   arguments     arguments given, empty ones too: ignored
#   input-null    standard input from the null device
#   input-closed  standard input closed
#   french        in a French locale (a comma as the decimal point), made
#                 here from the locales package's sources
#   full          output to the full device: status 1 and the write error
#   closed        output closed: the same
#   limited       output that cannot grow past 500 bytes, so that writing
#                 fails near the end: the same, after the first 500 bytes
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

case=$1
target=$2
take_command "$@"

expected_transcript "${target%-big-endian}" "$WORK/expected"
[[ $target == windows ]] && eol=$'\r' || eol=
message="flacorine: erreur d'écriture sur la sortie standard$eol"

out=$WORK/out
err=$WORK/err
status=0
case $case in
transcript) "${RUN[@]}" >"$out" 2>"$err" || status=$? ;;
arguments) "${RUN[@]}" --help -v "deux mots" "" >"$out" 2>"$err" || status=$? ;;
input-null) "${RUN[@]}" </dev/null >"$out" 2>"$err" || status=$? ;;
input-closed) "${RUN[@]}" <&- >"$out" 2>"$err" || status=$? ;;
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
full)
    need_full_device
    "${RUN[@]}" >/dev/full 2>"$err" || status=$?
    ;;
closed)
    # Seen under Wine: a Windows program is given an output of its own and
    # its writes succeed, so closing the descriptor proves nothing there.
    [[ $target == windows ]] && skip "a closed descriptor does not reach a Windows program under Wine"
    # Closed in the last process only, and with nothing preloaded: a
    # preloaded library (libfaketime) may open a file, which would take
    # descriptor 1 and receive the writes.
    env -u LD_PRELOAD sh -c 'exec 1>&- && exec "$@"' sh "${RUN[@]}" 2>"$err" || status=$?
    ;;
limited)
    # Seen under Wine: it gives SIGXFSZ its default action back, so the
    # write past the limit kills the program before it can fail.
    [[ $target == windows ]] && skip "Wine does not let a Windows program ignore SIGXFSZ"
    need prlimit util-linux
    # The signal a write past the limit raises is ignored, so that the
    # write fails instead of killing the program.
    sh -c 'trap "" XFSZ && exec prlimit --fsize=500 "$@"' sh "${RUN[@]}" >"$out" 2>"$err" || status=$?
    ;;
*) fail "unknown case $case" ;;
esac

case $case in
full | closed | limited)
    [[ $status -eq 1 ]] || fail "exit status $status after a failed write, expected 1; standard error: $(cat "$err")"
    printf '%s\n' "$message" >"$WORK/message"
    same "$err" "$WORK/message" "standard error"
    if [[ $case == limited ]]; then
        head -c 500 "$WORK/expected" >"$WORK/head"
        same "$out" "$WORK/head" "what was written before the failure"
    fi
    note "status 1 and the write error, as expected"
    ;;
*)
    [[ $status -eq 0 ]] || fail "exit status $status, expected 0; standard error: $(cat "$err")"
    [[ ! -s $err ]] || fail "standard error should be empty; it holds: $(cat "$err")"
    same "$out" "$WORK/expected" "standard output"
    note "the transcript, byte for byte"
    ;;
esac
