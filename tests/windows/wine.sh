#!/bin/sh
# Runs Windows programs under Wine with a prefix and a home of their own,
# so that nothing of the user's is read or written, and makes sure that no
# Wine process outlives what started it.
#
#   wine.sh DIR prefix            make DIR/wineprefix, once; the build does it
#   wine.sh DIR start             start a server and services for a series of runs
#   wine.sh DIR run PROGRAM ARG...  run PROGRAM, passing its status on
#   wine.sh DIR stop              end every Wine process of DIR, and fail
#                                 if another process of DIR is left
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
# Nor anything of Wine's outside DIR, or left behind (measured with
# strace). fontconfig, which every Wine process loads, writes its caches
# to the first folder it may write of those its configuration names: the
# system's own for root, else XDG_CACHE_HOME's, which a caller may point
# at the user's. So a configuration of DIR's own (make_fontconfig_file):
# the system's fonts and settings, the caches here. XDG's other folders
# too.
# The server's socket is in a folder of /tmp, wine-XXXXXX, that the
# prefix names in its file "wineserver", made with the prefix and again
# by a run that finds it gone (where /run/user/UID exists, a login
# session's, in a folder there instead). No variable moves it where every
# Wine can use it: Debian 13's Wine (10.0) crashes making a prefix
# whenever TMPDIR is set, even to /tmp. So TMPDIR is unset, and the
# folder goes once the server has (remove_server_folder).
unset TMPDIR
XDG_CACHE_HOME=$HOME/.cache
XDG_CONFIG_HOME=$HOME/.config
XDG_DATA_HOME=$HOME/.local/share
XDG_STATE_HOME=$HOME/.local/state
FONTCONFIG_FILE=$dir/fonts.conf
export XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME FONTCONFIG_FILE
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

# started_at PID: when the process PID started (field 22 of its stat, in
# clock ticks since boot); fails once it has ended, a zombie included.
started_at() {
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # The fields after the name, which is in parentheses and may hold
    # spaces; numbers and a letter, split on purpose.
    # shellcheck disable=SC2086
    set -- ${stat##*) }
    [ "$1" != Z ] && [ "$1" != X ] && [ $# -ge 20 ] || return 1
    shift 19
    echo "$1"
}

# wine_process PID: whether the process PID is Wine's: a Windows program
# or service (Wine's ntdll mapped), or a server.
wine_process() {
    grep -qsF /ntdll.so "/proc/$1/maps" && return 0
    case $(readlink "/proc/$1/exe") in
    */wineserver*) return 0 ;;
    esac
    return 1
}

# Makes FONTCONFIG_FILE, unless it is there: written whole before it
# takes its name, since runs start side by side.
make_fontconfig_file() {
    [ -f "$FONTCONFIG_FILE" ] && return 0
    cache=$(printf '%s' "$dir/fontconfig" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g')
    cat >"$FONTCONFIG_FILE.$$" <<EOF || return 1
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
	<dir>/usr/share/fonts</dir>
	<dir>/usr/local/share/fonts</dir>
	<cachedir>$cache</cachedir>
	<include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
    mv -f "$FONTCONFIG_FILE.$$" "$FONTCONFIG_FILE"
}

# Removes the folder of /tmp that the prefix names for its server, once
# the server has gone: a name of mkdtemp's, and a folder of this user's.
remove_server_folder() {
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    case $name in
    wine-*[!A-Za-z0-9]*) return 0 ;;
    wine-??????) ;;
    *) return 0 ;;
    esac
    if [ -d "/tmp/$name" ] && [ -O "/tmp/$name" ]; then
        rm -rf "/tmp/$name"
    fi
}

# Starts a server unless one runs already. Status 0: this call started it;
# 2: one was running (what wineserver itself answers).
start_server() {
    "$wineserver" -p"$persistence" </dev/null >/dev/null 2>&1
}

case $action in
prefix)
    [ -f "$ready" ] && exit 0
    rm -rf "$WINEPREFIX" "$HOME" "$FONTCONFIG_FILE" "$dir/fontconfig"
    mkdir -p "$HOME" && make_fontconfig_file || exit 1
    log=$dir/wineprefix.log
    trap 'stop_all; remove_server_folder; rm -rf "$WINEPREFIX"; exit 130' INT TERM HUP
    # All of Wine's output goes to a log: the processes it leaves running
    # for a while would otherwise hold the build tool's pipe.
    if ! "$wine" wineboot --init </dev/null >"$log" 2>&1; then
        stop_all
        remove_server_folder
        rm -rf "$WINEPREFIX"
        echo "$0: making the Wine prefix $WINEPREFIX failed; Wine said:" >&2
        cat "$log" >&2
        exit 1
    fi
    # Lets the setup finish and the registry be written: the server ends
    # once the services that wineboot started have ended.
    "$wineserver" -w </dev/null >/dev/null 2>&1
    remove_server_folder
    touch "$ready"
    ;;
start)
    make_fontconfig_file || exit 1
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
    # Nothing of DIR may outlive the tests. Its processes are those whose
    # environment names its prefix, of this root only, not a chroot's:
    # found in one pass, by one grep for each batch of xargs, which run
    # without the variable and so never find themselves. The server has
    # gone, and with it whatever it ran (measured: none left once "-w"
    # returns, busy machine or not); a Wine process still found (Wine's
    # ntdll mapped, or a server) can only be ending, and is ended here, by
    # its id, then waited for. Any other is a program that a test left
    # behind: named, not ended, and the stop fails.
    root=$(readlink /proc/$$/root)
    candidates=$(printf '%s\n' /proc/[0-9]*/environ |
        env -u WINEPREFIX xargs grep -lzsxF -- "WINEPREFIX=$WINEPREFIX" 2>/dev/null)
    ended=
    left=
    for environ in $candidates; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        # Gone, or another's by now: a pid is named again only once its
        # process has ended, so its start time tells them apart, from here
        # on, once the environment has been read again.
        started=$(started_at "$pid") || continue
        if [ "$pid" = $$ ] || [ "$(readlink "/proc/$pid/root")" != "$root" ] ||
            ! grep -qzsxF -- "WINEPREFIX=$WINEPREFIX" "$environ"; then
            continue
        fi
        if wine_process "$pid"; then
            [ "$(started_at "$pid")" = "$started" ] && kill -KILL "$pid" 2>/dev/null
            ended="$ended $pid"
            while [ "$(started_at "$pid")" = "$started" ]; do sleep 0.1; done
        else
            left="$left
  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        fi
    done
    [ -z "$ended" ] || echo "$0: ended the Wine processes$ended of $WINEPREFIX, whose server had gone"
    remove_server_folder
    [ -z "$left" ] && exit 0
    echo "$0: processes of $WINEPREFIX outlived the tests:$left" >&2
    exit 1
    ;;
run)
    if [ ! -f "$ready" ]; then
        echo "$0: no Wine prefix in $dir: build the project first, which makes it, or run: $0 $dir prefix" >&2
        exit 125
    fi
    make_fontconfig_file || exit 125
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
