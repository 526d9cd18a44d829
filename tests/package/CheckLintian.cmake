# Runs lintian --pedantic --display-info on the Debian package: it must
# find nothing, except, while the maintainer is the placeholder (an
# address under .invalid), the tags that name that address. Skips where
# lintian is not installed.
#
#   cmake -DCONFIG=PackageConfig.cmake -P CheckLintian.cmake

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")

if(NOT LINTIAN)
    message("SKIP: lintian was not found when configuring (Debian: lintian)")
    return()
endif()
if(NOT EXISTS "${PACKAGE}")
    message(FATAL_ERROR "there is no package ${PACKAGE}")
endif()
# Its status says whether it found errors; what it found is in its output.
execute_process(
    COMMAND "${LINTIAN}" --pedantic --display-info "${PACKAGE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
string(REGEX MATCHALL "[^\n]+" tags "${output}")
set(placeholder "")
if(MAINTAINER MATCHES "<([^>@]+@([^>]+\\.)?invalid)>$")
    set(placeholder "${CMAKE_MATCH_1}")
endif()
set(wrong "")
foreach(tag IN LISTS tags)
    string(FIND "${tag}" " ${placeholder}" at)
    if(NOT placeholder OR at EQUAL -1)
        list(APPEND wrong "${tag}")
    endif()
endforeach()
if(NOT tags AND NOT status EQUAL 0)
    message(FATAL_ERROR "lintian failed (status ${status}):\n${errors}")
endif()
flacorine_report("lintian --pedantic --display-info ${PACKAGE}" wrong)
list(LENGTH tags count)
message(STATUS "lintian: nothing to say about ${PACKAGE} but ${count} tags on the placeholder maintainer")
