# Packages for people who do not build: a Debian package on Linux, a zip
# on Windows, and none elsewhere. `cpack` in a build tree makes the one for
# its platform, in that tree; the same source gives the same package byte
# for byte (CPackProjectConfig.cmake says how).
if(NOT WIN32 AND NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(STATUS "Packaging: none for ${CMAKE_SYSTEM_NAME}: a Debian package on Linux, a zip on Windows")
    return()
endif()
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} developers")
# A synopsis, as Debian wants it: no leading article.
string(REGEX REPLACE "^(A|An|The) " "" CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 72 characters, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "flacorine runs a fixed six-step demonstration on one bottle of\n"
       "capacity 3: filling it while closed is refused, filling it once open\n"
       "succeeds, emptying more than it holds is refused, emptying less\n"
       "succeeds, and it is closed again. It writes the same French\n"
       "transcript to standard output on every run.")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# What is installed is what is shipped, stripped (Install.cmake).
set(CPACK_STRIP_FILES ON)

# Run by cpack: the time and time zone every package is made with, the
# modes of what it packs, and, on the packages it made, the modes of the
# Debian package's members.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/CPackStagingModes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/CPackFinishPackages.cmake")
# The packages' time stamps where SOURCE_DATE_EPOCH is not set: the newest
# changelog entry's.
include("${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake")
set(CPACK_FLACORINE_RELEASE_EPOCH "${FLACORINE_RELEASE_EPOCH}")

# The packages' names are spelt out here, and kept in
# FLACORINE_PACKAGE_FILE for the tests:
# include(CPack) leaves the CPACK_ variables set for a source package.
if(WIN32)
    # Only 32-bit x86 Windows is built and tested (mingw-w64-i686.cmake),
    # and its zip is named for it. Any other Windows target gets no
    # package rather than one whose name nothing checks.
    if(NOT (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$"))
        math(EXPR flacorine_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
        message(STATUS "Packaging: none for ${flacorine_bits}-bit Windows on ${CMAKE_SYSTEM_PROCESSOR}: "
                       "only 32-bit x86 Windows has a package, flacorine-VERSION-win32.zip")
        return()
    endif()
    # flacorine-VERSION-win32.zip: one folder with the .exe, the README and
    # the licence.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
    set(FLACORINE_PACKAGE_FILE "${CPACK_PACKAGE_FILE_NAME}.zip")
    # The entries in sorted order, whatever the order in which the file
    # system lists the staged files: CPack adds those of a plain package in
    # that order, and those of a component install sorted. So it installs
    # by component, every one into the one zip, under its one folder.
    get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    # Debian's naming, flacorine_1.0.0_amd64.deb. dpkg-shlibdeps reads the
    # dependencies from dpkg's own records of the architecture's
    # libraries, which it must have (dpkg --add-architecture, and
    # libc6:ARCH libstdc++6:ARCH installed).
    set(CPACK_GENERATOR DEB)
    include("${CMAKE_CURRENT_LIST_DIR}/DebianArchitecture.cmake")
    set(CPACK_DEBIAN_FILE_NAME "${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb")
    set(FLACORINE_PACKAGE_FILE "${CPACK_DEBIAN_FILE_NAME}")
endif()

# Dependencies read from the executable by dpkg-shlibdeps (Debian:
# dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# FLACORINE_PACKAGE_MAINTAINER: Install.cmake, for the changelog too.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FLACORINE_PACKAGE_MAINTAINER}")

include(CPack)
