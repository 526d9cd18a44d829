# 32-bit x86 Linux with the host's GCC and its multilib support
# (Debian: g++-multilib). Floating point stays on the i386 default, x87,
# so that any dependence on excess precision shows in the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

# C too: GoogleTest's build enables it.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# The host's GoogleTest package is 64-bit: build it from its sources
# (Debian: googletest, which libgtest-dev pulls in).
set(FLACORINE_GTEST_SOURCE_DIR
    /usr/src/googletest
    CACHE PATH "Build GoogleTest from these sources instead of using an installed one")
