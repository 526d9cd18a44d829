# 64-bit Arm Linux, Debian arm64 (Debian: g++-aarch64-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(flacorine_triplet aarch64-linux-gnu)
set(flacorine_qemu_cpu aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
