# Checks of the zip that cpack makes in this build tree, as a user gets it
# (label package, with -DFLACORINE_PACKAGE_TESTS=ON): make it first, with
# cpack in the build tree, then run them: ctest -L package. The Debian
# package is debian/'s, checked where dpkg-buildpackage made it (.ci/debian).
if(NOT FLACORINE_PACKAGE_FILE)
    return()
endif()
if(NOT FLACORINE_PACKAGE_TESTS)
    return()
endif()

if(CPACK_PACKAGE_DIRECTORY)
    set(flacorine_package "${CPACK_PACKAGE_DIRECTORY}/${FLACORINE_PACKAGE_FILE}")
else()
    set(flacorine_package "${PROJECT_BINARY_DIR}/${FLACORINE_PACKAGE_FILE}")
endif()
foreach(case IN ITEMS Contents Documents Program Runs "ShowsTheTranscriptOnATerminal|terminal")
    string(REPLACE "|" ";" case "${case}")
    list(GET case -1 script_case)
    list(GET case 0 case)
    string(TOLOWER "${script_case}" script_case)
    flacorine_script_test(
        Package.${case} package.sh ${script_case} "${flacorine_package}" ${flacorine_target}
        LABEL package EMULATOR
        ENVIRONMENT "OBJDUMP=${CMAKE_OBJDUMP}")
endforeach()
