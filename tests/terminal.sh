#!/usr/bin/env bash
# Runs the program on a terminal and checks what its screen shows, line by
# line: a Windows program writes to a console there, not to a file, and
# the console decides how the text reaches the screen. The terminal is a
# detached tmux of a fixed size, in UTF-8, on a socket of this test's own.
#
#   bash terminal.sh CASE -- [EMULATOR...] PROGRAM
#
# CASE: transcript (standard output on the terminal: the transcript, status
# 0), french (the same in a French locale, made here from the locales
# package's sources for TARGET's byte order, named as fr_FR.utf8), full (standard output on the
# full device, standard error on the terminal: the write error, status 1)
# or codepage (the transcript, the program started by LAUNCHER,
# tests/windows/WindowsLauncher.cpp, under the same emulator: it sets the
# console's code pages to 850 first, and fails, saying so on the screen,
# unless the program leaves them so). The screen must show what was
# written and nothing more: no attribute or colour, and no line after it
# but the shell's mark that the program has ended.
# shellcheck source=tests/lib.sh
. "$(dirname "$0")/lib.sh"

case=$1
take_command "$@"
need tmux tmux

case $case in
full)
    need_full_device
    printf '%s\n' "flacorine: erreur d'écriture sur la sortie standard" >"$WORK/expected"
    want=1
    redirect='>/dev/full'
    ;;
transcript | codepage | french)
    cp "$GOLDEN" "$WORK/expected"
    want=0
    redirect=
    if [[ $case == french ]]; then
        [[ -f /usr/share/i18n/locales/fr_FR ]] || skip "no fr_FR locale source to make the locale from (Debian: locales)"
        need localedef libc-bin
        # For the target's byte order (TARGET, as for demo.sh), or its C
        # library would not load the locale, and the case prove nothing.
        endian=--little-endian
        [[ ${TARGET-} == linux-big-endian ]] && endian=--big-endian
        localedef "$endian" -i fr_FR -f UTF-8 "$WORK/fr_FR.utf8" 2>"$WORK/localedef" ||
            fail "localedef could not make fr_FR.utf8: $(cat "$WORK/localedef")"
        [[ $endian == --big-endian || "$(LOCPATH=$WORK LC_ALL=fr_FR.utf8 locale decimal_point)" == , ]] ||
            fail "the locale made in $WORK has no decimal comma"
        RUN=(env LOCPATH="$WORK" LC_ALL=fr_FR.utf8 "${RUN[@]}")
    fi
    if [[ $case == codepage ]]; then
        [[ -f ${LAUNCHER-} ]] || fail "no launcher program given in LAUNCHER: ${LAUNCHER-unset}"
        RUN=("${RUN[@]:0:${#RUN[@]}-1}" "$LAUNCHER" codepage "${RUN[-1]}")
    fi
    ;;
*) fail "unknown case $case" ;;
esac

# No user's configuration, server or tmux around this run. The pane stays
# once its command has ended, so that its screen can be read; LC_ALL makes
# the emulator write UTF-8 to the terminal. Nothing preloaded: tmux 3.5
# (Debian 13) hangs at its start under libfaketime, which faketime and
# reprotest preload. The socket is in a short folder of its own: a
# socket's path must fit in 107 bytes, and WORK follows TMPDIR, however
# long that is.
echo 'set-option -g remain-on-exit on' >"$WORK/tmux.conf"
sockets=$(mktemp -d /tmp/flacorine-tmux.XXXXXX)
socket=$sockets/socket
tmux=(env -u TMUX -u TMUX_PANE -u LD_PRELOAD LC_ALL=C.UTF-8 tmux -u -f "$WORK/tmux.conf" -S "$socket")
on_exit() {
    timeout 10 "${tmux[@]}" kill-server >/dev/null 2>&1
    rm -rf "$sockets"
}

# The pane's command keeps the status, writes the mark where the cursor is
# once the program has ended, and signals its end: no polling. (mktemp's
# name needs no quoting in the pane's shell.)
mark='[ended]'
timeout 60 "${tmux[@]}" new-session -d -x 100 -y 40 -c "$WORK" \
    sh -c "\"\$@\" $redirect; echo \$? >status; printf '%s' '$mark'; tmux -S $socket wait-for -S ended" sh "${RUN[@]}" ||
    fail "tmux did not start its session"
timeout 60 "${tmux[@]}" wait-for ended || fail "the program had not ended after 60 seconds"
# The whole pane, history included, each line whole however wide, with its
# attributes and colours as escapes (-e); below the mark, nothing but blank
# lines and tmux's note that the pane is dead.
"${tmux[@]}" capture-pane -p -e -J -S - >"$WORK/screen"
printf '%s' "$mark" >>"$WORK/expected"
awk -v mark="$mark" '{ print } index($0, mark) { exit }' "$WORK/screen" | sed '$s/[[:space:]]*$//' |
    head -c -1 >"$WORK/shown"

status=$(cat "$WORK/status")
[[ $status -eq $want ]] || fail "exit status $status, expected $want; the screen: $(cat "$WORK/screen")"
diff -u "$WORK/expected" "$WORK/shown" >&2 || fail "the screen differs from what was written (above)"
note "the screen reads as written: $(wc -l <"$WORK/expected") lines, then the mark"
