# What the build says it makes (cmake/ExpectedTarget.cmake) against what
# it made, and what cmake/Hardening.cmake took the target for against the
# same: the program's machine and the compiler, from the fixed tables of
# machine-table.sh and PlatformTest.cpp; then each purpose its preset
# states. A check with nothing to hold the build to is not registered.
include("${PROJECT_SOURCE_DIR}/cmake/ExpectedTarget.cmake")

# Each claim is "VALUE=WHO", as target.sh takes it.
set(flacorine_machine_claims "")
set(flacorine_compiler_claims "")
if(FLACORINE_EXPECTED_ARCH)
    set(flacorine_who "FLACORINE_EXPECTED_TARGET ${FLACORINE_EXPECTED_TARGET}")
    if(NOT FLACORINE_EXPECTED_TARGET)
        set(flacorine_who "a native build, this machine")
    endif()
    list(APPEND flacorine_machine_claims "${FLACORINE_EXPECTED_ARCH}=${flacorine_who}")
    if(FLACORINE_EXPECTED_FAMILY)
        list(APPEND flacorine_compiler_claims "${FLACORINE_EXPECTED_FAMILY}=${flacorine_who}")
    endif()
endif()
if(FLACORINE_HARDENING_KIND MATCHES "^linux-([a-z0-9]+)-(gcc|clang)$")
    list(APPEND flacorine_machine_claims "${CMAKE_MATCH_1}=the hardening kind ${FLACORINE_HARDENING_KIND}")
    list(APPEND flacorine_compiler_claims "${CMAKE_MATCH_2}=the hardening kind ${FLACORINE_HARDENING_KIND}")
elseif(FLACORINE_HARDENING_KIND STREQUAL "mingw-w64-i686")
    list(APPEND flacorine_machine_claims "win32=the hardening kind ${FLACORINE_HARDENING_KIND}")
    list(APPEND flacorine_compiler_claims "gcc=the hardening kind ${FLACORINE_HARDENING_KIND}")
elseif(FLACORINE_HARDENING_KIND AND NOT FLACORINE_HARDENING_KIND STREQUAL "off")
    message(FATAL_ERROR "tests/TargetTests.cmake cannot tell the machine and compiler of the hardening kind "
                        "'${FLACORINE_HARDENING_KIND}'")
endif()

# The kind the stated target must be hardened as, unless hardening is off:
# target.sh looks its row up in hardening-table.sh. A preset's linux-host
# must have one; a native build that states nothing need not.
string(TOUPPER "${FLACORINE_HARDENING}" flacorine_hardening_asked)
if(FLACORINE_EXPECTED_ARCH AND (flacorine_hardening_asked STREQUAL "AUTO" OR FLACORINE_HARDENING))
    if(FLACORINE_EXPECTED_ARCH STREQUAL "win32")
        set(flacorine_stated_kind mingw-w64-i686)
    elseif(FLACORINE_EXPECTED_FAMILY)
        set(flacorine_stated_kind "linux-${FLACORINE_EXPECTED_ARCH}-${FLACORINE_EXPECTED_FAMILY}")
    else()
        set(flacorine_stated_kind "linux-${FLACORINE_EXPECTED_ARCH}")
    endif()
    set(flacorine_row optional)
    if(FLACORINE_EXPECTED_TARGET)
        set(flacorine_row required)
    endif()
    flacorine_script_test(Build.HardensTheStatedKind target.sh hardening "${FLACORINE_HARDENING_KIND}"
                          "${flacorine_stated_kind}=${flacorine_who}" LABEL build ENVIRONMENT
                          "COMPILER=${CMAKE_CXX_COMPILER}" "ROW=${flacorine_row}")
endif()

if(flacorine_machine_claims)
    flacorine_script_test(Build.ProgramIsForTheStatedMachine target.sh machine "$<TARGET_FILE:flacorine>"
                          ${flacorine_machine_claims} LABEL build)
endif()
# compile_commands.json: Makefile and Ninja generators, when asked for.
set(flacorine_compile_commands "${PROJECT_BINARY_DIR}/compile_commands.json")
if(CMAKE_EXPORT_COMPILE_COMMANDS AND CMAKE_GENERATOR MATCHES "Makefiles|Ninja")
    set(flacorine_have_commands TRUE)
