# Runs the program once and checks what it did; used by DemoTests.cmake.
#
# CONFIG        a file that sets PROGRAM (the executable), EMULATOR (the
#               command that runs it, empty when it runs natively), EXPECTED
#               (the golden transcript) and WINDOWS (true for a Windows one)
# PROGRAM_ARGS  the program's arguments, "|"-separated (none may be empty)
# STDIN         inherit, null (redirected from the null device) or closed
# STDOUT        file: expect EXPECTED's bytes in OUTPUT, status 0, silence on
#               standard error; full or closed: expect a failure status and
#               a message on standard error
# OUTPUT        where to keep what the program wrote

include("${CONFIG}")
string(REPLACE "|" ";" program_args "${PROGRAM_ARGS}")
set(command ${EMULATOR} "${PROGRAM}" ${program_args})

set(redirect "")
if(STDIN STREQUAL "null")
    if(CMAKE_HOST_WIN32)
        set(redirect INPUT_FILE NUL)
    else()
        set(redirect INPUT_FILE /dev/null)
    endif()
endif()

# Closing a descriptor for the child needs a POSIX shell.
# Lines, not ";", separate its commands: ";" would split a CMake list.
set(close_fds "")
if(STDIN STREQUAL "closed")
    string(APPEND close_fds "exec 0<&-\n")
endif()
if(STDOUT STREQUAL "closed")
    if(WINDOWS)
        # Seen under Wine: the program is given an output of its own and its
        # writes succeed, so closing the descriptor proves nothing there.
        message("SKIP: a closed descriptor does not reach a Windows program")
        return()
    endif()
    string(APPEND close_fds "exec 1>&-\n")
endif()
if(close_fds)
    find_program(SH sh)
    if(NOT SH)
        message("SKIP: no POSIX shell to close a descriptor with")
        return()
    endif()
    set(command "${SH}" -c "${close_fds}exec \"$@\"" sh ${command})
endif()

if(STDOUT STREQUAL "full")
    if(NOT EXISTS /dev/full)
        message("SKIP: this host has no /dev/full")
        return()
    endif()
    set(OUTPUT /dev/full)
endif()

if(STDOUT STREQUAL "file")
    file(REMOVE "${OUTPUT}")
endif()
execute_process(COMMAND ${command} ${redirect} OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status
                ERROR_VARIABLE errors)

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
else()
    if(status STREQUAL "0")
        message(FATAL_ERROR "the write failure was reported as success (status 0)")
    endif()
    # Windows writes the error stream in text mode too.
    if(NOT errors MATCHES "^flacorine: erreur d'écriture sur la sortie standard\r?\n$")
        message(FATAL_ERROR "no write error on standard error; it holds:\n${errors}")
    endif()
    message(STATUS "status ${status}, standard error: ${errors}")
endif()
