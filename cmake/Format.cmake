# Checks (ACTION=check) or fixes (ACTION=fix) the formatting of every C++
# source under src/ and tests/ with CLANG_FORMAT.
#
#   cmake -DCLANG_FORMAT=clang-format -DACTION=check -P cmake/Format.cmake

cmake_minimum_required(VERSION 3.20)

# "[" escaped as "[[]": the root's path may hold characters that a glob
# takes for its own.
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
string(REPLACE "[" "[[]" pattern_root "${root}")
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${root}" "${pattern_root}/src/*.cpp"
     "${pattern_root}/src/*.h" "${pattern_root}/tests/*.cpp" "${pattern_root}/tests/*.h")
list(SORT sources)
if(ACTION STREQUAL "check")
    set(arguments --dry-run --Werror)
elseif(ACTION STREQUAL "fix")
    set(arguments -i)
else()
    message(FATAL_ERROR "ACTION must be check or fix, not '${ACTION}'")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" ${arguments} ${sources} WORKING_DIRECTORY "${root}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format ${ACTION} failed (status ${status}); "
                        "fix with: cmake --build <build dir> --target format-fix")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources ${ACTION}ed")
