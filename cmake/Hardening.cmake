# Hardening of the project's own targets, through flacorine_settings (a
# consumer's targets get nothing), with the flags that Debian 13's dpkg-buildflags gives a package
# built for amd64:
#   compiling: -fstack-protector-strong -fstack-clash-protection
#              -fcf-protection -Wformat -Werror=format-security, and in the
#              optimised configurations (glibc's checks need optimisation)
#              -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2, the -U for compilers
#              that predefine another level;
#   linking:   a position-independent executable, -z relro -z now.
# Each one only where this compiler and linker accept it, so that Clang,
# MinGW and older or other-target GCCs still build with what they have.
# A flag is checked by building a program that makes it work (a local
# array, a fortified copy), linked as the targets are: MinGW's stack
# protector and fortified functions come from libssp, which GCC links
# (statically in a static build) only when -fstack-protector-strong is on
# the link line too; so it is, there and everywhere.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

# Checks FLAGS (a list) by building a program with them, compiled and,
# with LINK_FLAGS, linked; where they work, adds them to the options of
# the targets, OPTIMISED ones for the optimised configurations only.
set(flacorine_hardening_options "")
set(flacorine_summary "")
function(flacorine_check_hardening var flags)
    cmake_parse_arguments(PARSE_ARGV 2 arg "OPTIMISED" "" "LINK_FLAGS")
    list(JOIN flags " " CMAKE_REQUIRED_FLAGS)
    if(arg_OPTIMISED)
        string(APPEND CMAKE_REQUIRED_FLAGS " -O2")
    endif()
    set(CMAKE_REQUIRED_LINK_OPTIONS ${arg_LINK_FLAGS})
    check_cxx_source_compiles(
        [[
#include <cstdio>
#include <cstring>
int main(int argc, char** argv)
{
    char copy[16];
    std::strcpy(copy, argc > 1 ? argv[1] : "");
    return std::puts(copy);
}
]]
        ${var}
        FAIL_REGEX "unrecognized|unknown|not supported|unsupported|ignor|unused")
    if(NOT ${var})
        return()
    endif()
    list(JOIN flags " " text)
    if(arg_OPTIMISED)
        string(REPLACE ";" "\\;" flags "${flags}")
        set(flags "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flags}>")
        string(APPEND text " (optimised builds)")
    endif()
    set(flacorine_hardening_options ${flacorine_hardening_options} "${flags}" PARENT_SCOPE)
    set(flacorine_summary "${flacorine_summary} ${text}" PARENT_SCOPE)
endfunction()

flacorine_check_hardening(FLACORINE_CXX_HAS_STACK_PROTECTOR -fstack-protector-strong
                          LINK_FLAGS -fstack-protector-strong)
set(flacorine_runtime_link_options "")
if(FLACORINE_CXX_HAS_STACK_PROTECTOR)
    set(flacorine_runtime_link_options -fstack-protector-strong)
endif()
flacorine_check_hardening(FLACORINE_CXX_HAS_STACK_CLASH_PROTECTION -fstack-clash-protection)
flacorine_check_hardening(FLACORINE_CXX_HAS_CF_PROTECTION -fcf-protection)
flacorine_check_hardening(FLACORINE_CXX_HAS_FORMAT_SECURITY "-Wformat;-Werror=format-security")
flacorine_check_hardening(FLACORINE_CXX_HAS_FORTIFY_SOURCE "-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2" OPTIMISED
                          LINK_FLAGS ${flacorine_runtime_link_options})

check_pie_supported(LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    string(APPEND flacorine_summary " PIE")
endif()
if(NOT WIN32 AND NOT APPLE)
    check_linker_flag(CXX "LINKER:-z,relro,-z,now" FLACORINE_LINKER_HAS_RELRO)
endif()
if(FLACORINE_LINKER_HAS_RELRO)
    string(APPEND flacorine_summary " -z relro -z now")
endif()
if(FLACORINE_HARDENING)
    message(STATUS "Hardening:${flacorine_summary}")
endif()

# On the settings target: its link options reach whoever links the model,
# and the run-time support of the stack protector is what they need. The
# program's own link options are for the programs of this directory and
# those below it only.
if(FLACORINE_HARDENING)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
    target_compile_options(flacorine_settings INTERFACE ${flacorine_hardening_options})
    target_link_options(flacorine_settings INTERFACE ${flacorine_runtime_link_options})
    if(FLACORINE_LINKER_HAS_RELRO)
        add_link_options("LINKER:-z,relro,-z,now")
    endif()
endif()
