# Hardening of the project's programs as Debian hardens its own: the
# flags that Debian 13's dpkg-buildflags gives an amd64 package, on each
# kind of target in the table below that has them. A kind that has a row
# gets every flag of it, or none: a flag that the compiler or the linker
# refuses is said, by name. A row leaves out only what its kind does not
# have by design. tests/hardening-table.sh holds what each kind's program
# must show, and the checks compare the build with it.
#
# FLACORINE_HARDENING (CMakeLists.txt) says how hard to insist:
#   AUTO  the default. For a kind with a row, a refused flag stops the
#         configuration, and says how to build without hardening. A kind
#         without a row is built without hardening, and the configuration
#         says so in one line. As another project's subproject nothing about
#         hardening stops the parent's configuration: what cannot be had is
#         left out, all of it, and said.
#   ON    asked for: a kind without a row stops too, subproject or not.
#   OFF   no hardening.
#
# Sets FLACORINE_HARDENING_KIND, the kind's name, for the tests: "off"
# whenever the build is not hardened.

set(FLACORINE_HARDENING_KIND off)
string(TOUPPER "${FLACORINE_HARDENING}" flacorine_asked)
if(flacorine_asked STREQUAL "AUTO")
    set(flacorine_asked FALSE)
elseif(FLACORINE_HARDENING)
    set(flacorine_asked TRUE)
else()
    message(STATUS "Hardening: off (FLACORINE_HARDENING)")
    return()
endif()

# The kind: linux-ARCH-gcc or linux-ARCH-clang, ARCH being Debian's name
# for the architecture, or mingw-w64-CPU. The architecture is read from the
# multiarch triplet that CMake finds in the compiler's library directories,
# which knows armel from armhf, and otherwise from the processor. Another
# target is named after its system, processor and compiler, for the
# message that says it has no row.
set(flacorine_kind "")
if(MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(flacorine_kind "mingw-w64-${CMAKE_SYSTEM_PROCESSOR}")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    set(flacorine_arch "")
    foreach(
        pair IN
        ITEMS "x86_64-linux-gnu|amd64" "i386-linux-gnu|i386" "aarch64-linux-gnu|arm64"
              "arm-linux-gnueabi|armel" "arm-linux-gnueabihf|armhf" "powerpc64le-linux-gnu|ppc64el"
              "riscv64-linux-gnu|riscv64" "s390x-linux-gnu|s390x" "m68k-linux-gnu|m68k"
              "mips64el-linux-gnuabi64|mips64el" "mipsel-linux-gnu|mipsel" "powerpc-linux-gnu|powerpc")
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 triplet)
        if(CMAKE_CXX_LIBRARY_ARCHITECTURE STREQUAL triplet)
            list(GET pair 1 flacorine_arch)
        endif()
    endforeach()
    if(NOT CMAKE_CXX_LIBRARY_ARCHITECTURE)
        foreach(
            pair IN
            ITEMS "x86_64|amd64" "i[3-6]86|i386" "aarch64|arm64" "ppc64le|ppc64el" "riscv64|riscv64"
                  "s390x|s390x" "m68k|m68k")
            string(REPLACE "|" ";" pair "${pair}")
            list(GET pair 0 processor)
            if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(${processor})$")
                list(GET pair 1 flacorine_arch)
            endif()
        endforeach()
    endif()
    if(NOT flacorine_arch)
        if(CMAKE_CXX_LIBRARY_ARCHITECTURE)
            set(flacorine_arch "${CMAKE_CXX_LIBRARY_ARCHITECTURE}")
        else()
            set(flacorine_arch "${CMAKE_SYSTEM_PROCESSOR}")
        endif()
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(flacorine_kind "linux-${flacorine_arch}-gcc")
    else()
        set(flacorine_kind "linux-${flacorine_arch}-clang")
    endif()
else()
    set(flacorine_kind ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_CXX_COMPILER_ID})
    list(JOIN flacorine_kind "-" flacorine_kind)
    string(TOLOWER "${flacorine_kind}" flacorine_kind)
endif()

set(flacorine_off "Configure with -DFLACORINE_HARDENING=OFF to build without hardening.")
# Where hardening cannot be had, said by the words that follow WHY: stops
# when it was asked for, and for a kind with a row (WHY is not "unknown") in
# the project being built; otherwise says so and leaves this file, the
# build unhardened. A macro, so that its return() leaves the file.
macro(flacorine_without_hardening why)
    string(CONCAT flacorine_reason ${ARGN})
    if(flacorine_asked OR (PROJECT_IS_TOP_LEVEL AND NOT "${why}" STREQUAL "unknown"))
        message(FATAL_ERROR "Hardening: ${flacorine_reason} ${flacorine_off}")
    endif()
    message(STATUS "Hardening: none for ${flacorine_kind} (${CMAKE_CXX_COMPILER_ID} "
                   "${CMAKE_CXX_COMPILER_VERSION}): ${flacorine_reason}")
    set(FLACORINE_HARDENING_KIND off)
    return()
endmacro()

