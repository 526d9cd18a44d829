# The Windows zip, made by `cpack` in a build tree for 32-bit x86 Windows.
# The Debian package is not CPack's: debian/ builds it as Debian builds
# its own (dpkg-buildpackage).
if(NOT WIN32)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        message(STATUS "Packaging: none for ${CMAKE_SYSTEM_NAME}: a zip on Windows, a Debian package from debian/")
    endif()
    return()
endif()
# Only 32-bit x86 Windows is built and tested (mingw-w64-i686.cmake), and
# its zip is named for it. Any other Windows target gets no package rather
# than one whose name nothing checks.
if(NOT (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$"))
    math(EXPR flacorine_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
    message(STATUS "Packaging: none for ${flacorine_bits}-bit Windows on ${CMAKE_SYSTEM_PROCESSOR}: "
                   "only 32-bit x86 Windows has a package, flacorine-VERSION-win32.zip")
    return()
endif()

# flacorine-VERSION-win32.zip: one folder with the .exe, the README and the
# licence, stripped.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} developers")
set(CPACK_SYSTEM_NAME win32)
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_STRIP_FILES ON)
# The package's file name, for the tests.
set(FLACORINE_PACKAGE_FILE "${CPACK_PACKAGE_FILE_NAME}.zip")

# The zip the same for every builder: cpack makes it at SOURCE_DATE_EPOCH
# (ZipEpoch.cmake), then strip-nondeterminism sorts its entries and gives
# them the modes, owner and time that depend on the source alone
# (ZipNormalise.cmake).
find_program(FLACORINE_STRIP_NONDETERMINISM strip-nondeterminism)
find_program(FLACORINE_DPKG_PARSECHANGELOG dpkg-parsechangelog)
set(CPACK_FLACORINE_STRIP_NONDETERMINISM "${FLACORINE_STRIP_NONDETERMINISM}")
set(CPACK_FLACORINE_DPKG_PARSECHANGELOG "${FLACORINE_DPKG_PARSECHANGELOG}")
set(CPACK_FLACORINE_CHANGELOG "${PROJECT_SOURCE_DIR}/debian/changelog")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/ZipEpoch.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/ZipNormalise.cmake")

include(CPack)
