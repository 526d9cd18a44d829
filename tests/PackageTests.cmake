# Checks of the packages, by the scripts in package/.
#
# Label package, with -DFLACORINE_PACKAGE_TESTS=ON: the package that cpack
# made in this build tree, as a user gets it. Make it first (cpack in the
# build tree), then run them: ctest -L package.

set(flacorine_checks "${CMAKE_CURRENT_SOURCE_DIR}/package")

option(FLACORINE_PACKAGE_TESTS "Test the package that cpack makes in the build tree (ctest -L package)" OFF)
if(NOT FLACORINE_PACKAGE_TESTS)
    return()
endif()
if(NOT FLACORINE_PACKAGE_GENERATOR)
    message(FATAL_ERROR "FLACORINE_PACKAGE_TESTS needs the packaging (cmake/Packaging.cmake) set up before the tests")
endif()

# The package that cpack makes in the build tree, and its program.
if(CPACK_PACKAGE_DIRECTORY)
    set(flacorine_package "${CPACK_PACKAGE_DIRECTORY}/${FLACORINE_PACKAGE_FILE}")
else()
    set(flacorine_package "${PROJECT_BINARY_DIR}/${FLACORINE_PACKAGE_FILE}")
endif()
if(FLACORINE_PACKAGE_GENERATOR STREQUAL "DEB")
    set(flacorine_program usr/bin/flacorine)
    set(flacorine_program_expect "pie|relro|stripped")
else()
    string(REGEX REPLACE "\\.zip$" "" flacorine_folder "${FLACORINE_PACKAGE_FILE}")
    set(flacorine_program ${flacorine_folder}/flacorine.exe)
    set(flacorine_program_expect "stripped|windows-dlls")
endif()
set(flacorine_unpacked "${CMAKE_CURRENT_BINARY_DIR}/package-unpacked")

find_program(FLACORINE_GROFF groff)
find_program(FLACORINE_LINTIAN lintian)
find_program(FLACORINE_SH sh)
find_package(Git QUIET)
# The configuration that the second build of CheckReproducible.cmake copies.
set(flacorine_settings "")
foreach(variable CMAKE_BUILD_TYPE CMAKE_TOOLCHAIN_FILE CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS FLACORINE_HARDENING
                 FLACORINE_PACKAGE_MAINTAINER)
    if(NOT "${${variable}}" STREQUAL "")
        list(APPEND flacorine_settings "${variable}=${${variable}}")
    endif()
endforeach()
if(NOT CMAKE_TOOLCHAIN_FILE)
    list(APPEND flacorine_settings "CMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
endif()

set(flacorine_package_config "${CMAKE_CURRENT_BINARY_DIR}/PackageConfig.cmake")
file(
    GENERATE
    OUTPUT "${flacorine_package_config}"
    CONTENT
        "set(PACKAGE [==[${flacorine_package}]==])
set(GENERATOR [==[${FLACORINE_PACKAGE_GENERATOR}]==])
set(UNPACKED [==[${flacorine_unpacked}]==])
set(NAME [==[${PROJECT_NAME}]==])
set(VERSION [==[${PROJECT_VERSION}]==])
set(ARCHITECTURE [==[${FLACORINE_DEBIAN_ARCHITECTURE}]==])
set(MAINTAINER [==[${FLACORINE_PACKAGE_MAINTAINER}]==])
set(SOURCE_DIR [==[${PROJECT_SOURCE_DIR}]==])
set(TRANSCRIPT [==[${CMAKE_CURRENT_SOURCE_DIR}/data/transcript-lf.txt]==])
set(READELF [==[${CMAKE_READELF}]==])
set(OBJDUMP [==[${CMAKE_OBJDUMP}]==])
set(GZIP [==[${FLACORINE_GZIP}]==])
set(GROFF [==[${FLACORINE_GROFF}]==])
set(LINTIAN [==[${FLACORINE_LINTIAN}]==])
set(GIT [==[${GIT_EXECUTABLE}]==])
set(SH [==[${FLACORINE_SH}]==])
set(CPACK [==[${CMAKE_CPACK_COMMAND}]==])
set(CMAKE_GENERATOR [==[${CMAKE_GENERATOR}]==])
set(SETTINGS [==[${flacorine_settings}]==])
set(REBUILD_DIR [==[${CMAKE_CURRENT_BINARY_DIR}/package-rebuilt]==])
")

# The packaged program runs as the built one does (DemoTests.cmake).
set(flacorine_package_demo_config "${CMAKE_CURRENT_BINARY_DIR}/PackageDemoConfig.cmake")
file(
    GENERATE
    OUTPUT "${flacorine_package_demo_config}"
    CONTENT
        "set(PROGRAM [==[${flacorine_unpacked}/root/${flacorine_program}]==])
set(EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(EXPECTED [==[${FLACORINE_TRANSCRIPT}]==])
set(WINDOWS [==[${WIN32}]==])
")

function(flacorine_package_test name script)
    add_test(NAME "Package.${name}" COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${flacorine_package_config}" ${ARGN} -P
                                            "${flacorine_checks}/${script}")
    set_tests_properties("Package.${name}" PROPERTIES LABELS package FIXTURES_REQUIRED package)
endfunction()

flacorine_package_test(Unpack Unpack.cmake)
set_tests_properties(Package.Unpack PROPERTIES FIXTURES_SETUP package FIXTURES_REQUIRED "")
flacorine_package_test(Contents CheckContents.cmake)
flacorine_package_test(Program CheckProgram.cmake "-DMEMBER=${flacorine_program}"
                       "-DEXPECT=${flacorine_program_expect}")
flacorine_package_test(Documents CheckDocuments.cmake)
add_test(NAME Package.Runs
         COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${flacorine_package_demo_config}" -DSTDIN=inherit -DSTDOUT=file
                 "-DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/package-run.out" -P "${CMAKE_CURRENT_SOURCE_DIR}/RunDemo.cmake")
get_filename_component(flacorine_program_dir "${flacorine_unpacked}/root/${flacorine_program}" DIRECTORY)
set_tests_properties(Package.Runs PROPERTIES LABELS package FIXTURES_REQUIRED "package;emulator"
                                             WORKING_DIRECTORY "${flacorine_program_dir}")
if(FLACORINE_PACKAGE_GENERATOR STREQUAL "DEB")
    flacorine_package_test(Lintian CheckLintian.cmake)
    set_tests_properties(Package.Lintian PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: ")
endif()
if(COMMAND flacorine_terminal_test)
    flacorine_terminal_test(Package.ShowsTheTranscriptOnATerminal terminal
                            "${flacorine_package_demo_config}")
    set_tests_properties(Package.ShowsTheTranscriptOnATerminal
                         PROPERTIES LABELS package FIXTURES_REQUIRED "package;emulator")
endif()
# Configures, builds and packages the project again: a minute or two.
flacorine_package_test(Reproducible CheckReproducible.cmake)
set_tests_properties(Package.Reproducible PROPERTIES TIMEOUT 900)
