# Checks of what the build makes and of how the project configures, each
# in the configuration that makes it (label "build").

# Configurations of the project made aside, in a scratch tree of the test's
# own, with this build's generator, compiler and toolchain.
foreach(case DefaultsToRelease StopsWithoutGoogleTest WorksAsSubproject)
    add_test(NAME Build.${case}
             COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${flacorine_test_config}" "-DCASE=${case}"
                     "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/scratch-${case}" -P
                     "${CMAKE_CURRENT_SOURCE_DIR}/CheckConfigure.cmake")
endforeach()
set_tests_properties(Build.DefaultsToRelease PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: ")
# The consumer's program runs under the emulator, if there is one.
set_tests_properties(Build.WorksAsSubproject PROPERTIES FIXTURES_REQUIRED emulator)

add_test(NAME Build.InstallsTheProgramAndItsDocumentation
         COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${flacorine_test_config}" "-DBUILD_CONFIG=$<CONFIG>"
                 "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/scratch-install" -P
                 "${CMAKE_CURRENT_SOURCE_DIR}/CheckInstall.cmake")

set_property(
    TEST Build.DefaultsToRelease Build.StopsWithoutGoogleTest Build.WorksAsSubproject
         Build.InstallsTheProgramAndItsDocumentation
    APPEND
    PROPERTY LABELS build)

# The shell scripts, in the lint configuration.
option(FLACORINE_SHELLCHECK "Check the project's shell scripts with shellcheck" OFF)
if(FLACORINE_SHELLCHECK)
    find_program(FLACORINE_SHELLCHECK_COMMAND shellcheck REQUIRED)
    add_test(NAME Lint.ShellScripts
             COMMAND "${FLACORINE_SHELLCHECK_COMMAND}" --external-sources .ci/run cmake/wine.sh
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(Lint.ShellScripts PROPERTIES LABELS lint)
endif()
