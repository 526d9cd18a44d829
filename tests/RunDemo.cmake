# Runs the program once and checks what it did; used by DemoTests.cmake.
#
#   cmake -DCONFIG=... -DSTDIN=... -DSTDOUT=... [-DLOCALE=...] -DOUTPUT=...
#         -P RunDemo.cmake -- [program argument...]
#
# CONFIG   a file that sets PROGRAM (the executable), EMULATOR (the command
#          that runs it, empty when it runs natively), EXPECTED (the golden
#          transcript) and WINDOWS (true for a Windows one)
# STDIN    inherit, null (redirected from the null device) or closed
# STDOUT   file: expect EXPECTED's bytes in OUTPUT, status 0, silence on
#          standard error; full (the full device), closed, or limited (a
#          file that cannot grow past a few hundred bytes, so that writing
#          fails near the end): expect a failure status and the message
# LOCALE   a locale the run needs; the test skips where the host lacks it
# OUTPUT   where to keep what the program wrote
#
# The arguments after "--" reach the program as they are, empty ones too.

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")

# Each word bracket-quoted, so that the call written out below keeps it
# whole, empty or not.
set(command "")
foreach(word IN LISTS EMULATOR)
    string(APPEND command " [==[${word}]==]")
endforeach()
string(APPEND command " [==[${PROGRAM}]==]")
set(separator_seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    if(separator_seen)
        string(APPEND command " [==[${CMAKE_ARGV${index}}]==]")
    elseif(CMAKE_ARGV${index} STREQUAL "--")
        set(separator_seen TRUE)
    endif()
endforeach()

if(LOCALE)
    # Both spellings: glibc lists fr_FR.UTF-8 as fr_FR.utf8.
    string(REGEX REPLACE "\\.UTF-8$" ".utf8" listed "${LOCALE}")
    execute_process(COMMAND locale -a OUTPUT_VARIABLE locales RESULT_VARIABLE status
                    ERROR_QUIET)
    string(REPLACE "\n" ";" locales "${locales}")
    if(NOT status STREQUAL "0" OR NOT (LOCALE IN_LIST locales OR listed IN_LIST locales))
        message("SKIP: the locale ${LOCALE} is not on this host (Debian: locales, locale-gen)")
        return()
    endif()
endif()

set(redirect "")
if(STDIN STREQUAL "null")
    if(CMAKE_HOST_WIN32)
        set(redirect "INPUT_FILE NUL")
    else()
        set(redirect "INPUT_FILE /dev/null")
    endif()
endif()

# Closing a descriptor or ignoring a signal for the child needs a POSIX
# shell.
set(shell_setup "")
if(STDIN STREQUAL "closed")
    string(APPEND shell_setup "exec 0<&-\n")
endif()
if(STDOUT STREQUAL "closed")
    if(WINDOWS)
        # Seen under Wine: the program is given an output of its own and its
        # writes succeed, so closing the descriptor proves nothing there.
        message("SKIP: a closed descriptor does not reach a Windows program")
        return()
    endif()
    string(APPEND shell_setup "exec 1>&-\n")
endif()
if(STDOUT STREQUAL "limited")
    if(WINDOWS)
        # Seen under Wine: it gives the signal its default action back, so
        # the write past the limit kills the program before it can fail.
        message("SKIP: Wine does not let a Windows program ignore SIGXFSZ")
        return()
    endif()
    # 500 bytes: the first fifteen lines fit, the last one does not. The
    # signal a write past the limit raises is ignored, so that the write
    # fails instead of killing the program.
    set(limit 500)
    find_program(PRLIMIT prlimit)
    if(NOT PRLIMIT)
        message("SKIP: no prlimit to limit the output's size with (Debian: util-linux)")
        return()
    endif()
    set(command " [==[${PRLIMIT}]==] --fsize=${limit}${command}")
    string(APPEND shell_setup "trap '' XFSZ\n")
endif()
if(shell_setup)
    find_program(SH sh)
    if(NOT SH)
        message("SKIP: no POSIX shell to set up the program's descriptors with")
        return()
    endif()
    set(command " [==[${SH}]==] -c [==[${shell_setup}exec \"$@\"]==] sh${command}")
endif()

if(STDOUT STREQUAL "full")
    if(NOT EXISTS /dev/full)
        message("SKIP: this host has no /dev/full")
        return()
    endif()
    set(OUTPUT /dev/full)
else()
    file(REMOVE "${OUTPUT}")
endif()
cmake_language(EVAL CODE "execute_process(COMMAND ${command} ${redirect}
    OUTPUT_FILE [==[${OUTPUT}]==] RESULT_VARIABLE status ERROR_VARIABLE errors)")

if(STDOUT STREQUAL "file")
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "exit status ${status}, expected 0; standard error:\n${errors}")
    endif()
    if(NOT errors STREQUAL "")
        message(FATAL_ERROR "standard error should be empty; it holds:\n${errors}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}"
                    RESULT_VARIABLE different)
    if(different)
        file(SIZE "${OUTPUT}" got)
        file(SIZE "${EXPECTED}" want)
        message(FATAL_ERROR "standard output (${got} bytes, kept in ${OUTPUT}) differs "
                            "from ${EXPECTED} (${want} bytes)")
    endif()
    message(STATUS "transcript matches ${EXPECTED}")
    return()
endif()

if(status STREQUAL "0")
    message(FATAL_ERROR "the write failure was reported as success (status 0)")
endif()
# Windows writes the error stream in text mode too.
if(NOT errors MATCHES "^flacorine: erreur d'écriture sur la sortie standard\r?\n$")
    message(FATAL_ERROR "no write error on standard error; it holds:\n${errors}")
endif()
if(STDOUT STREQUAL "limited")
    # What fitted was written: the failure came late, not at the start.
    file(SIZE "${OUTPUT}" written)
    file(READ "${EXPECTED}" head)
    string(SUBSTRING "${head}" 0 ${written} head)
    file(READ "${OUTPUT}" got)
    if(NOT written EQUAL limit OR NOT got STREQUAL head)
        message(FATAL_ERROR "expected the transcript's first ${limit} bytes in ${OUTPUT}, "
                            "found ${written} bytes")
    endif()
endif()
message(STATUS "status ${status}, standard error: ${errors}")
