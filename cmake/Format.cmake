# Checks (ACTION=check) or fixes (ACTION=fix) the formatting of every C++
# source under src/ and tests/ with CLANG_FORMAT, run from the source root.
#
#   cmake -DCLANG_FORMAT=clang-format -DACTION=check -P cmake/Format.cmake

cmake_minimum_required(VERSION 3.20)

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
     "${CMAKE_CURRENT_LIST_DIR}/../src/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/../src/*.h"
     "${CMAKE_CURRENT_LIST_DIR}/../tests/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/../tests/*.h")
list(SORT sources)
if(ACTION STREQUAL "check")
    set(arguments --dry-run --Werror)
elseif(ACTION STREQUAL "fix")
    set(arguments -i)
else()
    message(FATAL_ERROR "ACTION must be check or fix, not '${ACTION}'")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" ${arguments} ${sources}
                WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}/.." RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format ${ACTION} failed (status ${status}); "
                        "fix with: cmake --build <build dir> --target format-fix")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources ${ACTION}ed")
