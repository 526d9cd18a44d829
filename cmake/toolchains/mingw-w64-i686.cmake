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

# Every Windows program runs through wine.sh, which gives Wine a prefix
# and a home of its own inside the build tree and keeps no Wine process
# alive past its run.
find_program(FLACORINE_WINE NAMES wine wine-stable REQUIRED)
find_program(FLACORINE_WINESERVER NAMES wineserver wineserver-stable REQUIRED)
set(flacorine_wine
    "${CMAKE_COMMAND}" -E env "WINE=${FLACORINE_WINE}" "WINESERVER=${FLACORINE_WINESERVER}"
    sh "${CMAKE_CURRENT_LIST_DIR}/wine.sh" "${CMAKE_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR ${flacorine_wine} run)

# Making a prefix takes seconds (more on a busy machine), so it is a build
# step that the tests depend on, never part of a test or of test discovery.
# During the tests one server keeps Wine's services up from one program to
# the next; it is stopped after them.
set(FLACORINE_EMULATOR_PREPARE ${flacorine_wine} prefix)
set(FLACORINE_EMULATOR_READY "${CMAKE_BINARY_DIR}/wine/wineprefix/.flacorine-ready")
set(FLACORINE_EMULATOR_SETUP ${flacorine_wine} start)
set(FLACORINE_EMULATOR_CLEANUP ${flacorine_wine} stop)

# Debian's GoogleTest package is for Linux: build it from its sources
# (Debian: googletest).
set(FLACORINE_GTEST_SOURCE_DIR
    /usr/src/googletest
    CACHE PATH "Build GoogleTest from these sources instead of using an installed one")
