# Configures the project, or a consumer of it, in SCRATCH and checks the
# outcome, with the generator, compiler and toolchain of the build whose
# CONFIG (TestConfig.cmake) is given. CASE is one of:
#
# DefaultsToRelease       no build type given: the build is Release
# StopsWithoutGoogleTest  tests on and no GoogleTest: configuring stops and
#                         names the package to install
# WorksAsSubproject       a parent adds the project with add_subdirectory:
#                         its program links the model and runs, and its
#                         cache, tests and packages stay its own

cmake_minimum_required(VERSION 3.20)

include("${CONFIG}")
file(REMOVE_RECURSE "${SCRATCH}")

# Runs CMake on SOURCE in SCRATCH/build with ARGN; sets status and output.
function(configure source)
    set(command "${CMAKE_COMMAND}" -S "${source}" -B "${SCRATCH}/build" -G "${GENERATOR}"
                "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
    if(MAKE_PROGRAM)
        list(APPEND command "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
    endif()
    if(TOOLCHAIN)
        list(APPEND command "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
    endif()
    execute_process(COMMAND ${command} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    set(status "${result}" PARENT_SCOPE)
    set(output "${out}" PARENT_SCOPE)
endfunction()

function(require condition_text)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "${condition_text}")
    endif()
endfunction()

# The value of the cache entry NAME in SCRATCH/build, in VAR; unset when
# there is none.
function(cache_entry name var)
    file(STRINGS "${SCRATCH}/build/CMakeCache.txt" lines REGEX "^${name}:")
    if(lines)
        string(REGEX REPLACE "^[^=]*=" "" value "${lines}")
        set(${var} "${value}" PARENT_SCOPE)
    else()
        unset(${var} PARENT_SCOPE)
    endif()
endfunction()

if(CASE STREQUAL "DefaultsToRelease")
    if(GENERATOR MATCHES "Multi-Config|Visual Studio|Xcode")
        message("SKIP: ${GENERATOR} builds every configuration; it takes no default")
        return()
    endif()
    configure("${SOURCE_DIR}" -DBUILD_TESTING=OFF)
    require("configuring failed:\n${output}" status EQUAL 0)
    cache_entry(CMAKE_BUILD_TYPE type)
    if(NOT "${type}" STREQUAL "Release")
        message(FATAL_ERROR "a build with no build type given is '${type}', not Release")
    endif()
elseif(CASE STREQUAL "StopsWithoutGoogleTest")
    configure("${SOURCE_DIR}" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
              -DFLACORINE_GTEST_SOURCE_DIR=)
    require("configuring with tests on and no GoogleTest did not stop" NOT status EQUAL 0)
    require("the stop without GoogleTest does not name the package to install:\n${output}"
            output MATCHES "libgtest-dev")
elseif(CASE STREQUAL "WorksAsSubproject")
    configure("${SOURCE_DIR}/tests/consumer" "-DFLACORINE_SOURCE_DIR=${SOURCE_DIR}")
    require("configuring the consumer failed:\n${output}" status EQUAL 0)
    cache_entry(CMAKE_BUILD_TYPE type)
    if(NOT "${type}" STREQUAL "")
        message(FATAL_ERROR "the consumer's build type became '${type}'")
    endif()
    foreach(option BUILD_TESTING FLACORINE_DEVELOPER_MODE)
        cache_entry(${option} value)
        require("the consumer's cache holds ${option}, which is not its own" NOT DEFINED value)
    endforeach()
    foreach(file CPackConfig.cmake CPackSourceConfig.cmake CTestTestfile.cmake
                 flacorine/CTestTestfile.cmake)
        require("the consumer's build holds ${file}, which is not its own" NOT EXISTS
                "${SCRATCH}/build/${file}")
    endforeach()

    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}/build" RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    require("building the consumer failed:\n${output}" status EQUAL 0)
    if(WINDOWS)
        set(program "${SCRATCH}/build/consumer.exe")
    else()
        set(program "${SCRATCH}/build/consumer")
    endif()
    execute_process(COMMAND ${EMULATOR} "${program}" RESULT_VARIABLE status)
    require("the consumer's program, linked with the model, exited with ${status}" status
            EQUAL 0)
else()
    message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
message(STATUS "${CASE}: holds")