# Every kind: the stack protector, format strings checked, and in the
# optimised configurations (glibc's checks need optimisation) the fortified
# functions, the -U for compilers that predefine another level. Linux: a
# position-independent executable, -z relro -z now. Windows: the GNU
# linker's relocatable base (ASLR) and data execution prevention, which it
# gives by default only from binutils 2.36.
#
# Beyond that, what each kind has, measured with GCC 12 and Clang 14:
# -fcf-protection exists for x86 only, and marks nothing that Windows
# reads; -fstack-clash-protection makes GCC probe a large frame on each
# architecture but riscv64 (from GCC 14) and m68k, and Clang on x86,
# ppc64el and s390x only; Windows probes every page itself (___chkstk_ms).
# Clang 14's m68k back end crashes on the project's sources: no row.
set(flacorine_hardening_table
    # kind              compile flags beyond every kind's
    "linux-amd64-gcc    -fstack-clash-protection -fcf-protection"
    "linux-amd64-clang  -fstack-clash-protection -fcf-protection"
    "linux-i386-gcc     -fstack-clash-protection -fcf-protection"
    "linux-i386-clang   -fstack-clash-protection -fcf-protection"
    "linux-arm64-gcc    -fstack-clash-protection"
    "linux-arm64-clang"
    "linux-armel-gcc    -fstack-clash-protection"
    "linux-armel-clang"
    "linux-armhf-gcc    -fstack-clash-protection"
    "linux-armhf-clang"
    "linux-ppc64el-gcc  -fstack-clash-protection"
    "linux-ppc64el-clang -fstack-clash-protection"
    "linux-riscv64-gcc"
    "linux-riscv64-clang"
    "linux-s390x-gcc    -fstack-clash-protection"
    "linux-s390x-clang  -fstack-clash-protection"
    "linux-m68k-gcc"
    "mingw-w64-i686")

set(flacorine_found FALSE)
foreach(row IN LISTS flacorine_hardening_table)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(POP_FRONT row kind)
    if(kind STREQUAL flacorine_kind)
        set(flacorine_found TRUE)
        set(flacorine_kind_flags ${row})
    endif()
endforeach()
if(NOT flacorine_found)
    if(flacorine_asked)
        message(FATAL_ERROR "Hardening: cmake/Hardening.cmake has no row for this kind of target "
                            "(${flacorine_kind}, ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}), so "
                            "it cannot say what its program must have. ${flacorine_off}")
    endif()
    flacorine_without_hardening(unknown "its hardening is not known here (cmake/Hardening.cmake has no row for it)")
endif()

set(flacorine_compile_flags -fstack-protector-strong ${flacorine_kind_flags} -Wformat -Werror=format-security)
set(flacorine_fortify_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
# What links objects compiled with the stack protector needs its run-time
# support: MinGW's stack protector and fortified functions come from
# libssp, which GCC links (statically in a static build) only when
# -fstack-protector-strong is on the link line too.
set(flacorine_runtime_link_options "")
if(MINGW)
    set(flacorine_runtime_link_options -fstack-protector-strong)
endif()

# Requires what the build will use: a program built with COMPILE flags
# and LINK options (and the run-time support), as the targets are, with
# the user's flags too, that the compiler and linker build without saying
# that they refuse, ignore or do not use one of these flags. What they say
# about other flags (Clang's "argument unused" for -Wl,-O1 in
# CMAKE_CXX_FLAGS) does not count. MACRO: defined by the compiler when the
# flag takes effect, which catches a wrapper that drops it without a word.
# REFUSED: what else says the tool did not take them. What is refused is
# put in flacorine_refused; once a flag is, the others are not probed.
include(CheckCXXSourceCompiles)
function(flacorine_require name)
    if(flacorine_refused)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MACRO" "COMPILE;LINK;REFUSED")
    set(source
        [[
#include <cstdio>
#include <cstring>
int main(int argc, char** argv)
{
    char copy[16];
    std::strcpy(copy, argc > 1 ? argv[1] : "");
    return std::puts(copy);
}
]])
    if(arg_MACRO)
        string(PREPEND source "#ifndef ${arg_MACRO}\n#error ${arg_MACRO} is not defined\n#endif\n")
    endif()
    set(refused ${arg_REFUSED})
    foreach(flag IN LISTS arg_COMPILE)
        string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" flag_regex "${flag}")
        list(APPEND refused "'${flag_regex}(=[^']*)?'")
    endforeach()
    list(JOIN arg_COMPILE " " CMAKE_REQUIRED_FLAGS)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flacorine_runtime_link_options} ${arg_LINK})
    set(CMAKE_REQUIRED_QUIET ON)
    set(variable "FLACORINE_HARDENING_${name}")
    # The tools' messages in English, with plain quotes, whatever the locale.
    if(DEFINED ENV{LC_ALL})
        set(lc_all "$ENV{LC_ALL}")
    else()
        unset(lc_all)
    endif()
    set(ENV{LC_ALL} C)
    check_cxx_source_compiles("${source}" ${variable} FAIL_REGEX ${refused})
    if(DEFINED lc_all)
        set(ENV{LC_ALL} "${lc_all}")
    else()
        unset(ENV{LC_ALL})
    endif()
    if(NOT ${variable})
        # Checked again at the next configuration, once the cause is gone.
        unset(${variable} CACHE)
        list(JOIN arg_COMPILE " " flags)
        list(JOIN arg_LINK " " link)
        string(REPLACE "LINKER:" "" link "${link}")
        string(REPLACE "," " " link "${link}")
        string(STRIP "${flags} ${link}" flags)
        set(flacorine_refused "${flags}" PARENT_SCOPE)
    endif()
