# Checks that every source of the project in COMPILE_COMMANDS (a
# compile_commands.json) is compiled as ISO C++17: with the flag for it
# (-std=c++17, or /std:c++17 for MSVC's command line) and no GNU dialect.
# Sources outside SOURCE_DIR's src/ and tests/ (a GoogleTest built
# alongside) are not the project's.
#
#   cmake -DCOMPILE_COMMANDS=build/compile_commands.json -DSOURCE_DIR=. -P CheckIsoCxx17.cmake

cmake_minimum_required(VERSION 3.20)

file(READ "${COMPILE_COMMANDS}" json)
get_filename_component(source_dir "${SOURCE_DIR}" ABSOLUTE)
string(JSON count LENGTH "${json}")
set(checked 0)
set(wrong "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON file GET "${json}" ${index} file)
        string(JSON command GET "${json}" ${index} command)
        # Plain prefix tests: a path may hold any character a regular
        # expression would take for its own (c++, [src]).
        string(FIND "${file}" "${source_dir}/src/" in_src)
        string(FIND "${file}" "${source_dir}/tests/" in_tests)
        if(NOT in_src EQUAL 0 AND NOT in_tests EQUAL 0)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        if(NOT command MATCHES "(^| )[-/]std[=:]c\\+\\+17( |$)" OR command MATCHES "-std=gnu")
            string(APPEND wrong "\n  ${file}: ${command}")
        endif()
    endforeach()
endif()
if(checked EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS} lists no source of ${source_dir}")
endif()
if(wrong)
    message(FATAL_ERROR "not compiled as ISO C++17:${wrong}")
endif()
message(STATUS "${checked} sources compiled as ISO C++17")