else()
    set(flacorine_have_commands FALSE)
endif()
if(flacorine_compiler_claims AND flacorine_have_commands)
    flacorine_script_test(Build.CompiledByTheStatedCompiler target.sh compiler "${flacorine_compile_commands}"
                          ${flacorine_compiler_claims} LABEL build ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
endif()
# The architecture's facts as the compiler has them, in the unit tests.
if(FLACORINE_EXPECTED_ARCH)
    target_sources(flacorine_tests PRIVATE PlatformTest.cpp)
    set_property(SOURCE PlatformTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
                                                         "FLACORINE_EXPECTED_ARCH=\"${FLACORINE_EXPECTED_ARCH}\"")
endif()

# What else the build is for. The warnings, either way, on the project's
# compile commands.
foreach(row IN ITEMS "werror|CompilesWithWarningsAsErrors" "plain|CompilesWithoutImposedWarnings")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 purpose)
    list(GET row 1 name)
    if(NOT purpose IN_LIST FLACORINE_EXPECTED_PURPOSE)
        continue()
    endif()
    if(NOT flacorine_have_commands)
        message(FATAL_ERROR "FLACORINE_EXPECTED_PURPOSE ${purpose} is checked on compile_commands.json: "
                            "a Makefile or Ninja generator, with CMAKE_EXPORT_COMPILE_COMMANDS on")
    endif()
    flacorine_script_test(Build.${name} purpose.sh ${purpose} "${flacorine_compile_commands}" "${PROJECT_SOURCE_DIR}"
                          "${PROJECT_BINARY_DIR}" LABEL build ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
endforeach()
# The memcheck run is registered with the demonstration, before this file.
if("memcheck" IN_LIST FLACORINE_EXPECTED_PURPOSE AND NOT TEST Demo.RunsCleanUnderMemcheck)
    message(FATAL_ERROR "FLACORINE_EXPECTED_PURPOSE memcheck: the build does not run the demonstration under "
                        "valgrind's memcheck (Demo.RunsCleanUnderMemcheck). Configure with -DFLACORINE_VALGRIND=ON")
endif()
if("sanitize" IN_LIST FLACORINE_EXPECTED_PURPOSE)
    flacorine_script_test(Build.LinksTheSanitizers purpose.sh sanitize "$<TARGET_FILE:flacorine>"
                          "$<TARGET_FILE:flacorine_tests>" LABEL build)
    # A leak under the tests' own sanitizer options must fail.
    add_executable(flacorine_leak_probe LeakProbe.cpp)
    target_link_libraries(flacorine_leak_probe PRIVATE flacorine_settings)
    flacorine_script_test(Build.SanitizersFailALeak purpose.sh leak "$<TARGET_FILE:flacorine_leak_probe>" LABEL build)
endif()
# The probes: the finding's source built with the analysers of the
# project's sources, one at a time, so that each failure is the one
# analyser's. Built by the test only; left out of unity builds, which
# would hide the file in another.
if("lint" IN_LIST FLACORINE_EXPECTED_PURPOSE)
    get_target_property(flacorine_clang_tidy flacorine_model CXX_CLANG_TIDY)
    get_target_property(flacorine_cppcheck flacorine_model CXX_CPPCHECK)
    foreach(tool IN ITEMS clang-tidy cppcheck)
        add_library(flacorine_lint_${tool} OBJECT EXCLUDE_FROM_ALL data/lint-finding.cpp)
        set_target_properties(flacorine_lint_${tool} PROPERTIES UNITY_BUILD OFF CXX_CLANG_TIDY "" CXX_CPPCHECK "")
    endforeach()
    if(flacorine_clang_tidy)
        set_target_properties(flacorine_lint_clang-tidy PROPERTIES CXX_CLANG_TIDY "${flacorine_clang_tidy}")
    endif()
    if(flacorine_cppcheck)
        set_target_properties(flacorine_lint_cppcheck PROPERTIES CXX_CPPCHECK "${flacorine_cppcheck}")
    endif()
    flacorine_script_test(Lint.FailsOnAPlantedFinding purpose.sh lint "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}"
                          "$<CONFIG>" LABEL lint)
endif()
