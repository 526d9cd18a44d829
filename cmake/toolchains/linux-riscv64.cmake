# 64-bit RISC-V Linux, Debian riscv64 (Debian: g++-riscv64-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(flacorine_triplet riscv64-linux-gnu)
set(flacorine_qemu_cpu riscv64)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
