# Helpers of the package checks. Each check reads first the CONFIG that
# tests/PackageTests.cmake writes, which sets
#   PACKAGE     the package that cpack makes in the build tree
#   GENERATOR   DEB or ZIP
#   UNPACKED    where Unpack.cmake unpacks it: UNPACKED/root holds its files
#   NAME, VERSION, MAINTAINER, the tools and what the other checks need.

# Runs a command and sets VAR to its standard output; any failure, or
# anything on standard error unless ALLOW_ERROR_OUTPUT, stops the check.
function(flacorine_output var)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ALLOW_ERROR_OUTPUT" "WORKING_DIRECTORY" "COMMAND")
    if(NOT arg_WORKING_DIRECTORY)
        set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    execute_process(
        COMMAND ${arg_COMMAND}
        WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    string(REPLACE ";" " " command "${arg_COMMAND}")
    if(NOT status STREQUAL "0" OR (errors AND NOT arg_ALLOW_ERROR_OUTPUT))
        message(FATAL_ERROR "${command}: status ${status}\n${errors}")
    endif()
    set(${var} "${output}" PARENT_SCOPE)
endfunction()

# Fails with every line of the list VAR, under a heading, if it has any.
function(flacorine_report heading var)
    if(${var})
        list(JOIN ${var} "\n  " lines)
        message(FATAL_ERROR "${heading}:\n  ${lines}")
    endif()
endfunction()

# The entries of an archive as "MODE OWNER GROUP NAME" lines, from
# `cmake -E tar tv`.
function(flacorine_archive_entries var archive)
    flacorine_output(listing COMMAND "${CMAKE_COMMAND}" -E tar tvf "${archive}")
    string(REGEX REPLACE "\n$" "" listing "${listing}")
    string(REPLACE "\n" ";" listing "${listing}")
    set(entries "")
    foreach(line IN LISTS listing)
        if(NOT line MATCHES "^([-dlrwxsStT]+) +[0-9]+ +([^ ]+) +([^ ]+) +[0-9]+ .* ([^ ]+)$")
            message(FATAL_ERROR "cannot read this line of `cmake -E tar tvf ${archive}`: ${line}")
        endif()
        list(APPEND entries "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")
    endforeach()
    set(${var} "${entries}" PARENT_SCOPE)
endfunction()

# Sets VAR to the text of a gzip-compressed file, after checking that it
# was made as Debian makes them, with gzip -9n: the best compression (XFL
# 2) and neither a name nor a time in the header.
function(flacorine_gunzip var file)
    file(READ "${file}" header LIMIT 10 HEX)
    if(NOT header MATCHES "^1f8b0800000000000203$")
        message(FATAL_ERROR "${file} was not compressed with gzip -9n: its header is ${header}, "
                            "not 1f8b0800000000000203")
    endif()
    flacorine_output(text COMMAND "${GZIP}" -dc "${file}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()
