# What the build says it makes, so that its checks can hold it to that
# (tests/TargetTests.cmake) and the package cannot be for another machine
# (Packaging.cmake). Each preset states it in two cache variables:
#
# FLACORINE_EXPECTED_TARGET, the target, named as the hardening kinds are:
#   linux-ARCH-gcc, linux-ARCH-clang  Linux on ARCH, Debian's name for the
#                                     architecture, built with that compiler
#   linux-ARCH                        the same, with whichever compiler
#   mingw-w64-i686                    32-bit x86 Windows, MinGW-w64's GCC
# ARCH "host" is this machine's own, as dpkg names it. Where nothing is
# stated, a native Linux build is held to the host and any other build to
# nothing.
#
# FLACORINE_EXPECTED_PURPOSE, what else the build is for, a list of: werror
# (warnings are errors), plain (a user's build: no warnings imposed, as a
# distribution builds the package), sanitize (the programs run under
# AddressSanitizer and UndefinedBehaviorSanitizer), lint (clang-tidy and
# cppcheck fail the build on a finding), memcheck (the demonstration runs
# under valgrind's memcheck too).
#
# Sets FLACORINE_EXPECTED_ARCH, Debian's name for the architecture or win32
# (empty: none known), and FLACORINE_EXPECTED_FAMILY, gcc or clang (empty:
# any).
include_guard(GLOBAL)

set(FLACORINE_EXPECTED_TARGET
    ""
    CACHE STRING "What the build makes: linux-ARCH[-gcc|-clang] (ARCH host: this machine's) or mingw-w64-i686")
set(FLACORINE_EXPECTED_PURPOSE
    ""
    CACHE STRING "What else the build is for: a list of werror, plain, sanitize, lint, memcheck")

set(flacorine_expected "${FLACORINE_EXPECTED_TARGET}")
if(flacorine_expected STREQUAL "" AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    set(flacorine_expected linux-host)
endif()
set(FLACORINE_EXPECTED_ARCH "")
set(FLACORINE_EXPECTED_FAMILY "")
if(flacorine_expected MATCHES "^linux-([a-z0-9]+)(-(gcc|clang))?$")
    set(FLACORINE_EXPECTED_ARCH "${CMAKE_MATCH_1}")
    set(FLACORINE_EXPECTED_FAMILY "${CMAKE_MATCH_3}")
elseif(flacorine_expected STREQUAL "mingw-w64-i686")
    set(FLACORINE_EXPECTED_ARCH win32)
    set(FLACORINE_EXPECTED_FAMILY gcc)
elseif(NOT flacorine_expected STREQUAL "")
    message(FATAL_ERROR "FLACORINE_EXPECTED_TARGET is '${FLACORINE_EXPECTED_TARGET}', which names no target: "
                        "linux-ARCH-gcc, linux-ARCH-clang, linux-ARCH (ARCH as Debian names it, or host) "
                        "or mingw-w64-i686")
endif()

# The host's architecture as its package manager has it: the kernel's
# (uname -m) may be another, under a 32-bit personality for one.
if(FLACORINE_EXPECTED_ARCH STREQUAL "host")
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE FLACORINE_EXPECTED_ARCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT FLACORINE_EXPECTED_ARCH AND FLACORINE_EXPECTED_TARGET)
        message(FATAL_ERROR "FLACORINE_EXPECTED_TARGET is ${FLACORINE_EXPECTED_TARGET}, this machine, and "
                            "`dpkg --print-architecture` gave no architecture (Debian: dpkg)")
    endif()
endif()

foreach(purpose IN LISTS FLACORINE_EXPECTED_PURPOSE)
    if(NOT purpose MATCHES "^(werror|plain|sanitize|lint|memcheck)$")
        message(FATAL_ERROR "FLACORINE_EXPECTED_PURPOSE names '${purpose}': "
                            "a list of werror, plain, sanitize, lint and memcheck")
    endif()
endforeach()
if("werror" IN_LIST FLACORINE_EXPECTED_PURPOSE AND "plain" IN_LIST FLACORINE_EXPECTED_PURPOSE)
    message(FATAL_ERROR "FLACORINE_EXPECTED_PURPOSE names both werror and plain: a plain build has no -Werror")
endif()

if(FLACORINE_EXPECTED_TARGET)
    set(flacorine_stated "${FLACORINE_EXPECTED_ARCH}, ${FLACORINE_EXPECTED_FAMILY}")
    if(NOT FLACORINE_EXPECTED_FAMILY)
        set(flacorine_stated "${FLACORINE_EXPECTED_ARCH}, any compiler")
    endif()
    list(JOIN FLACORINE_EXPECTED_PURPOSE ", " flacorine_purposes)
    if(flacorine_purposes)
        string(APPEND flacorine_stated "; for ${flacorine_purposes}")
    endif()
    message(STATUS "Expected target: ${FLACORINE_EXPECTED_TARGET} (${flacorine_stated})")
endif()
