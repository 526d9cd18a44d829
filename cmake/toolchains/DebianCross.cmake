# What the linux-<arch>.cmake toolchain files share: Debian's cross
# compiler for one GNU triplet (g++-<triplet>, which brings gcc-<triplet>),
# the target's libraries under /usr/<triplet>, and the programs run by
# qemu-user with that tree as their library root.
#
# The including file sets CMAKE_SYSTEM_PROCESSOR, flacorine_triplet and
# flacorine_qemu_cpu (qemu-<cpu>), or flacorine_emulator instead of the
# latter where the machine runs the programs itself.
if(NOT flacorine_triplet OR NOT (flacorine_qemu_cpu OR flacorine_emulator))
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} is included by the linux-<arch>.cmake "
                        "toolchain files, not used as one")
endif()

set(CMAKE_SYSTEM_NAME Linux)

# C too: GoogleTest's build enables it.
set(CMAKE_C_COMPILER ${flacorine_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${flacorine_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${flacorine_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu by name, found when the tests run it, so that a build without
# tests needs none.
if(NOT flacorine_emulator)
    set(flacorine_emulator qemu-${flacorine_qemu_cpu} -L /usr/${flacorine_triplet})
endif()
# Without the host's LD_PRELOAD: its libraries (libfaketime, under faketime
# or reprotest) are built for the host, and the target's loader, unable to
# load them, says so on standard error.
set(CMAKE_CROSSCOMPILING_EMULATOR env -u LD_PRELOAD ${flacorine_emulator})
