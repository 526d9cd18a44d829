# The Debian package is compiled and linked as Debian builds its own: with
# what dpkg-buildflags gives the package's architecture with every
# hardening feature on, read when configuring. What dpkg-buildflags itself
# honours (DEB_CXXFLAGS_APPEND and the like, DEB_BUILD_MAINT_OPTIONS after
# ours, its configuration files) still applies, and so do the user's own
# CXXFLAGS and LDFLAGS, which come after Debian's. The flags are set for
# this directory and those below it, never cached: each configure reads
# them anew.
#
# dpkg-buildflags runs in the source folder, which its file prefix map
# (-ffile-prefix-map=DIR=.) takes as the package's root, as debhelper runs
# it: the build path then leaves no trace in what is built.
include("${CMAKE_CURRENT_LIST_DIR}/DebianArchitecture.cmake")

find_program(FLACORINE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT FLACORINE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "The Debian package takes its flags from dpkg-buildflags, which was not found (Debian: dpkg-dev)")
endif()

set(flacorine_options "hardening=+all")
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    string(APPEND flacorine_options " $ENV{DEB_BUILD_MAINT_OPTIONS}")
endif()
foreach(flacorine_flag IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "DEB_BUILD_MAINT_OPTIONS=${flacorine_options}"
                "DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "${FLACORINE_DPKG_BUILDFLAGS}" --get
                ${flacorine_flag}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE flacorine_debian_${flacorine_flag}
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE flacorine_status)
    if(NOT flacorine_status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${flacorine_flag} failed for ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    endif()
endforeach()
# CMake reads no CPPFLAGS: they join the compile flags, as debhelper joins them.
string(STRIP "${flacorine_debian_CXXFLAGS} ${flacorine_debian_CPPFLAGS} ${CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS)
string(STRIP "${flacorine_debian_LDFLAGS} ${CMAKE_EXE_LINKER_FLAGS}" CMAKE_EXE_LINKER_FLAGS)
message(STATUS "Debian's flags for ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}: ${flacorine_debian_CXXFLAGS} "
               "${flacorine_debian_CPPFLAGS}; ${flacorine_debian_LDFLAGS}")
