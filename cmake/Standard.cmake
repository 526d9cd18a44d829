# ISO C++17 without compiler extensions, and floating point as written,
# for the project's own targets.
include(CheckCXXCompilerFlag)

# No contraction: a * b + c stays two roundings, never one fused
# multiply-add. GCC contracts by default in C++, ISO mode or not, and Clang
# within an expression, wherever the target has the instruction (arm64,
# ppc64el, s390x, riscv64) but not on x86-64's baseline or i386, so one
# source would give different results, which the tests require to be the
# same everywhere.
check_cxx_compiler_flag(-ffp-contract=off FLACORINE_CXX_HAS_FP_CONTRACT_OFF)

# CXX_STANDARD is set and not only a cxx_std_17 feature: when the
# compiler's default (gnu++17 for GCC and Clang) already meets the feature,
# CMake before 3.22, or with policy CMP0128 left OLD, adds no -std flag at
# all and ignores CXX_EXTENSIONS, so the extensions stay on.
function(flacorine_iso_cxx17 target)
    set_target_properties("${target}" PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
                                                 CXX_EXTENSIONS OFF)
    if(FLACORINE_CXX_HAS_FP_CONTRACT_OFF)
        target_compile_options("${target}" PRIVATE -ffp-contract=off)
    endif()
endfunction()
