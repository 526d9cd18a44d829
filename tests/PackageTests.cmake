# Checks of what the build makes and of the packages, by the scripts in
# package/.
#
# Label build, in every configuration with FLACORINE_HARDENING on: the
# program is hardened as cmake/Hardening.cmake says, wherever this
# toolchain supports it.
#
# Label package, with -DFLACORINE_PACKAGE_TESTS=ON: the package that cpack
# made in this build tree, as a user gets it. Make it first (cpack in the
# build tree), then run them: ctest -L package.

set(flacorine_checks "${CMAKE_CURRENT_SOURCE_DIR}/package")

if(FLACORINE_HARDENING)
    # For each flag that this toolchain supports, what shows it: a property
    # of the program (CheckProgram.cmake), and the flag in the compile
    # commands, for those that leave no trace in the program.
    set(flacorine_expect "")
    set(flacorine_flags "")
    foreach(
        row IN
        ITEMS "CMAKE_CXX_LINK_PIE_SUPPORTED|pie" "FLACORINE_LINKER_HAS_RELRO|relro"
              "FLACORINE_CXX_HAS_STACK_PROTECTOR|stack-protector|-fstack-protector-strong"
              "FLACORINE_CXX_HAS_CF_PROTECTION|cf-protection|-fcf-protection"
              "FLACORINE_CXX_HAS_STACK_CLASH_PROTECTION||-fstack-clash-protection"
              "FLACORINE_CXX_HAS_FORMAT_SECURITY||-Wformat|-Werror=format-security")
        string(REPLACE "|" ";" row "${row}")
        list(POP_FRONT row supported property)
        if(${supported})
            list(APPEND flacorine_expect ${property})
            list(APPEND flacorine_flags ${row})
        endif()
    endforeach()
    string(REPLACE ";" "|" flacorine_expect "${flacorine_expect}")
    string(REPLACE ";" "|" flacorine_flags "${flacorine_flags}")
    add_test(NAME Build.ProgramIsHardened
             COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:flacorine>"
                     "-DOBJECTS=$<TARGET_FILE:flacorine_model>" "-DEXPECT=${flacorine_expect}"
                     "-DREADELF=${CMAKE_READELF}" "-DOBJDUMP=${CMAKE_OBJDUMP}" -P "${flacorine_checks}/CheckProgram.cmake")
    set_tests_properties(Build.ProgramIsHardened PROPERTIES LABELS build)
    if(CMAKE_EXPORT_COMPILE_COMMANDS AND CMAKE_GENERATOR MATCHES "Ninja|Makefiles")
        set(flacorine_fortify OFF)
        if(FLACORINE_CXX_HAS_FORTIFY_SOURCE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
            set(flacorine_fortify ON)
        endif()
        add_test(NAME Build.CompilesHardened
                 COMMAND "${CMAKE_COMMAND}" "-DCOMPILE_COMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json"
                         "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DFLAGS=${flacorine_flags}"
                         "-DFORTIFY=${flacorine_fortify}" -P "${flacorine_checks}/CheckHardeningFlags.cmake")
        set_tests_properties(Build.CompilesHardened PROPERTIES LABELS build)
    endif()
endif()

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
string(REPLACE ";" "|" flacorine_settings "${flacorine_settings}")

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
if(WIN32)
    set(flacorine_package_transcript "${CMAKE_CURRENT_SOURCE_DIR}/data/transcript-crlf.txt")
else()
    set(flacorine_package_transcript "${CMAKE_CURRENT_SOURCE_DIR}/data/transcript-lf.txt")
endif()
set(flacorine_package_demo_config "${CMAKE_CURRENT_BINARY_DIR}/PackageDemoConfig.cmake")
file(
    GENERATE
    OUTPUT "${flacorine_package_demo_config}"
    CONTENT
        "set(PROGRAM [==[${flacorine_unpacked}/root/${flacorine_program}]==])
set(EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(EXPECTED [==[${flacorine_package_transcript}]==])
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
endif()
# Configures, builds and packages the project again: a minute or two.
flacorine_package_test(Reproducible CheckReproducible.cmake)
set_tests_properties(Package.Reproducible PROPERTIES TIMEOUT 900)
