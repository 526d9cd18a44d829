# Packages for people who do not build: a Debian package on Linux, a zip
# on Windows. `cpack` in a build tree makes the one for its platform.
set(FLACORINE_PACKAGE_MAINTAINER
    "Maintainer not set <unset@invalid>"
    CACHE STRING "The Debian package's Maintainer field: Name <address>")

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 72 characters, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "flacorine runs a fixed six-step demonstration on one bottle of\n"
       "capacity 3: filling it while closed is refused, filling it once open\n"
       "succeeds, emptying more than it holds is refused, emptying less\n"
       "succeeds, and it is closed again. It writes the same 16-line French\n"
       "transcript to standard output on every run.")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# What is installed is what is shipped, without symbols.
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # flacorine-VERSION-win32.zip: one folder with the .exe and the README.
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()

# Debian's naming (flacorine_1.0.0_amd64.deb), and dependencies read from
# the executable by dpkg-shlibdeps (Debian: dpkg-dev).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FLACORINE_PACKAGE_MAINTAINER}")

include(CPack)
