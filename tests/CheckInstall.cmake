# Installs the build of CONFIG (TestConfig.cmake) into SCRATCH and checks
# that the program and its documentation are where users look for them.

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${SCRATCH}"
                        --config "${BUILD_CONFIG}" RESULT_VARIABLE status OUTPUT_VARIABLE output
                        ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

if(WINDOWS)
    # One folder: the program and what a user reads beside it.
    set(expected flacorine.exe README.md LICENSE.txt)
else()
    set(expected bin/flacorine share/man/man1/flacorine.1.gz share/doc/flacorine/README.md
                 share/doc/flacorine/copyright share/doc/flacorine/changelog.gz)
endif()
# "[" escaped as "[[]": the path may hold characters that a glob takes for
# its own.
string(REPLACE "[" "[[]" pattern "${SCRATCH}")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${SCRATCH}" "${pattern}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
message(STATUS "installed exactly: ${expected}")
