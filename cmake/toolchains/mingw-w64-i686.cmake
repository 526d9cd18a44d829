# 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686). Executables
# are linked statically, so they need no DLL beside them, and run under
# Wine (Debian: wine and wine32) when tests run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(flacorine_mingw_prefix i686-w64-mingw32)
# The POSIX thread model: GoogleTest needs std::mutex, which the win32
# model's C++ library lacks. C too, because GoogleTest's build enables it.
set(CMAKE_C_COMPILER ${flacorine_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${flacorine_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${flacorine_mingw_prefix}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${flacorine_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine with a prefix and a home of its own inside the build tree, so that
# nothing is written to the user's (setting up a prefix also writes font
# caches and desktop menus there), and with its diagnostics and its offers
# to install .NET and a browser engine turned off.
find_program(FLACORINE_WINE NAMES wine wine-stable REQUIRED)
find_program(FLACORINE_WINESERVER NAMES wineserver wineserver-stable REQUIRED)
set(flacorine_wine_env
    "${CMAKE_COMMAND}" -E env "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "HOME=${CMAKE_BINARY_DIR}/winehome" WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")

# Wine announces on standard error that it has made a new prefix, which
# would land in whatever the first program wrote there; so whichever runs
# first makes the prefix silently. Lines, not ";", separate the shell
# commands, since ";" would split the CMake list.
set(flacorine_make_prefix
    "test -d \"$WINEPREFIX\" || \"$0\" wineboot --init </dev/null >/dev/null 2>&1")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${flacorine_wine_env} sh -c "${flacorine_make_prefix}\nexec \"$0\" \"$@\"" "${FLACORINE_WINE}")

# The tests start one lasting Wine server before they run and stop it
# after. A Wine server and Wine's own services keep open the output of the
# program that started them, and CTest waits for that output to close: so
# the setup first stops any server an earlier program started (test
# discovery does), then starts the lasting one and the services with their
# descriptors on /dev/null.
set(flacorine_wine_setup
    "\"$1\" -k </dev/null >/dev/null 2>&1
\"$1\" -w </dev/null >/dev/null 2>&1
${flacorine_make_prefix}
\"$1\" -p </dev/null >/dev/null 2>&1
\"$0\" wineboot --init </dev/null >/dev/null 2>&1
exit 0")
set(FLACORINE_EMULATOR_SETUP ${flacorine_wine_env} sh -c "${flacorine_wine_setup}" "${FLACORINE_WINE}"
                             "${FLACORINE_WINESERVER}")
set(FLACORINE_EMULATOR_CLEANUP ${flacorine_wine_env} "${FLACORINE_WINESERVER}" -k)

# Debian's GoogleTest package is for Linux: build it from its sources
# (Debian: googletest).
set(FLACORINE_GTEST_SOURCE_DIR
    /usr/src/googletest
    CACHE PATH "Build GoogleTest from these sources instead of using an installed one")
