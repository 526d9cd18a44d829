# Checks of the package that cpack makes in this build tree, as a user
# gets it (label package, with -DFLACORINE_PACKAGE_TESTS=ON): make it
# first, with cpack in the build tree, then run them: ctest -L package.
option(FLACORINE_PACKAGE_TESTS "Test the package that cpack makes in the build tree (ctest -L package)" OFF)
if(NOT FLACORINE_PACKAGE_TESTS)
    return()
endif()
if(NOT FLACORINE_PACKAGE_FILE)
    message(FATAL_ERROR "FLACORINE_PACKAGE_TESTS needs the packaging (cmake/Packaging.cmake) set up before the tests")
endif()

if(CPACK_PACKAGE_DIRECTORY)
    set(flacorine_package "${CPACK_PACKAGE_DIRECTORY}/${FLACORINE_PACKAGE_FILE}")
else()
    set(flacorine_package "${PROJECT_BINARY_DIR}/${FLACORINE_PACKAGE_FILE}")
endif()
set(flacorine_cases Contents Documents Program Runs)
if(FLACORINE_PACKAGE_FILE MATCHES "\\.deb$")
    list(APPEND flacorine_cases Lintian BuildFlags)
endif()
if(WIN32)
    list(APPEND flacorine_cases "ShowsTheTranscriptOnATerminal|terminal")
endif()
foreach(case IN LISTS flacorine_cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case -1 script_case)
    list(GET case 0 case)
    string(TOLOWER "${script_case}" script_case)
    flacorine_script_test(
        Package.${case} package.sh ${script_case} "${flacorine_package}" ${flacorine_target}
        LABEL package EMULATOR
        ENVIRONMENT "OBJDUMP=${CMAKE_OBJDUMP}" "BINARY_DIR=${PROJECT_BINARY_DIR}" "GENERATOR=${CMAKE_GENERATOR}"
                    "MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
endforeach()
