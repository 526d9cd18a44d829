# Checks what README.md in SOURCE_DIR quotes against where it is kept.
# CASE is one of:
#
# Transcript  the README's transcript block is tests/data/transcript-lf.txt,
#             and the sizes it gives are that file's (and, with CR LF, its
#             Windows form's)
# Packages    every group of docs/debian-packages.txt is installed by one
#             apt-get command of the README, package for package

cmake_minimum_required(VERSION 3.20)

file(READ "${SOURCE_DIR}/README.md" readme)

if(CASE STREQUAL "Transcript")
    set(golden "${SOURCE_DIR}/tests/data/transcript-lf.txt")
    file(READ "${golden}" transcript)
    string(FIND "${readme}" "\n```text\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "README.md has no ```text block")
    endif()
    math(EXPR start "${start} + 9")
    string(SUBSTRING "${readme}" ${start} -1 block)
    string(FIND "${block}" "```" end)
    string(SUBSTRING "${block}" 0 ${end} block)
    if(NOT block STREQUAL transcript)
        file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/readme-transcript.txt" "${block}")
        message(FATAL_ERROR "README.md's transcript block (kept in "
                            "${CMAKE_CURRENT_BINARY_DIR}/readme-transcript.txt) differs from ${golden}")
    endif()

    file(SIZE "${golden}" bytes)
    string(REGEX MATCHALL "\n" line_ends "${transcript}")
    list(LENGTH line_ends lines)
    math(EXPR crlf_bytes "${bytes} + ${lines}")
    foreach(phrase "${lines} lines, ${bytes} bytes" "CR LF (${crlf_bytes} bytes)")
        string(FIND "${readme}" "${phrase}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "README.md does not say \"${phrase}\", the transcript's size")
        endif()
    endforeach()
elseif(CASE STREQUAL "Packages")
    # Each apt-get install command of the README, its lines joined, as the
    # list of the packages it names (options left out).
    string(REPLACE "\\\n" " " joined "${readme}")
    string(REGEX MATCHALL "apt-get install[^\n`&;|]*" commands "${joined}")
    set(quoted "")
    foreach(command IN LISTS commands)
        string(REGEX REPLACE "^apt-get install" "" command "${command}")
        separate_arguments(words UNIX_COMMAND "${command}")
        list(FILTER words EXCLUDE REGEX "^-")
        list(JOIN words " " words)
        list(APPEND quoted "${words}")
    endforeach()

    file(STRINGS "${SOURCE_DIR}/docs/debian-packages.txt" groups REGEX "^[a-z0-9-]+:")
    foreach(group IN LISTS groups)
        string(FIND "${group}" ":" colon)
        string(SUBSTRING "${group}" 0 ${colon} name)
        math(EXPR colon "${colon} + 1")
        string(SUBSTRING "${group}" ${colon} -1 packages)
        separate_arguments(packages UNIX_COMMAND "${packages}")
        if(name STREQUAL "architectures")
            foreach(architecture IN LISTS packages)
                string(FIND "${readme}" "dpkg --add-architecture ${architecture}" found)
                if(found EQUAL -1)
                    message(FATAL_ERROR "README.md never adds the architecture ${architecture}")
                endif()
            endforeach()
            continue()
        endif()
        list(JOIN packages " " packages)
        if(NOT packages IN_LIST quoted)
            message(FATAL_ERROR "README.md has no apt-get install of the group ${name}: "
                                "${packages}\nIt installs:\n${quoted}")
        endif()
    endforeach()
else()
    message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
message(STATUS "README.md quotes the ${CASE} as kept")
