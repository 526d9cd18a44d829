# Runs the tests' Windows programs under Wine, on a host that is not
# Windows (Debian: wine, wine32:i386), unless a toolchain or the user named an
# emulator of their own. Included by the tests only.
#
# Every program runs through wine.sh, which gives Wine a prefix and a home
# of its own in the build tree and keeps no Wine process alive past its
# run. Making the prefix takes seconds (more on a busy machine), so it is
# a build step that the tests depend on, never part of a test or of test
# discovery. During the tests one server keeps Wine's services up from one
# program to the next (fixture "emulator"); it is stopped after them.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    return()
endif()

find_program(FLACORINE_WINE NAMES wine wine-stable)
find_program(FLACORINE_WINESERVER NAMES wineserver wineserver-stable)
if(NOT FLACORINE_WINE OR NOT FLACORINE_WINESERVER)
    message(FATAL_ERROR "The tests of a Windows build run under Wine, which was not found. "
                        "Install it (Debian: apt-get install wine wine32:i386, as root), "
                        "or configure with -DBUILD_TESTING=OFF to build the program alone.")
endif()

set(flacorine_wine
    "${CMAKE_COMMAND}" -E env "WINE=${FLACORINE_WINE}" "WINESERVER=${FLACORINE_WINESERVER}" sh
    "${CMAKE_CURRENT_LIST_DIR}/wine.sh" "${PROJECT_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR ${flacorine_wine} run)

set(flacorine_wine_ready "${PROJECT_BINARY_DIR}/wine/wineprefix/.flacorine-ready")
add_custom_command(
    OUTPUT "${flacorine_wine_ready}"
    COMMAND ${flacorine_wine} prefix
    COMMENT "Making the Wine prefix that runs the tests"
    VERBATIM)
add_custom_target(flacorine_emulator ALL DEPENDS "${flacorine_wine_ready}")

add_test(NAME Emulator.Setup COMMAND ${flacorine_wine} start)
add_test(NAME Emulator.Cleanup COMMAND ${flacorine_wine} stop)
set_tests_properties(Emulator.Setup PROPERTIES FIXTURES_SETUP emulator)
set_tests_properties(Emulator.Cleanup PROPERTIES FIXTURES_CLEANUP emulator)
