# Checks that every source of the program in COMPILE_COMMANDS (a
# compile_commands.json) is compiled with the hardening flags in FLAGS
# ("|"-separated), and with -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 if and
# only if FORTIFY is true (optimised builds): the flags that leave no
# trace in the program for CheckProgram.cmake to see.
#
#   cmake -DCOMPILE_COMMANDS=build/compile_commands.json -DSOURCE_DIR=.
#         -DFLAGS=-fstack-clash-protection -DFORTIFY=ON -P CheckHardeningFlags.cmake

cmake_minimum_required(VERSION 3.20)

file(READ "${COMPILE_COMMANDS}" json)
get_filename_component(source_dir "${SOURCE_DIR}" ABSOLUTE)
string(REPLACE "|" ";" flags "${FLAGS}")
string(JSON count LENGTH "${json}")
set(checked 0)
set(wrong "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON file GET "${json}" ${index} file)
    string(JSON command GET "${json}" ${index} command)
    if(NOT file MATCHES "^${source_dir}/src/")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    set(missing "")
    foreach(flag IN LISTS flags)
        string(FIND " ${command} " " ${flag} " at)
        if(at EQUAL -1)
            list(APPEND missing "${flag}")
        endif()
    endforeach()
    set(fortified OFF)
    if(command MATCHES " -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2( |$)")
        set(fortified ON)
    endif()
    if(NOT fortified STREQUAL FORTIFY)
        list(APPEND missing "_FORTIFY_SOURCE=2 ${fortified}, not ${FORTIFY}")
    endif()
    if(missing)
        string(APPEND wrong "\n  ${file}: ${missing}")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS} lists no source of ${source_dir}/src")
endif()
if(wrong)
    message(FATAL_ERROR "not compiled with the hardening flags:${wrong}")
endif()
message(STATUS "${checked} sources compiled with ${FLAGS}, fortified: ${FORTIFY}")
