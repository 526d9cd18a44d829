# Checks of what the build makes and of how the project configures, each
# in the configuration that makes it (label "build").

# Where the compile commands are written, check that they hold what the
# build promises.
set(flacorine_compile_commands FALSE)
if(CMAKE_EXPORT_COMPILE_COMMANDS AND CMAKE_GENERATOR MATCHES "Ninja|Makefiles")
    set(flacorine_compile_commands TRUE)
    add_test(NAME Build.CompilesAsIsoCxx17
             COMMAND "${CMAKE_COMMAND}" "-DCOMPILE_COMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json"
                     "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" -DCHECK=iso -P
                     "${CMAKE_CURRENT_SOURCE_DIR}/CheckCompileCommands.cmake")
    set_tests_properties(Build.CompilesAsIsoCxx17 PROPERTIES LABELS build)
endif()

# The program is hardened as cmake/Hardening.cmake says, wherever this
# toolchain supports it. For each hardening the toolchain takes, what
# shows it: a property of the program (package/CheckProgram.cmake), and
# its flags in the compile commands, for those that leave no trace in the
# program.
if(FLACORINE_HARDENING)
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
    add_test(NAME Build.ProgramIsHardened
             COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:flacorine>"
                     "-DOBJECTS=$<TARGET_FILE:flacorine_model>" "-DEXPECT=${flacorine_expect}"
                     "-DREADELF=${CMAKE_READELF}" "-DOBJDUMP=${CMAKE_OBJDUMP}" -P
                     "${CMAKE_CURRENT_SOURCE_DIR}/package/CheckProgram.cmake")
    set_tests_properties(Build.ProgramIsHardened PROPERTIES LABELS build)
    if(flacorine_compile_commands)
        set(flacorine_fortify OFF)
        if(FLACORINE_CXX_HAS_FORTIFY_SOURCE AND CMAKE_BUILD_TYPE MATCHES
                                                "^(Release|RelWithDebInfo|MinSizeRel)$")
            set(flacorine_fortify ON)
        endif()
        set(flacorine_hardening_config "${CMAKE_CURRENT_BINARY_DIR}/HardeningConfig.cmake")
        file(WRITE "${flacorine_hardening_config}"
             "set(FLAGS [==[${flacorine_flags}]==])\nset(FORTIFY ${flacorine_fortify})\n")
        add_test(NAME Build.CompilesHardened
                 COMMAND "${CMAKE_COMMAND}" "-DCOMPILE_COMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json"
                         "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" -DCHECK=hardening
                         "-DCONFIG=${flacorine_hardening_config}" -P
                         "${CMAKE_CURRENT_SOURCE_DIR}/CheckCompileCommands.cmake")
        set_tests_properties(Build.CompilesHardened PROPERTIES LABELS build)
    endif()
endif()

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
