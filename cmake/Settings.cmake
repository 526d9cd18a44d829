# What every target of the project shares, in one place: the language
# standard, and the INTERFACE target flacorine_settings that each of them
# links PRIVATE, with the contraction and the warnings. Variables set here
# are this directory's: a project that adds this one with add_subdirectory
# keeps its own, and its targets get none of these options. Hardening is
# the packager's: the Debian package takes Debian's flags (debian/rules),
# the Windows zip's preset its own.

# ISO C++17 without compiler extensions. CXX_STANDARD, and not only a
# cxx_std_17 feature: when the compiler's default (gnu++17 for GCC and
# Clang) already meets the feature, CMake before 3.22, or with policy
# CMP0128 left OLD, adds no -std flag at all and ignores CXX_EXTENSIONS,
# so the extensions stay on.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_library(flacorine_settings INTERFACE)

# No contraction: a * b + c stays two roundings, never one fused
# multiply-add. GCC contracts by default in C++, ISO mode or not, and Clang
# within an expression, wherever the target has the instruction (arm64,
# ppc64el, s390x, riscv64) but not on x86-64's baseline or i386, so one
# source would give different results, which the tests require to be the
# same everywhere. Not probed: both have the flag, and a probe that a
# warning about another flag fails would drop it without a word.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(flacorine_settings INTERFACE -ffp-contract=off)
endif()

# Strict warnings, turned into errors, in developer mode only.
if(FLACORINE_DEVELOPER_MODE)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(
            flacorine_settings
            INTERFACE -Wall
                      -Wextra
                      -Wpedantic
                      -Wconversion
                      -Wsign-conversion
                      -Wshadow
                      -Wold-style-cast
                      -Wdouble-promotion
                      -Werror)
    elseif(MSVC)
        target_compile_options(flacorine_settings INTERFACE /W4 /WX /permissive-)
    endif()
endif()

