# Sets CPACK_DEBIAN_PACKAGE_ARCHITECTURE, the Debian architecture that the
# package is for, unless it is given (a preset states it): the host's, or
# for a cross build the one Debian names after the compiler's GNU triplet
# (aarch64-linux-gnu is arm64). Empty where dpkg cannot say.
include_guard(GLOBAL)

if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    if(CMAKE_CROSSCOMPILING)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine OUTPUT_VARIABLE flacorine_triplet
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(flacorine_query dpkg-architecture -t "${flacorine_triplet}" -qDEB_HOST_ARCH)
    else()
        set(flacorine_query dpkg --print-architecture)
    endif()
    execute_process(COMMAND ${flacorine_query} OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        message(WARNING "`${flacorine_query}` gave no Debian architecture (Debian: dpkg-dev): "
                        "no Debian package can be made")
    endif()
endif()
