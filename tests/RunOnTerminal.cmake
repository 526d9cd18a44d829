# Runs the program on a terminal and checks what the screen shows; used by
# DemoTests.cmake. A Windows program writes to a console there, not to a
# file, and the console decides how the text reaches the screen. The
# terminal is a detached tmux session on a private socket, of a fixed size
# and in UTF-8; once the program has ended, its screen is read back.
#
# CONFIG  as for RunDemo.cmake: PROGRAM, EMULATOR, EXPECTED, WINDOWS
# TMUX    the tmux command, empty when there is none
# LINES   the transcript with LF line ends, whose lines the screen must show
# STDOUT  terminal: standard output on the terminal, expect the transcript
#         and status 0; full: standard output on the full device and
#         standard error on the terminal, expect the write error, status 1
# DIR     where to keep the socket and what the screen showed

cmake_minimum_required(VERSION 3.20)
include("${CONFIG}")

if(NOT TMUX)
    message("SKIP: no tmux to give the program a terminal")
    return()
endif()
if(STDOUT STREQUAL "full" AND NOT EXISTS /dev/full)
    message("SKIP: this host has no /dev/full")
    return()
endif()

# The program's own run is bounded by the emulator's; this bounds the wait
# for it, well inside the test's timeout, so that the script always gets
# to stop the server itself.
set(deadline_seconds 60)
set(width 100)
set(height 40)

file(MAKE_DIRECTORY "${DIR}")
set(socket "${DIR}/tmux.socket")
set(screen_file "${DIR}/screen-${STDOUT}.txt")
file(REMOVE "${screen_file}")
# A pane's command goes when it ends; kept, the pane shows it ended and how.
file(WRITE "${DIR}/tmux.conf" "set-option -g remain-on-exit on\n")
# No user's configuration or server, and no tmux around this run: the
# server is this script's alone. LC_ALL reaches the program's environment,
# and makes the emulator write UTF-8 to the terminal.
set(tmux "${CMAKE_COMMAND}" -E env --unset=TMUX --unset=TMUX_PANE LC_ALL=C.UTF-8 "${TMUX}" -u -f
         "${DIR}/tmux.conf" -S "${socket}")

set(command ${EMULATOR} "${PROGRAM}")
if(STDOUT STREQUAL "full")
    set(command sh -c "exec \"$@\" >/dev/full" sh ${command})
    set(expected_status 1)
    # Line by line, as the screen is read.
    set(expected "flacorine: erreur d'écriture sur la sortie standard\n")
else()
    set(expected_status 0)
    file(READ "${LINES}" expected)
endif()

# A server left on this socket by a run that was killed.
execute_process(COMMAND ${tmux} kill-server OUTPUT_QUIET ERROR_QUIET TIMEOUT 10)

# From here on, the server is stopped whatever happens: failures are only
# noted until then.
set(failure "")
execute_process(
    COMMAND ${tmux} new-session -d -s flacorine -x ${width} -y ${height} -c "${DIR}" ${command}
    RESULT_VARIABLE started
    ERROR_VARIABLE tmux_errors
    TIMEOUT 10)
if(NOT started STREQUAL "0")
    set(failure "tmux could not start the program (${started}): ${tmux_errors}")
endif()

set(state "")
if(failure STREQUAL "")
    execute_process(
        COMMAND ${tmux} display-message -p "#{pid}"
        OUTPUT_VARIABLE server
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        TIMEOUT 10)
    string(TIMESTAMP start "%s")
    math(EXPR give_up "${start} + ${deadline_seconds}")
    while(TRUE)
        execute_process(
            COMMAND ${tmux} display-message -p -t flacorine "#{pane_dead} #{pane_dead_status}"
            RESULT_VARIABLE asked
            OUTPUT_VARIABLE state
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
            TIMEOUT 10)
        if(NOT asked STREQUAL "0")
            set(failure "the tmux session went away before the program had ended")
            break()
        endif()
        if(state MATCHES "^1 ")
            break()
        endif()
        string(TIMESTAMP now "%s")
        if(now GREATER give_up)
            set(failure "the program had not ended after ${deadline_seconds} seconds")
            break()
        endif()
        # A tmux that records its panes with utempter can miss the signal
        # of a child's exit and never mark the pane dead (seen here in about
        # one run in four): reminding it is harmless, and it looks again.
        if(server MATCHES "^[0-9]+$")
            execute_process(COMMAND sh -c "kill -s CHLD \"$1\"" sh ${server} OUTPUT_QUIET
                                    ERROR_QUIET)
        endif()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.2)
    endwhile()
endif()

set(screen "")
if(started STREQUAL "0")
    # The whole pane, history included, each line whole however wide.
    execute_process(
        COMMAND ${tmux} capture-pane -p -J -S - -t flacorine
        RESULT_VARIABLE captured
        OUTPUT_VARIABLE screen
        ERROR_VARIABLE tmux_errors
        TIMEOUT 10)
    if(NOT captured STREQUAL "0" AND failure STREQUAL "")
        set(failure "tmux could not read the screen back (${captured}): ${tmux_errors}")
    endif()
    file(WRITE "${screen_file}" "${screen}")
endif()

# Ends the program too, if it still runs: its terminal goes away.
execute_process(COMMAND ${tmux} kill-server OUTPUT_QUIET ERROR_QUIET TIMEOUT 10)
file(REMOVE "${socket}")

if(NOT failure STREQUAL "")
    message(FATAL_ERROR "${failure}; the screen:\n${screen}")
endif()

string(REGEX REPLACE "^1 " "" status "${state}")
if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "exit status ${status}, expected ${expected_status}; the screen, kept "
                        "in ${screen_file}:\n${screen}")
endif()

# Takes the first line off the text in the variable text_var into
# line_var; by position, not as a list, so that any character survives.
macro(take_line text_var line_var)
    string(FIND "${${text_var}}" "\n" end)
    if(end EQUAL -1)
        set(${line_var} "${${text_var}}")
        set(${text_var} "")
    else()
        string(SUBSTRING "${${text_var}}" 0 ${end} ${line_var})
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${${text_var}}" ${end} -1 ${text_var})
    endif()
endmacro()

# Each line as written, and below them nothing but blank lines and tmux's
# note that the pane's command has ended.
set(differences "")
set(number 0)
while(NOT expected STREQUAL "")
    math(EXPR number "${number} + 1")
    take_line(expected want)
    take_line(screen got)
    if(NOT got STREQUAL want)
        string(APPEND differences "\n  line ${number}: \"${got}\", expected \"${want}\"")
    endif()
endwhile()
set(lines ${number})
while(NOT screen STREQUAL "")
    math(EXPR number "${number} + 1")
    take_line(screen got)
    if(NOT got STREQUAL "" AND NOT got MATCHES "^Pane is dead")
        string(APPEND differences "\n  line ${number}: \"${got}\", expected nothing")
    endif()
endwhile()
if(NOT differences STREQUAL "")
    message(FATAL_ERROR "the screen (kept in ${screen_file}) differs:${differences}")
endif()
message(STATUS "the screen reads as written (lines compared: ${lines})")
