# 32-bit Arm Linux, soft-float calling convention, Debian armel
# (Debian: g++-arm-linux-gnueabi, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(flacorine_triplet arm-linux-gnueabi)
set(flacorine_qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