endfunction()

set(flacorine_refused "")
flacorine_require(STACK_PROTECTOR COMPILE -fstack-protector-strong MACRO __SSP_STRONG__)
foreach(flag IN LISTS flacorine_kind_flags)
    string(REGEX REPLACE "^-f|-protection$" "" name "${flag}")
    string(REPLACE "-" "_" name "${name}")
    string(TOUPPER "${name}" name)
    if(flag STREQUAL "-fcf-protection")
        flacorine_require(${name} COMPILE ${flag} MACRO __CET__)
    else()
        flacorine_require(${name} COMPILE ${flag})
    endif()
endforeach()
flacorine_require(FORMAT_SECURITY COMPILE -Wformat -Werror=format-security)
# glibc says when it cannot fortify: it needs optimisation.
flacorine_require(FORTIFY_SOURCE COMPILE -O2 ${flacorine_fortify_flags}
                  REFUSED "warning:[^\n]*_FORTIFY_SOURCE")
if(MINGW)
    set(flacorine_program_link_options "LINKER:--dynamicbase,--nxcompat")
    flacorine_require(DYNAMICBASE_NXCOMPAT LINK ${flacorine_program_link_options})
else()
    # What CMake's check_pie_supported would find, but not failed by what
    # the compiler says about the user's flags.
    flacorine_require(PIE COMPILE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} LINK ${CMAKE_CXX_LINK_OPTIONS_PIE}
                      MACRO __PIE__)
    set(flacorine_program_link_options "LINKER:-z,relro,-z,now")
    flacorine_require(RELRO LINK ${flacorine_program_link_options} REFUSED "-z (relro|now) ignored")
endif()
if(flacorine_refused)
    flacorine_without_hardening(
        refused "the compiler or the linker does not take ${flacorine_refused}: a program built with it fails, or "
        "they say that they refuse, ignore or do not use it. Every ${flacorine_kind} program must have it "
        "(the table in cmake/Hardening.cmake). Their messages are in the configure log under "
        "${CMAKE_BINARY_DIR}/CMakeFiles.")
endif()

# The fortified functions need optimisation: glibc warns and does without
# them when the compiler does not optimise. So every optimised build type
# that this tree builds must have an optimisation level in effect, its
# last -O not -O0, in CMAKE_CXX_FLAGS and its own flags: a cache that a
# failed first configuration left with empty CMAKE_CXX_FLAGS_RELEASE has
# none.
get_property(flacorine_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(flacorine_multi_config)
    set(flacorine_configs ${CMAKE_CONFIGURATION_TYPES})
else()
    set(flacorine_configs ${CMAKE_BUILD_TYPE})
endif()
foreach(config IN LISTS flacorine_configs)
    string(TOUPPER "${config}" upper)
    if(NOT upper MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
        continue()
    endif()
    separate_arguments(words NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}")
    set(level "")
    foreach(word IN LISTS words)
        if(word MATCHES "^-O")
            set(level "${word}")
        endif()
    endforeach()
    if(level STREQUAL "" OR level STREQUAL "-O0")
        flacorine_without_hardening(
            unoptimised "a ${config} build fortifies its functions, which needs optimisation, and its flags have no "
            "optimisation level (CMAKE_CXX_FLAGS '${CMAKE_CXX_FLAGS}', CMAKE_CXX_FLAGS_${upper} "
            "'${CMAKE_CXX_FLAGS_${upper}}'). Give CMAKE_CXX_FLAGS_${upper} one, or configure a fresh build "
            "tree, where CMake sets its defaults.")
    endif()
endforeach()

set(FLACORINE_HARDENING_KIND "${flacorine_kind}")
if(NOT MINGW)
    # CMake links a program as a PIE where this variable says it can.
    set(CMAKE_CXX_LINK_PIE_SUPPORTED TRUE)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
target_compile_options(
    flacorine_settings INTERFACE ${flacorine_compile_flags}
                                 "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>"
                                 "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
target_link_options(flacorine_settings INTERFACE ${flacorine_runtime_link_options})
# For the programs of this directory and those below it only: through the
# model, a consumer's program would get them too.
add_link_options(${flacorine_program_link_options})

list(JOIN flacorine_compile_flags " " flacorine_summary)
list(JOIN flacorine_fortify_flags " " flacorine_fortify)
string(REPLACE "LINKER:" "" flacorine_link "${flacorine_program_link_options}")
string(REPLACE "," " " flacorine_link "${flacorine_link}")
if(NOT MINGW)
    string(PREPEND flacorine_link "PIE ")
endif()
message(STATUS "Hardening (${FLACORINE_HARDENING_KIND}): ${flacorine_summary}, "
               "in optimised builds ${flacorine_fortify}; ${flacorine_link}")
