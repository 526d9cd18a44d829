# 64-bit little-endian POWER Linux, Debian ppc64el
# (Debian: g++-powerpc64le-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(flacorine_triplet powerpc64le-linux-gnu)
set(flacorine_qemu_cpu ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
