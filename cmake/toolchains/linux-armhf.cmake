# 32-bit Arm Linux, hard-float calling convention, Debian armhf
# (Debian: g++-arm-linux-gnueabihf, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(flacorine_triplet arm-linux-gnueabihf)
set(flacorine_qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
