# Checks how the project's own sources are compiled, from COMPILE_COMMANDS
# (a compile_commands.json). Sources outside SOURCE_DIR's src/ and tests/
# (a GoogleTest built alongside) are not the project's. CHECK is one of:
#
# iso        every source of src/ and tests/ is compiled as ISO C++17: with
#            the flag for it (-std=c++17, or /std:c++17 for MSVC's command
#            line) and no GNU dialect
# hardening  every source of src/ is compiled with each flag of the list
#            FLAGS, and with -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 if and
#            only if FORTIFY is true (optimised builds): the flags that
#            leave no trace in the program; CONFIG sets FLAGS and FORTIFY
#
#   cmake -DCOMPILE_COMMANDS=build/compile_commands.json -DSOURCE_DIR=. -DCHECK=iso
#         -P CheckCompileCommands.cmake

cmake_minimum_required(VERSION 3.20)

if(CONFIG)
    include("${CONFIG}")
endif()
if(CHECK STREQUAL "iso")
    set(folders src tests)
elseif(CHECK STREQUAL "hardening")
    set(folders src)
else()
    message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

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
        set(ours FALSE)
        foreach(folder IN LISTS folders)
            string(FIND "${file}" "${source_dir}/${folder}/" at)
            if(at EQUAL 0)
                set(ours TRUE)
            endif()
        endforeach()
        if(NOT ours)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")

        set(missing "")
        if(CHECK STREQUAL "iso")
            if(NOT command MATCHES "(^| )[-/]std[=:]c\\+\\+17( |$)" OR command MATCHES "-std=gnu")
                set(missing "ISO C++17")
            endif()
        else()
            foreach(flag IN LISTS FLAGS)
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
        endif()
        if(missing)
            string(APPEND wrong "\n  ${file}: ${missing}: ${command}")
        endif()
    endforeach()
endif()
if(checked EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS} lists no source of ${source_dir}")
endif()
if(wrong)
    message(FATAL_ERROR "not compiled as the build promises (${CHECK}):${wrong}")
endif()
message(STATUS "${checked} sources compiled as the build promises (${CHECK})")
