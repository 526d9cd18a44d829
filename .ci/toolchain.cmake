# Prints what a toolchain file sets, for .ci/platforms: the values of the
# variables NAMES (a list), one a line.
#
#   cmake -DTOOLCHAIN=FILE "-DNAMES=CMAKE_SYSTEM_NAME;CMAKE_FIND_ROOT_PATH" -P .ci/toolchain.cmake
cmake_minimum_required(VERSION 3.20)
include("${TOOLCHAIN}")
foreach(name IN LISTS NAMES)
    # Standard output, unlike message().
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${${name}}")
endforeach()
