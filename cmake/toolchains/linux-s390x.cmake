# 64-bit IBM Z Linux, big-endian, Debian s390x
# (Debian: g++-s390x-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(flacorine_triplet s390x-linux-gnu)
set(flacorine_qemu_cpu s390x)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
