#!/bin/sh
# Runs Windows programs under Wine with a prefix and a home of their own,
# so that nothing of the user's is read or written, and makes sure that no
# Wine process outlives what started it.
#
#   wine.sh DIR prefix            make DIR/wineprefix, once; the build does it
#   wine.sh DIR start             start a server and services for a series of runs
#   wine.sh DIR run PROGRAM ARG...  run PROGRAM, passing its status on
#   wine.sh DIR stop              end every Wine process of DIR, and fail
#                                 if one is left
#
# WINE and WINESERVER name the commands to use (default: wine, wineserver).
#
# Wine's processes leave the caller's process tree: its server and its
# services run in sessions of their own, so a caller that stops or kills
# its child does not reach them. Hence the rules here: a server is always
# started on purpose, with its descriptors away from the caller's pipes
# (a caller waiting for its output to close would wait for the server),
# and with a short persistence, so that it and the services go away by
# themselves a few seconds after their last program, even when nobody
# stops them. Only "stop" ends programs, and the tests call it once, after
# all of them (fixture "emulator"): a run never ends another run's
# programs.
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 DIR prefix|start|stop|run PROGRAM [ARG...]" >&2
    exit 2
fi
dir=$1
action=$2
shift 2
# Everything below lives in DIR, and "prefix" deletes from it: an empty or
# relative DIR would put it in / or wherever the caller happens to be.
case $dir in
/?*) ;;
*)
    echo "$0: DIR must be an absolute path, not '$dir'" >&2
    exit 2
    ;;
esac

# Wine starts with nothing preloaded, whatever it starts: the prefix, the
# server, a program. With libfaketime preloaded (faketime, reprotest), its
# loader fails to make a 64-bit prefix ("could not load kernel32.dll",
# where wine64 is installed), and nothing preloaded into Linux programs
# concerns a Windows one.
unset LD_PRELOAD

wine=${WINE:-wine}
wineserver=${WINESERVER:-wineserver}
# Seconds a server outlives its last program. Wine keeps its services up
# for about a second after the last program, whatever this says, which
# bridges the gaps between the tests of a suite; the server then goes
# within this time, so that a run killed outright (a timeout) leaves
# nothing behind two seconds later (measured).
persistence=1

WINEPREFIX=$dir/wineprefix
HOME=$dir/winehome
# No diagnostics; no offers to install .NET or a browser engine; no menu
# entries or icons written for the programs that run.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX HOME WINEDEBUG WINEDLLOVERRIDES
ready=$WINEPREFIX/.flacorine-ready

stop_all() {
    "$wineserver" -k </dev/null >/dev/null 2>&1
    "$wineserver" -w </dev/null >/dev/null 2>&1
}

# Starts a server unless one runs already. Status 0: this call started it;
# 2: one was running (what wineserver itself answers).
start_server() {
    "$wineserver" -p"$persistence" </dev/null >/dev/null 2>&1
}

case $action in
prefix)
    [ -f "$ready" ] && exit 0
    rm -rf "$WINEPREFIX" "$HOME"
    mkdir -p "$HOME" || exit 1
    log=$dir/wineprefix.log
    trap 'stop_all; rm -rf "$WINEPREFIX"; exit 130' INT TERM HUP
    # All of Wine's output goes to a log: the processes it leaves running
    # for a while would otherwise hold the build tool's pipe.
    if ! "$wine" wineboot --init </dev/null >"$log" 2>&1; then
        stop_all
        rm -rf "$WINEPREFIX"
        echo "$0: making the Wine prefix $WINEPREFIX failed; Wine said:" >&2
        cat "$log" >&2
        exit 1
    fi
    # Lets the setup finish and the registry be written: the server ends
    # once the services that wineboot started have ended.
    "$wineserver" -w </dev/null >/dev/null 2>&1
    touch "$ready"
    ;;
start)
    start_server
    status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 2 ] || exit 1
    # Starts the services here, on the null device: started by the first
    # program, they would keep its output open, and its caller waiting,
    # for as long as they run. What Debian 13's Wine says there of
    # XDG_RUNTIME_DIR (its Wayland driver, outside a login session) goes
    # there too.
    "$wine" wineboot </dev/null >/dev/null 2>&1
    ;;
stop)
    stop_all
    # Nothing of DIR may outlive the tests. The server has gone; its
    # services go within a second or two. Processes of this root only,
    # not a chroot's; grep, started after the list is made, is not in it.
    for _ in 1 2 3 4 5 6 7 8; do
        left=
        for environ in /proc/[0-9]*/environ; do
            pid=${environ#/proc/}
            pid=${pid%/environ}
            if [ "$pid" != $$ ] && grep -qsaF "WINEPREFIX=$WINEPREFIX" "$environ" &&
                [ "$(readlink "/proc/$pid/root")" = "$(readlink /proc/$$/root)" ]; then
                left="$left
  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
            fi
        done
        [ -z "$left" ] && exit 0
        sleep 0.5
    done
    echo "$0: Wine processes of $WINEPREFIX outlived the tests:$left" >&2
    exit 1
    ;;
run)
    if [ ! -f "$ready" ]; then
        echo "$0: no Wine prefix in $dir: build the project first, which makes it, or run: $0 $dir prefix" >&2
        exit 125
    fi
    # Without a server of the fixture's, this run starts one, with the
    # services on the null device, and leaves it to go by itself: stopping
    # it would end every other program that runs in the prefix, and Wine
    # gives a program ended so status 0.
    start_server
    case $? in
    0) "$wine" wineboot </dev/null >/dev/null 2>&1 ;;
    2) ;;
    *)
        echo "$0: could not start a Wine server for $WINEPREFIX" >&2
        exit 125
        ;;
    esac
    # The program is this process from here on: a signal that ends the run
    # ends the program, and no other.
    exec "$wine" "$@"
    ;;
*)
    echo "$0: unknown action $action" >&2
    exit 2
    ;;
esac
