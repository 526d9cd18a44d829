# ISO C++17 without compiler extensions for the project's own targets.
# CXX_STANDARD is set and not only a cxx_std_17 feature: when the
# compiler's default (gnu++17 for GCC and Clang) already meets the feature,
# CMake before 3.22, or with policy CMP0128 left OLD, adds no -std flag at
# all and ignores CXX_EXTENSIONS, so the extensions stay on.
function(flacorine_iso_cxx17 target)
    set_target_properties("${target}" PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
                                                 CXX_EXTENSIONS OFF)
endfunction()
